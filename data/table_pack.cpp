#include "data/table.h"

#include <system_error>
#include <thread>

#include "data/table_internal.h"

namespace tobrin {
using namespace table_internal;

namespace {

// Lets go of a table file that a rewrite has replaced (its name already names the new one).
// Its pages return to the system when the last holder lets go, which for a large table
// costs the system tens of milliseconds: a thread of its own takes that while the table
// carries on.
void releaseReplaced(fileio::File file, std::optional<fileio::File::Mapping> mapping) {
  try {
    std::thread([file = std::move(file), mapping = std::move(mapping)]() mutable {
      mapping.reset();
      file.close();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the file was let go of here, as the thread would have.
  }
}

}  // namespace

// The .MDX holds every physical record, deleted ones included, as dBASE keeps it until a pack.
Status Table::writeIndex() {
  IndexBuilder index(spec_, *this);
  if (index.empty()) return Status::Ok();
  Impl& m = *impl_;
  if (Status s = m.scanAll([&](uint32_t r, std::string_view rec) { index.add(rec, r); }); !s.ok()) return s;
  const std::string mdxPath = withExtension(path_, ".MDX");
  if (Status s = index.write(rewrite::temporaryPath(mdxPath), stemName(path_)); !s.ok()) return s;
  if (Status s = fileio::rename(rewrite::temporaryPath(mdxPath), mdxPath); !s.ok()) return s;
  markIndexCurrent(mdxPath);
  return Status::Ok();
}

// Whether the index file holds each tag with exactly one key per record, equal to that
// record's field bytes, in key order. The records are compared through a mapping of the
// file, in the tag's order, without building the index anew.
bool Table::indexMatches(const std::string& mdxPath) {
  Impl& m = *impl_;
  auto onDisk = readMdx(mdxPath);
  if (!onDisk.ok()) return false;
  const char* records = m.physical > 0 ? m.mappedRecords() : nullptr;
  if (m.physical > 0 && !records) return false;
  for (const TagSpec& want : spec_->tags) {
    const MdxTag* tag = declaredTag(*onDisk, want);
    if (!tag || tag->entries.size() != m.physical) return false;
    const FileField& f = fields_[static_cast<size_t>(fieldIndex(want.field))];
    std::vector<bool> seen(m.physical + 1, false);
    for (size_t i = 0; i < tag->entries.size(); ++i) {
      const MdxEntry& e = tag->entries[i];
      if (e.recNo < 1 || e.recNo > m.physical || seen[e.recNo]) return false;
      seen[e.recNo] = true;
      if (i > 0 && std::tie(tag->entries[i - 1].key, tag->entries[i - 1].recNo) > std::tie(e.key, e.recNo)) return false;
      const char* bytes = records + m.recordOffset(e.recNo) + static_cast<size_t>(f.offset);
      if (e.key != std::string_view(bytes, static_cast<size_t>(f.width))) return false;
    }
  }
  return true;
}

// Whether the index may be out of step with the records, judged without reading it whole.
// It is in step when it was built from the records after their last change, and every
// change to a .DBF (a save of ours, a foreign program's write, a save a crash cut short,
// a repair) leaves the .DBF's modification time at or after the index's until an index
// built from those records replaces it (markIndexCurrent()). So an index is taken as it
// stands only when it is strictly newer than the .DBF and its header and tags are whole
// and the ones the schema declares. Equal times count as stale: a clock tick is coarse,
// and a record written in the same tick as the index must not pass.
bool Table::indexMayBeStale(const std::string& mdxPath) const {
  const auto indexTime = fileio::modifiedNanoseconds(mdxPath);
  const auto tableTime = fileio::modifiedNanoseconds(path_);
  if (!indexTime || !tableTime || *indexTime <= *tableTime) return true;
  auto tags = readMdxTags(mdxPath);
  if (!tags.ok()) return true;
  return std::any_of(spec_->tags.begin(), spec_->tags.end(),
                     [&](const TagSpec& want) { return !declaredTag(*tags, want); });
}

// The tag of `tags` that `want` declares, provided it sorts on that field of the table with
// keys of the field's width; null otherwise.
const MdxTag* Table::declaredTag(const std::vector<MdxTag>& tags, const TagSpec& want) const {
  const auto tag = std::find_if(tags.begin(), tags.end(), [&](const MdxTag& t) { return upper(t.name) == upper(want.name); });
  const int index = fieldIndex(want.field);
  if (tag == tags.end() || index < 0 || upper(tag->field) != upper(want.field) ||
      tag->keyLength != fields_[static_cast<size_t>(index)].width)
    return nullptr;
  return &*tag;
}

// Dates the index after the records it was just built from or compared with, so that the
// next open can take it as it stands (indexMayBeStale()). Should this fail, the next open
// compares the index with the records once more: slower, never wrong.
void Table::markIndexCurrent(const std::string& mdxPath) { (void)fileio::touch(mdxPath); }

// An index that is missing, unreadable or out of step with the records (a crash between a
// save and its index update, an older or foreign program's write) is written anew. Unless
// `evenIfCurrent`, one that looks current is not compared key by key with the records.
Status Table::repairIndex(bool evenIfCurrent) {
  if (!spec_ || spec_->tags.empty()) return Status::Ok();
  Impl& m = *impl_;
  const std::string mdxPath = withExtension(path_, ".MDX");
  const bool present = fileio::exists(mdxPath);
  if (present && !evenIfCurrent && !indexMayBeStale(mdxPath)) return Status::Ok();
  m.indexCompared = true;
  if (present && indexMatches(mdxPath)) {
    markIndexCurrent(mdxPath);
    return Status::Ok();
  }
  if (Status s = writeIndex(); !s.ok()) return s;
  m.recovered.push_back(fileio::fileNameOf(mdxPath) + (present ? ": rebuilt, as it did not match the records" : ": rebuilt, as it was missing"));
  return Status::Ok();
}

Status Table::verifyIndex() {
  if (Status s = requireOpen(); !s.ok()) return s;
  if (Status s = requireWritable(); !s.ok()) return s;
  Impl& m = *impl_;
  if (m.indexCompared) return Status::Ok();  // the open has just done it
  if (Status s = m.dbf.lock(fileio::File::Lock::Exclusive); !s.ok()) return s;
  Status s = repairIndex(true);
  if (!m.exclusive) (void)m.dbf.lock(fileio::File::Lock::Shared);
  return s;
}

// Writes the table anew (its live records, or none) with its index under temporary names
// and commits the set in one step (rewrite.h), then reopens the new files. On failure the
// temporary files go and the table stays as it was. The memo file is never replaced, so a
// peer reading at any instant finds every record's memo where the record says: pack keeps
// the memo pointers and then compacts the memo file in place (compactMemos()); empty cuts
// it after the new table is in place.
Status Table::rewriteFiles(bool keepRecords) {
  if (Status s = requireOpen(); !s.ok()) return s;
  if (Status s = requireWritable(); !s.ok()) return s;
  Impl& m = *impl_;
  cancel();
  if (Status s = m.dbf.lock(fileio::File::Lock::Exclusive); !s.ok()) return s;

  std::vector<std::string> finals = {path_};
  const bool hasIndex = spec_ && !spec_->tags.empty();
  if (hasIndex) finals.push_back(withExtension(path_, ".MDX"));
  std::vector<const FileField*> memoFields;
  for (const FileField& f : fields_)
    if (f.type == 'M' && m.memo) memoFields.push_back(&f);
  std::vector<MemoRef> memoRefs;  // every memo pointer of the new records

  auto writeAll = [&]() -> Status {
    auto out = fileio::File::create(rewrite::temporaryPath(path_));
    if (!out.ok()) return out.status();
    dbf::Header header = m.header;
    header.recordCount = keepRecords ? static_cast<uint32_t>(m.order.size()) : 0;
    if (Status s = out->write(0, dbf::serializeHeader(header)); !s.ok()) return s;

    // Live records are copied in runs of neighbours. Their memo pointers stay as they are,
    // but each must name a memo.
    IndexBuilder index(spec_, *this);
    uint64_t at = header.headerLength;
    uint32_t newRecNo = 0;
    const size_t length = m.header.recordLength;
    std::vector<std::string_view> runs;
    auto copyLive = [&](uint32_t first, uint32_t count, const char* bytes) -> Status {
      runs.clear();
      for (uint32_t k = 0; k < count; ++k) {
        const char* rec = bytes + static_cast<size_t>(k) * length;
        if (rec[0] == dbf::kDeletedFlag) continue;
        ++newRecNo;
        for (const FileField* f : memoFields) {
          const std::string_view record(rec, length);
          auto memoBytes = this->memoBytes(record, *f, first + k, m.memoSpare);
          if (!memoBytes.ok()) return Status::Error(memoBytes.message() + "; pack stops before changing anything");
          const uint32_t block = *memo::parsePointer(record.substr(static_cast<size_t>(f->offset), static_cast<size_t>(f->width)));
          if (block > 0) memoRefs.push_back({block, m.memo->blocksFor(memoBytes->size()), newRecNo, f});
        }
        index.add(std::string_view(rec, length), newRecNo);
        if (!runs.empty() && runs.back().data() + runs.back().size() == rec)
          runs.back() = std::string_view(runs.back().data(), runs.back().size() + length);
        else
          runs.emplace_back(rec, length);
      }
      // File to file inside the system, as cp copies; written from here where it cannot be.
      const uint64_t start = at;
      for (std::string_view run : runs) {
        auto copied = out->copyFrom(m.dbf, m.recordOffset(first) + static_cast<uint64_t>(run.data() - bytes), at, run.size());
        if (!copied.ok()) return copied.status();
        if (*copied < run.size())
          if (Status s = out->write(at + *copied, run.substr(static_cast<size_t>(*copied))); !s.ok()) return s;
        at += run.size();
      }
      out->startWriteback(start, at - start);
      return Status::Ok();
    };
    if (keepRecords)
      if (Status s = m.scanBlocks(copyLive); !s.ok()) return s;
    if (Status s = out->write(at, std::string(1, static_cast<char>(dbf::kEndOfFile))); !s.ok()) return s;
    if (Status s = out->sync(); !s.ok()) return s;
    if (hasIndex)
      if (Status s = index.write(rewrite::temporaryPath(finals.back()), stemName(path_)); !s.ok()) return s;
    return rewrite::commit(path_, finals);
  };

  if (Status s = writeAll(); !s.ok()) {
    for (const std::string& f : finals) (void)fileio::remove(rewrite::temporaryPath(f));
    if (!m.exclusive) (void)m.dbf.lock(fileio::File::Lock::Shared);
    return s;
  }

  // The new files replace the old under the same names: open them on the same terms.
  releaseReplaced(std::move(m.dbf), std::move(m.mapping));
  m.dropMapping();
  const int64_t keepPos = m.pos;
  const std::string tag = tagName_;
  const bool exclusive = m.exclusive;
  const int holders = openCount_;
  closeAll();
  auto reopened = fileio::File::open(path_, true);
  if (!reopened.ok()) return reopened.status();
  m.dbf = std::move(reopened.value());
  Status s = m.dbf.lock(fileio::File::Lock::Exclusive);
  if (s.ok()) s = loadAll(true);
  if (s.ok() && m.memo) {
    if (keepRecords) s = compactMemos(memoRefs);
    else if ((s = m.memo->setEnd(1)).ok()) s = m.memo->sync();
  }
  if (s.ok() && !exclusive) s = m.dbf.lock(fileio::File::Lock::Shared);
  if (!s.ok()) {
    closeAll();
    return s;
  }
  // Compacting the memos rewrote memo pointers in the new .DBF after its index was written.
  if (hasIndex) markIndexCurrent(finals.back());
  m.exclusive = exclusive;
  openCount_ = holders;
  if (!tag.empty())
    if (Status s = selectTag(tag); !s.ok()) return s;
  const auto [begin, end] = span();
  positionAt(begin < end ? std::clamp<int64_t>(keepPos, begin, end - 1) : -1);
  bof_ = eof_ = begin == end;
  return Status::Ok();
}

namespace {

// Where the memos that lie (partly) past the compacted length of the memo file go in the
// unused blocks below that length: each, largest first, into the first run of unused blocks
// that holds it. `refs` are sorted by block. Returns the compacted length in blocks, with
// the moves in *moved (old block -> new block); nullopt when a memo does not fit or memos
// overlap (damage).
std::optional<uint32_t> planIntoUnusedBlocks(const std::vector<MemoRef>& refs, std::map<uint32_t, uint32_t>* moved) {
  struct Run {
    uint32_t block, blocks;
  };
  std::vector<Run> memos;  // each memo once: records that share one (damage) keep sharing it
  uint64_t used = 0;
  for (const MemoRef& ref : refs) {
    if (!memos.empty() && memos.back().block == ref.block) continue;
    memos.push_back({ref.block, ref.blocks});
    used += ref.blocks;
  }
  if (1 + used > UINT32_MAX) return std::nullopt;
  const auto length = static_cast<uint32_t>(1 + used);
  std::vector<Run> unused, beyond;
  uint64_t next = 1;  // the first block after the memos so far
  for (const Run& memo : memos) {
    if (memo.block < next) return std::nullopt;
    if (memo.block > next && next < length) unused.push_back({static_cast<uint32_t>(next), std::min(memo.block, length) - static_cast<uint32_t>(next)});
    if (static_cast<uint64_t>(memo.block) + memo.blocks > length) beyond.push_back(memo);
    next = static_cast<uint64_t>(memo.block) + memo.blocks;
  }
  std::stable_sort(beyond.begin(), beyond.end(), [](const Run& a, const Run& b) { return a.blocks > b.blocks; });
  std::map<uint32_t, uint32_t> plan;
  for (const Run& memo : beyond) {
    const auto room = std::find_if(unused.begin(), unused.end(), [&](const Run& r) { return r.blocks >= memo.blocks; });
    if (room == unused.end()) return std::nullopt;
    plan[memo.block] = room->block;
    room->block += memo.blocks;
    room->blocks -= memo.blocks;
  }
  *moved = std::move(plan);
  return length;
}

}  // namespace

// Reclaims the memo blocks no record points at any more (memos of removed records, replaced
// memos), given every memo pointer of the records, without an instant in which a record
// points at anything but a whole copy of its own memo. The file shrinks to the blocks its
// memos take, so the memos lying (partly) beyond that length move:
//  - where each fits in the unused blocks below that length (the usual case: a few records
//    removed), it is copied there; the copies are flushed, their records pointed at them
//    and flushed, and the file cut. Only the moved memos' records are written.
//  - otherwise every memo from the first unused block on is copied, in block order, to the
//    end of the file and flushed, and their records pointed at the copies and flushed;
//    nothing points below the copies now but the memos before that first unused block, so
//    the copies move down in one piece to it, are flushed, and the records pointed there;
//    the file is cut after the last memo.
// A crash leaves at worst unused blocks, which the next pack reclaims.
Status Table::compactMemos(std::vector<MemoRef>& refs) {
  Impl& m = *impl_;
  MemoFile& memo = *m.memo;
  std::sort(refs.begin(), refs.end(), [](const MemoRef& a, const MemoRef& b) { return a.block < b.block; });
  const uint32_t end = memo.end();
  std::map<uint32_t, uint32_t> moved;  // old block -> its copy's block
  // A pointer field may straddle two sectors of the disk: the rewrites go through a journal
  // (field_patch.h), so that a power cut cannot keep half of one.
  const auto pointMoved = [&](int64_t shift) -> Status {
    std::vector<field_patch::FieldWrite> writes;
    for (const MemoRef& ref : refs) {
      const auto it = moved.find(ref.block);
      if (it == moved.end()) continue;
      const auto block = static_cast<uint32_t>(static_cast<int64_t>(it->second) + shift);
      const size_t width = static_cast<size_t>(ref.field->width);
      writes.push_back({m.recordOffset(ref.recNo) + static_cast<uint64_t>(ref.field->offset), memo::pointerField(width, block)});
    }
    m.windowCount = 0;
    return field_patch::writeFields(m.dbf, writes);
  };
  // The cut is not flushed: should it be lost, the file keeps unused blocks at its end,
  // which the next pack reclaims.
  const auto cutAt = [&](uint32_t blocks) { return memo.setEnd(blocks); };
  std::string spare;

  if (const std::optional<uint32_t> length = planIntoUnusedBlocks(refs, &moved)) {
    if (moved.empty()) return end == *length ? Status::Ok() : cutAt(*length);
    for (const auto& [from, to] : moved) {
      auto text = memo.view(from, spare);
      if (!text.ok()) return text.status();
      if (Status s = memo.writeBlocks(to, memo.encode(*text)); !s.ok()) return s;
    }
    if (Status s = memo.sync(); !s.ok()) return s;
    if (Status s = pointMoved(0); !s.ok()) return s;
    return cutAt(*length);
  }

  uint32_t kept = 1;  // blocks 1 .. kept-1 hold memos that stay
  std::string copies;
  uint32_t copied = 0;  // blocks copied so far, from `end` on
  const auto flush = [&]() -> Status {
    if (copies.empty()) return Status::Ok();
    Status s = memo.writeBlocks(end + copied - static_cast<uint32_t>(copies.size() / memo.blockSize()), copies);
    copies.clear();
    return s;
  };
  for (size_t i = 0; i < refs.size(); ++i) {
    const uint32_t block = refs[i].block;
    if (i > 0 && refs[i - 1].block == block) continue;
    auto text = memo.view(block, spare);
    if (!text.ok()) return text.status();
    std::string bytes = memo.encode(*text);
    const auto blocks = static_cast<uint32_t>(bytes.size() / memo.blockSize());
    if (moved.empty() && block == kept) {
      kept += blocks;
      continue;
    }
    moved[block] = end + copied;
    copied += blocks;
    copies += bytes;
    if (copies.size() >= kScanBytes)
      if (Status s = flush(); !s.ok()) return s;
  }
  if (moved.empty()) return end == kept ? Status::Ok() : cutAt(kept);
  if (Status s = flush(); !s.ok()) return s;
  if (Status s = memo.sync(); !s.ok()) return s;
  if (Status s = pointMoved(0); !s.ok()) return s;
  // Memos that overlapped each other (damage) take more room as copies than they held:
  // the copies then stay at the end.
  if (kept + copied > end) return Status::Ok();
  const uint32_t perChunk = std::max<uint32_t>(1, static_cast<uint32_t>(kScanBytes / memo.blockSize()));
  for (uint32_t done = 0; done < copied; done += perChunk) {
    const uint32_t n = std::min(perChunk, copied - done);
    auto chunk = memo.readBlocks(end + done, n);
    if (!chunk.ok()) return chunk.status();
    if (Status s = memo.writeBlocks(kept + done, *chunk); !s.ok()) return s;
  }
  if (Status s = memo.sync(); !s.ok()) return s;
  if (Status s = pointMoved(static_cast<int64_t>(kept) - static_cast<int64_t>(end)); !s.ok()) return s;
  return cutAt(kept + copied);
}

Status Table::pack() { return rewriteFiles(true); }

Status Table::empty() { return rewriteFiles(false); }

}  // namespace tobrin

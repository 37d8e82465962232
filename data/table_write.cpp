/*
 * Moves changes from field values to the files on disk. edit() or append() opens the record buffer
 * m.rec, the setters encode values into it or hold memo text aside in m.memoEdits, and post()
 * writes memos first and then the record. Appended records lie past the header's count until
 * commitAppends() raises it; before that, rollbackAppends() can cut them off, using the mark from
 * markAppends(). A lone post takes its own mark, while beginBatch() and endBatch() spread one mark
 * over many posts.
 */
#include "data/table.h"

#include "data/table_internal.h"

namespace tobrin {
using namespace table_internal;

// Gate for the setters. On success *index is a valid position in fields_, which the callers use
// without a further check.
Status Table::fieldForWrite(std::string_view field, int* index) {
  if (Status s = requireOpen(); !s.ok()) return s;
  if (impl_->state != State::Edit && impl_->state != State::Insert)
    return Status::Error(path_ + ": the table is not in edit or insert mode");
  *index = fieldIndex(field);
  if (*index < 0) return Status::Error(path_ + ": the table has no field " + std::string(field));
  return Status::Ok();
}

// Puts encoded bytes into the record buffer, or remembers why they were refused. A refusal leaves
// the old bytes in place and makes post() fail until a later store to the same field succeeds or
// cancel() clears it.
Status Table::storeRaw(int index, Result<std::string> bytes) {
  Impl& m = *impl_;
  const FileField& f = fields_[static_cast<size_t>(index)];
  m.refused.erase(index);
  m.refusedText.erase(index);
  if (!bytes.ok()) {
    const std::string why = path_ + ": field " + f.name + ": " + bytes.message();
    m.refused[index] = why;
    return Status::Error(why);
  }
  // The bytes must be exactly f.width long: a shorter or longer string would change the record's
  // length and shift the fields behind it.
  m.rec.replace(static_cast<size_t>(f.offset), static_cast<size_t>(f.width), *bytes);
  return Status::Ok();
}

Status Table::setText(std::string_view field, std::string_view value) {
  int index = -1;
  if (Status s = fieldForWrite(field, &index); !s.ok()) return s;
  Impl& m = *impl_;
  const FileField& f = fields_[static_cast<size_t>(index)];
  // Memo text stays in m.memoEdits as UTF-8 until post() gives it a block. The conversion here is
  // only a test, and post() relies on it when it converts again without checking.
  if (f.type == 'M') {
    m.refused.erase(index);
    m.refusedText.erase(index);
    std::string bad;
    const std::optional<std::string> bytes = cp1252::fromUtf8(value, &bad);
    std::string why;
    if (!bytes)
      why = "the character \"" + bad + "\" cannot be stored (the table holds Windows-1252 text)";
    else if (bytes->size() > memo::kMaxMemoBytes)
      why = "the memo is " + std::to_string(bytes->size()) + " bytes long; a memo holds at most " +
            std::to_string(memo::kMaxMemoBytes >> 20) + " MB";
    if (!why.empty()) {
      why = path_ + ": field " + f.name + ": " + why;
      m.refused[index] = why;
      m.refusedText[index] = std::string(value);
      return Status::Error(why);
    }
    m.memoEdits[index] = std::string(value);
    return Status::Ok();
  }
  Status s = storeRaw(index, dbf::encodeFromText(f, value));
  if (!s.ok()) m.refusedText[index] = std::string(value);
  return s;
}

Status Table::setNumber(std::string_view field, double value) {
  int index = -1;
  if (Status s = fieldForWrite(field, &index); !s.ok()) return s;
  const FileField& f = fields_[static_cast<size_t>(index)];
  if (f.type != 'N' && f.type != 'F') return Status::Error(path_ + ": field " + f.name + " is not a number field");
  return storeRaw(index, dbf::encodeNumber(f, value));
}

Status Table::setCents(std::string_view field, int64_t value) {
  int index = -1;
  if (Status s = fieldForWrite(field, &index); !s.ok()) return s;
  const FileField& f = fields_[static_cast<size_t>(index)];
  if (f.type != 'N' && f.type != 'F') return Status::Error(path_ + ": field " + f.name + " is not a number field");
  return storeRaw(index, dbf::encodeCents(f, value));
}

Status Table::setDate(std::string_view field, std::optional<Date> value) {
  return setText(field, value ? dbf::isoDate(*value) : std::string());
}

// ---- editing ----

Table::State Table::state() const { return isOpen() ? impl_->state : State::Inactive; }

Status Table::edit() {
  if (Status s = requireOpen(); !s.ok()) return s;
  if (Status s = requireWritable(); !s.ok()) return s;
  Impl& m = *impl_;
  if (m.state != State::Browse) return Status::Ok();
  if (m.order.empty()) return append();
  m.saved = m.rec;
  m.state = State::Edit;
  return Status::Ok();
}

Status Table::append() {
  if (Status s = requireOpen(); !s.ok()) return s;
  if (Status s = requireWritable(); !s.ok()) return s;
  Impl& m = *impl_;
  if (m.state != State::Browse) cancel();
  m.posBeforeInsert = m.pos;
  m.rec.assign(m.header.recordLength, ' ');
  m.state = State::Insert;
  return Status::Ok();
}

// An edit is undone from the copy edit() took; a new record has nothing on disk yet, so the cursor
// just returns to where append() found it.
void Table::cancel() {
  if (!isOpen()) return;
  Impl& m = *impl_;
  const State was = m.state;
  m.state = State::Browse;
  m.memoEdits.clear();
  m.refused.clear();
  m.refusedText.clear();
  if (was == State::Edit) m.rec = m.saved;
  else if (was == State::Insert) positionAt(m.posBeforeInsert);
}

// A post outside a batch is a batch of one: a new record counts only once the header's
// count says so, and a failure on the way leaves the files as they were. The record stays
// in editing when the post fails.
Status Table::post() {
  if (Status s = requireOpen(); !s.ok()) return s;
  Impl& m = *impl_;
  if (m.state == State::Browse) return Status::Ok();
  if (Status s = requireWritable(); !s.ok()) return s;
  if (!m.refused.empty()) return Status::Error(m.refused.begin()->second);
  if (spec_)
    for (const FieldSpec& f : spec_->fields)
      if (f.required && text(f.name).empty())
        return Status::Error(path_ + ": field " + f.name + " must have a value");

  // Inside a batch the mark from beginBatch() must stay: a new one would move the rollback point
  // past earlier posts.
  const bool alone = !m.batch;
  if (alone)
    if (Status s = markAppends(); !s.ok()) return s;
  const bool inserted = m.state == State::Insert;
  // Work goes on in a copy, so after a failure m.rec and m.memoEdits still hold the user's input
  // for another try.
  std::string rec = m.rec;
  // Memos first, into fresh blocks, so the record never points at a memo not yet written.
  Status s = Status::Ok();
  for (auto it = m.memoEdits.begin(); it != m.memoEdits.end() && s.ok(); ++it) {
    const FileField& f = fields_[static_cast<size_t>(it->first)];
    uint32_t block = 0;
    if (!it->second.empty()) {
      auto appended = m.memo->append(*cp1252::fromUtf8(it->second));
      if (appended.ok()) block = *appended;
      else s = appended.status();
    }
    rec.replace(static_cast<size_t>(f.offset), static_cast<size_t>(f.width), memo::pointerField(static_cast<size_t>(f.width), block));
  }
  rec[0] = dbf::kLiveFlag;
  uint32_t r = 0;
  if (s.ok() && inserted) {
    // After the last record, with the end marker: nothing counts it until the header does.
    r = m.physical + 1;
    s = m.dbf.write(m.recordOffset(r), rec + static_cast<char>(dbf::kEndOfFile));
    if (s.ok()) {
      // m.physical runs ahead of m.header.recordCount from here until the commit, so the next post
      // in a batch gets the next slot.
      m.physical = r;
      m.order.push_back(r);
    }
  } else if (s.ok()) {
    r = m.order[static_cast<size_t>(m.pos)];
    s = m.writeRecord(r, rec);
  }
  if (s.ok() && alone) {
    if (inserted) {
      s = commitAppends();
    } else {
      if (m.memo && !m.memoEdits.empty()) s = m.memo->sync();
      if (s.ok()) s = m.dbf.sync();
      // With the mark cleared, the rollbackAppends() below does nothing: a record overwritten in
      // place may already point at the new memo blocks, so they have to stay.
      m.start.active = false;
    }
  }
  // In a batch the failure is only reported, since a rollback here would also drop the earlier
  // posts; abandonBatch() does that on request.
  if (!s.ok()) {
    if (alone) rollbackAppends();
    return s;
  }
  m.rec = rec;
  m.state = State::Browse;
  m.memoEdits.clear();
  if (m.batch) {
    moveToRecNo(r);
    return Status::Ok();
  }
  reorder(r);
  return inserted ? Status::Ok() : writeIndex();  // an insert's commit wrote the index
}

// The tag order sorted again after records changed, and the cursor back on `recNo`.
void Table::reorder(int64_t recNo) {
  if (!tagName_.empty()) {
    const std::string tag = tagName_;
    (void)selectTag("");
    (void)selectTag(tag);
  }
  moveToRecNo(recNo);
}

// Notes where appends begin, so that they can be undone until the header counts them.
Status Table::markAppends() {
  Impl& m = *impl_;
  Impl::AppendStart start;
  start.physical = m.physical;
  auto size = m.dbf.size();
  if (!size.ok()) return size.status();
  // Where the next record would begin. Bytes from here on, such as the end marker, are overwritten
  // by an append and so are kept in start.tail.
  const uint64_t end = m.recordOffset(m.physical + 1);
  if (*size > end) {
    auto tail = m.dbf.read(end, static_cast<size_t>(*size - end));
    if (!tail.ok()) return tail.status();
    start.tail = std::move(tail.value());
  }
  if (m.memo) {
    auto mark = m.memo->mark();
    if (!mark.ok()) return mark.status();
    start.memo = std::move(mark.value());
    start.memoModified = fileio::modifiedNanoseconds(m.memo->path());
  }
  // Restored by a rollback, whose own writes would otherwise make the table look newer than its
  // index.
  start.dbfModified = fileio::modifiedNanoseconds(m.dbf.path());
  start.active = true;
  m.start = std::move(start);
  return Status::Ok();
}

// Undoes the appends since markAppends(): the files and the records in memory as they were.
void Table::rollbackAppends() {
  Impl& m = *impl_;
  if (!m.start.active) return;
  m.start.active = false;
  const uint64_t end = m.recordOffset(m.start.physical + 1);
  if (m.dbf.truncate(end).ok() && !m.start.tail.empty()) (void)m.dbf.write(end, m.start.tail);
  if (m.memo && m.start.memo) (void)m.memo->rollback(*m.start.memo);
  if (m.start.dbfModified) (void)fileio::setModified(m.dbf.path(), *m.start.dbfModified);
  if (m.memo && m.start.memoModified) (void)fileio::setModified(m.memo->path(), *m.start.memoModified);
  m.physical = m.start.physical;
  std::erase_if(m.order, [&](uint32_t r) { return r > m.start.physical; });
  // The cached window may hold records that were just cut off. Below, a cursor past the end moves
  // to the last record left, or to -1 when there is none.
  m.windowCount = 0;
  if (m.pos >= static_cast<int64_t>(m.order.size())) m.pos = static_cast<int64_t>(m.order.size()) - 1;
}

// Makes the records appended since markAppends() count: memos and records flushed, the new
// index written under its temporary name, then the header's record count written and
// flushed (from here the records are saved), then the index put in place. A failure before
// the count undoes the appends. An index left behind by a crash is rebuilt by the next open.
Status Table::commitAppends() {
  Impl& m = *impl_;
  if (!m.start.active) return Status::Ok();
  const std::string mdxPath = withExtension(path_, ".MDX");
  IndexBuilder index(spec_, *this);
  Status s = Status::Ok();
  if (!index.empty()) {
    s = m.scanAll([&](uint32_t r, std::string_view rec) { index.add(rec, r); });
    if (s.ok()) s = index.write(rewrite::temporaryPath(mdxPath), stemName(path_));
  }
  if (s.ok() && m.memo) s = m.memo->sync();
  if (s.ok()) s = m.dbf.sync();
  if (s.ok()) {
    // Changed in a copy, so m.header keeps the old count until the new one has been flushed.
    dbf::Header header = m.header;
    header.recordCount = m.physical;
    const std::string head = dbf::serializeHeader(header);
    // Only bytes 1 to 7 are written, in the DBF layout the update date and the record count; the
    // rest of the header on disk is left alone.
    s = m.dbf.write(1, std::string_view(head).substr(1, 7));
    if (s.ok()) s = m.dbf.sync();
    if (s.ok()) m.header.recordCount = m.physical;
  }
  if (!s.ok()) {
    if (!index.empty()) (void)fileio::remove(rewrite::temporaryPath(mdxPath));
    rollbackAppends();
    return s;
  }
  // The records count from here on, so the mark is dropped before the rename: a failure there is
  // reported but must not undo them.
  m.start.active = false;
  if (index.empty()) return Status::Ok();
  if (Status r = fileio::rename(rewrite::temporaryPath(mdxPath), mdxPath); !r.ok())
    return Status::Error(r.message() + " (the records are saved; the index is rebuilt when the table is next opened)");
  // The count was written after the index: date the index after it.
  markIndexCurrent(mdxPath);
  return Status::Ok();
}

Status Table::beginBatch() {
  if (Status s = requireOpen(); !s.ok()) return s;
  if (Status s = requireWritable(); !s.ok()) return s;
  Impl& m = *impl_;
  if (m.batch) return Status::Ok();
  if (Status s = markAppends(); !s.ok()) return s;
  m.batch = true;
  return Status::Ok();
}

Status Table::endBatch() {
  Impl& m = *impl_;
  if (!m.dbf.isOpen() || !m.batch) return Status::Ok();
  m.batch = false;
  // A record number, as positions change when the order is sorted. If a failed commit removed the
  // record, the cursor goes to the first one.
  const int64_t at = recNo();
  Status s = commitAppends();
  reorder(at);
  if (recNo() != at) first();
  return s;
}

void Table::abandonBatch() {
  Impl& m = *impl_;
  if (!m.batch) return;
  cancel();
  m.batch = false;
  rollbackAppends();
  if (m.order.empty()) positionAt(-1);
  else if (m.pos < 0) positionAt(0);
  else positionAt(m.pos);
}

Status Table::deleteRecord() {
  if (Status s = requireOpen(); !s.ok()) return s;
  if (Status s = requireWritable(); !s.ok()) return s;
  Impl& m = *impl_;
  if (m.state == State::Insert) {
    cancel();
    return Status::Ok();
  }
  cancel();
  if (m.pos < 0) return Status::Error(path_ + ": there is no record to delete");
  const uint32_t r = m.order[static_cast<size_t>(m.pos)];
  if (Status s = m.dbf.write(m.recordOffset(r), std::string(1, dbf::kDeletedFlag)); !s.ok()) return s;
  // Keeps the cached copy in step with the file. With windowFirst 101 and 50-byte records, the
  // flag of record 103 is at byte 100 of the window.
  if (r >= m.windowFirst && r < m.windowFirst + m.windowCount)
    m.window[static_cast<size_t>(r - m.windowFirst) * m.header.recordLength] = dbf::kDeletedFlag;
  if (Status s = m.dbf.sync(); !s.ok()) return s;
  m.order.erase(m.order.begin() + m.pos);
  const auto [begin, end] = span();
  // After the erase the same position holds the next record; deleting the last of positions 0 to 4
  // clamps to 3. With nothing left, the position is -1 and both end flags are set.
  positionAt(begin < end ? std::clamp<int64_t>(m.pos, begin, end - 1) : -1);
  bof_ = eof_ = begin == end;
  return Status::Ok();
}

}  // namespace tobrin

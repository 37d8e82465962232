/*
 * Reads and writes memo texts as runs of fixed-size blocks, addressed by block number. An object
 * starts in open or create, which settle the layout, the block size and the next free block; the
 * other methods rely on these three. Reading goes from view through sizeCovering, which maps the
 * file when it can, to bytesAt, which falls back to a plain read. Writing goes from append through
 * encode to writeBlocks, which moves the end forward and records it in the header. Methods that
 * shorten the file drop the mapping first.
 */
#include "data/memo_file.h"

#include <algorithm>

#include "data/little_endian.h"
#include "data/memo_format.h"

namespace tobrin {
namespace {

using namespace memo;
}  // namespace

Result<MemoFile> MemoFile::open(const std::string& path, bool dbase4, bool writable) {
  auto file = fileio::File::open(path, writable);
  if (!file.ok()) return file.status();
  auto header = file->read(0, 512);
  if (!header.ok()) return header.status();
  if (header->size() < kHeaderFieldsSize) return Status::Error(path + ": the memo file header is cut short");
  MemoFile m;
  // The file's own version byte can turn a dBASE IV request into the dBASE III layout, but not the
  // reverse.
  m.dbase4_ = dbase4 && static_cast<uint8_t>((*header)[kOffsetVersion]) != kDbase3Version;
  if (m.dbase4_) {
    const uint32_t bs = static_cast<uint8_t>((*header)[kOffsetBlockSize]) |
                        (static_cast<uint8_t>((*header)[kOffsetBlockSize + 1]) << 8);
    m.blockSize_ = bs == 0 ? kDefaultBlockSize : bs;
    if (m.blockSize_ < kSmallestBlockSize) return Status::Error(path + ": the memo block size " + std::to_string(bs) + " is not usable");
  }
  auto size = file->size();
  if (!size.ok()) return size.status();
  // Appends go after the last block actually in the file, whatever the header says, so a
  // header left behind by a crash can never make a new memo overwrite an old one.
  const uint32_t blocksInFile = static_cast<uint32_t>((*size + m.blockSize_ - 1) / m.blockSize_);
  // The block count is rounded up so that a partly filled last block is kept: 1100 bytes in
  // 512-byte blocks count as 3, and the next memo goes to block 3. The floor of 1 protects the
  // header block. The raised value stays in memory until the header is next written.
  m.nextFree_ = std::max<uint32_t>({1, le32(*header, kOffsetNextFree), blocksInFile});
  m.file_ = std::move(file.value());
  return m;
}

Result<MemoFile> MemoFile::create(const std::string& path, std::string_view stem, bool dbase4) {
  auto file = fileio::File::create(path);
  if (!file.ok()) return file.status();
  MemoFile m;
  m.dbase4_ = dbase4;
  std::string header(m.blockSize_, '\0');
  putLe32(header, kOffsetNextFree, 1);
  // A longer stem is cut to the field's size without a terminator; a shorter one keeps the NULs
  // already there.
  std::copy_n(stem.begin(), std::min(stem.size(), kStemSize), header.begin() + kOffsetStem);
  header[kOffsetVersion] = static_cast<char>(dbase4 ? 0 : kDbase3Version);
  header[kOffsetBlockSize] = static_cast<char>(m.blockSize_ & 0xFF);
  header[kOffsetBlockSize + 1] = static_cast<char>(m.blockSize_ >> 8);
  if (Status s = file->write(0, header); !s.ok()) return s;
  m.file_ = std::move(file.value());
  return m;
}

// The file's size: known without a system call while `end` lies within the mapping, else
// asked of the system, and the file mapped anew when it has grown.
Result<uint64_t> MemoFile::sizeCovering(uint64_t end) const {
  // The result may be less than the file's real size once it has grown, but it covers `end`, which
  // is what the callers compare against.
  if (end <= mapped_) return mapped_;
  auto size = file_.size();
  if (!size.ok() || unmappable_ || *size <= mapped_) return size;
  dropMapping();
  auto mapped = file_.map(*size);
  if (!mapped.ok()) {
    unmappable_ = true;  // read with pread from now on
    return size;
  }
  mapping_.emplace(std::move(mapped.value()));
  mapped_ = *size;
  return size;
}

// `length` bytes at `at`, a range the caller has found inside the file.
Result<std::string_view> MemoFile::bytesAt(uint64_t at, size_t length, std::string& spare) const {
  if (at + length <= mapped_) return std::string_view(mapping_->data() + at, length);
  spare.resize(length);
  size_t got = 0;
  if (Status s = file_.readInto(at, spare.data(), length, &got); !s.ok()) return s;
  // A short read shortens the view, so the caller can get fewer bytes than it asked for.
  spare.resize(got);
  return std::string_view(spare);
}

void MemoFile::dropMapping() const {
  mapping_.reset();
  mapped_ = 0;
}

Result<std::string_view> MemoFile::view(uint32_t block, std::string& spare) const {
  const uint64_t at = static_cast<uint64_t>(block) * blockSize_;
  const auto where = [&] { return path() + ": memo block " + std::to_string(block); };
  auto size = sizeCovering(at + kDbase4MemoHeader);
  if (!size.ok()) return size.status();
  if (block == 0 || at >= *size) return Status::Error(where() + " lies past the end of the memo file");
  auto head = bytesAt(at, static_cast<size_t>(std::min<uint64_t>(kDbase4MemoHeader, *size - at)), spare);
  if (!head.ok()) return head.status();
  if (dbase4_ && head->size() < kDbase4MemoHeader) return Status::Error(where() + " is cut short");
  // The signature decides, not dbase4_: a block that carries it is read by its length, and one
  // without it is scanned for a terminator, whichever layout the file has.
  if (head->size() == kDbase4MemoHeader && head->starts_with(kDbase4Signature)) {
    // The stored length counts the header too, so 13 means 5 bytes of text. It is taken out now
    // because the later bytesAt may overwrite `spare`, where `head` can point.
    const uint32_t length = le32(*head, 4);
    if (length > kMaxMemoBytes + kDbase4MemoHeader)
      return Status::Error(where() + " says it is " + std::to_string(length) + " bytes long, more than the " +
                           std::to_string(kMaxMemoBytes >> 20) + " MB a memo may hold");
    size = sizeCovering(at + length);
    if (!size.ok()) return size.status();
    if (length < kDbase4MemoHeader || at + length > *size)
      return Status::Error(where() + " says it is " + std::to_string(length) +
                           " bytes long, which runs past the end of the memo file");
    return bytesAt(at + kDbase4MemoHeader, length - kDbase4MemoHeader, spare);
  }
  // dBASE III layout: text up to 1A 1A (or a lone 1A, or the end of the file), read a block
  // at a time.
  std::string text;
  for (uint64_t pos = at;; pos += blockSize_) {
    size = sizeCovering(pos + blockSize_);
    if (!size.ok()) return size.status();
    if (pos >= *size) break;
    auto chunk = bytesAt(pos, static_cast<size_t>(std::min<uint64_t>(blockSize_, *size - pos)), spare);
    if (!chunk.ok()) return chunk.status();
    text += *chunk;
    // The first 1A ends the text, so a terminator split across two blocks needs no special care.
    const size_t end = text.find('\x1A');
    if (end != std::string::npos) {
      text.resize(end);
      break;
    }
    if (text.size() > kMaxMemoBytes)
      return Status::Error(where() + " runs on for more than the " + std::to_string(kMaxMemoBytes >> 20) +
                           " MB a memo may hold");
  }
  // The text was gathered in a local string, so it moves to `spare` to outlive this call, even
  // when the file is mapped.
  spare = std::move(text);
  return std::string_view(spare);
}

uint32_t MemoFile::blocksFor(size_t length) const {
  const size_t bytes = length + (dbase4_ ? kDbase4MemoHeader : kDbase3Terminator.size());
  // See the note on Perl's XBase module in memo_file.h.
  const bool fillsOneBlock = dbase4_ && bytes == blockSize_;
  return static_cast<uint32_t>((bytes + blockSize_ - 1) / blockSize_) + (fillsOneBlock ? 1 : 0);
}

std::string MemoFile::encode(std::string_view bytes) const {
  std::string block;
  if (dbase4_) {
    block.assign(kDbase4Signature);
    block.resize(kDbase4MemoHeader);
    putLe32(block, 4, static_cast<uint32_t>(bytes.size() + kDbase4MemoHeader));
    block += bytes;
  } else {
    block = std::string(bytes) + std::string(kDbase3Terminator);
  }
  block.resize(static_cast<size_t>(blocksFor(bytes.size())) * blockSize_, '\0');
  return block;
}

Result<uint32_t> MemoFile::append(std::string_view bytes) {
  if (bytes.size() > kMaxMemoBytes)
    return Status::Error(path() + ": the memo is " + std::to_string(bytes.size()) + " bytes long; a memo holds at most " +
                         std::to_string(kMaxMemoBytes >> 20) + " MB");
  // Kept before the write, because writeBlocks moves nextFree_ past the new memo.
  const uint32_t first = nextFree_;
  if (Status s = writeBlocks(first, encode(bytes)); !s.ok()) return s;
  return first;
}

Status MemoFile::writeNextFree() {
  std::string next(4, '\0');
  putLe32(next, 0, nextFree_);
  return file_.write(kOffsetNextFree, next);
}

Status MemoFile::writeBlocks(uint32_t block, std::string_view bytes) {
  // The blocks go in before the header names a new end. If this write fails, nextFree_ is
  // unchanged and the next append starts at the same block.
  if (Status s = file_.write(static_cast<uint64_t>(block) * blockSize_, bytes); !s.ok()) return s;
  const uint32_t after = block + static_cast<uint32_t>((bytes.size() + blockSize_ - 1) / blockSize_);
  // Blocks rewritten below the end leave it where it is.
  if (after <= nextFree_) return Status::Ok();
  nextFree_ = after;
  return writeNextFree();
}

Result<std::string> MemoFile::readBlocks(uint32_t block, uint32_t count) const {
  return file_.read(static_cast<uint64_t>(block) * blockSize_, static_cast<size_t>(count) * blockSize_);
}

Status MemoFile::setEnd(uint32_t blocks) {
  // Reading mapped pages beyond a shortened file would fault, so the mapping goes before the cut.
  // `blocks` must be at least 1 to keep the header block.
  dropMapping();
  if (Status s = file_.truncate(static_cast<uint64_t>(blocks) * blockSize_); !s.ok()) return s;
  nextFree_ = blocks;
  return writeNextFree();
}

Result<MemoFile::Mark> MemoFile::mark() const {
  auto size = file_.size();
  if (!size.ok()) return size.status();
  // The header bytes are saved apart from nextFree_, since open may have raised that above what
  // the file says.
  auto header = file_.read(kOffsetNextFree, 4);
  if (!header.ok()) return header.status();
  return Mark{nextFree_, *size, std::move(header.value())};
}

Status MemoFile::rollback(const Mark& mark) {
  dropMapping();
  // The cut is to the exact byte size, which brings back a partly filled last block. Blocks
  // overwritten below that size are not restored.
  if (Status s = file_.truncate(mark.size); !s.ok()) return s;
  nextFree_ = mark.nextFree;
  return file_.write(kOffsetNextFree, mark.header);
}

}  // namespace tobrin

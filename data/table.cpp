#include "data/table.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>
#include <thread>

#include "data/codepage.h"
#include "data/dbf_header.h"
#include "data/field_patch.h"
#include "data/file_io.h"
#include "data/mdx.h"
#include "data/memo_file.h"
#include "data/memo_format.h"
#include "data/rewrite.h"

namespace tobrin {
namespace {

// Sequential reads (open, locate, pack) go through a buffer of this size, small enough to
// stay in the processor's cache between the copy in and the reading; cursor moves read
// a window of records around the one asked for, so walking the table is not a read per record.
constexpr size_t kScanBytes = 512 << 10;
constexpr size_t kWindowBytes = 256 << 10;

std::string upper(std::string_view s) {
  std::string u(s);
  std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return u;
}

std::string withExtension(const std::string& dbfPath, const char* ext) {
  const size_t dot = dbfPath.rfind('.');
  const std::string stem = dot == std::string::npos ? dbfPath : dbfPath.substr(0, dot);
  return fileio::findInFolder(fileio::folderOf(stem), stem.substr(stem.rfind('/') + 1) + ext);
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string stemName(const std::string& dbfPath) {
  std::string base = dbfPath.substr(dbfPath.rfind('/') + 1);
  return base.substr(0, base.rfind('.'));
}

const char* typeName(FieldType t) {
  switch (t) {
    case FieldType::Text: return "text";
    case FieldType::SmallInt: return "whole number";
    case FieldType::Float: return "number";
    case FieldType::Currency: return "amount";
    case FieldType::Date: return "date";
    case FieldType::Memo: return "memo";
  }
  return "";
}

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

// A record's memo pointer, as pack collects them to compact the memo file.
struct MemoRef {
  uint32_t block;   // the memo's first block
  uint32_t blocks;  // the blocks it takes (MemoFile::blocksFor)
  uint32_t recNo;
  const FileField* field;
};

struct Table::Impl {
  fileio::File dbf;
  std::optional<MemoFile> memo;
  dbf::Header header;
  uint32_t physical = 0;  // records in the file that the header and the file size agree on
  bool exclusive = false;

  std::vector<uint32_t> order;  // live record numbers in the current read order
  int64_t pos = -1;             // index into order; -1 when there is no current record

  std::string rec;  // the current record's bytes (the edit buffer while editing)
  State state = State::Browse;
  std::string saved;                            // the record as it was before edit()
  int64_t posBeforeInsert = -1;
  std::map<int, std::string> memoEdits;         // field index -> new memo text (UTF-8)
  std::map<int, std::string> refused;           // field index -> why the typed value cannot be stored
  std::map<int, std::string> refusedText;       // field index -> the typed value, read back as typed
  bool batch = false;                           // inside beginBatch() .. endBatch()
  std::string readOnlyWhy;                      // empty when the table was opened for writing
  std::vector<std::string> recovered;           // what the last open recovered
  bool indexCompared = false;                   // the last open compared the index with the records
  std::string memoSpare;                        // memos read where the memo file cannot be mapped

  // Where appends started (markAppends), to undo them until the header counts them.
  struct AppendStart {
    bool active = false;
    uint32_t physical = 0;
    std::string tail;  // the bytes the first append overwrote (the end marker), restored on undo
    std::optional<MemoFile::Mark> memo;
    // The files' times, put back with their bytes: an undone append leaves no trace, and
    // the index stays dated after its table.
    std::optional<int64_t> dbfModified, memoModified;
  } start;

  // The file through a read-only mapping, for reading records in an order other than the
  // file's (comparing an index with the records). Made on first use and kept while the
  // table is open: mapping a large table costs (page by page) as much as reading it, and
  // unmapping nearly as much again. Remapped when the records outgrow it; dropped whenever
  // the file is closed or replaced. Scans in file order read through a buffer instead
  // (scanBlocks()).
  std::optional<fileio::File::Mapping> mapping;
  uint64_t mappedLength = 0;

  // The file's bytes up to the end of the last record, or null when the system cannot map it.
  const char* mappedRecords() {
    const uint64_t length = recordOffset(physical + 1);
    if (!mapping || mappedLength < length) {
      dropMapping();
      auto mapped = dbf.map(length);
      if (!mapped.ok()) return nullptr;
      mapping.emplace(std::move(mapped.value()));
      mappedLength = length;
    }
    return mapping->data();
  }
  void dropMapping() {
    mapping.reset();
    mappedLength = 0;
  }

  uint32_t windowFirst = 0;  // record number of the first record in `window`
  uint32_t windowCount = 0;
  std::string window;

  uint64_t recordOffset(uint32_t recNo) const {
    return header.headerLength + static_cast<uint64_t>(recNo - 1) * header.recordLength;
  }

  Status readRecord(uint32_t recNo, std::string& out) {
    if (recNo < windowFirst || recNo >= windowFirst + windowCount) {
      const uint32_t per = std::max<uint32_t>(1, kWindowBytes / header.recordLength);
      windowFirst = recNo > per / 4 ? recNo - per / 4 : 1;
      windowCount = std::min<uint32_t>(per, physical - windowFirst + 1);
      window.resize(static_cast<size_t>(windowCount) * header.recordLength);
      size_t got = 0;
      if (Status s = dbf.readInto(recordOffset(windowFirst), window.data(), window.size(), &got); !s.ok()) {
        windowCount = 0;
        return s;
      }
      windowCount = static_cast<uint32_t>(got / header.recordLength);
      if (recNo >= windowFirst + windowCount) return Status::Error(dbf.path() + ": record " + std::to_string(recNo) + " is cut short");
    }
    out.assign(window, static_cast<size_t>(recNo - windowFirst) * header.recordLength, header.recordLength);
    return Status::Ok();
  }

  Status writeRecord(uint32_t recNo, std::string_view bytes) {
    if (Status s = dbf.write(recordOffset(recNo), bytes); !s.ok()) return s;
    if (recNo >= windowFirst && recNo < windowFirst + windowCount)
      window.replace(static_cast<size_t>(recNo - windowFirst) * header.recordLength, bytes.size(), bytes);
    return Status::Ok();
  }

  // Calls fn(recNo, recordBytes) for each record number in `which`, reading runs of
  // consecutive records in large blocks; stops when fn returns false.
  // The buffer is kept between scans: a fresh megabyte each time costs more in page
  // faults than the reading itself.
  std::string scanBuffer;

  template <typename Fn>
  Status scan(const std::vector<uint32_t>& which, Fn fn) {
    std::string& buffer = scanBuffer;
    const uint32_t per = std::max<uint32_t>(1, kScanBytes / header.recordLength);
    uint32_t first = 0, count = 0;
    for (uint32_t r : which) {
      if (r < first || r >= first + count) {
        first = r;
        buffer.resize(static_cast<size_t>(std::min(per, physical - r + 1)) * header.recordLength);
        size_t got = 0;
        if (Status s = dbf.readInto(recordOffset(r), buffer.data(), buffer.size(), &got); !s.ok()) return s;
        count = static_cast<uint32_t>(got / header.recordLength);
        if (count == 0) return Status::Error(dbf.path() + ": record " + std::to_string(r) + " is cut short");
      }
      if (!fn(r, std::string_view(buffer).substr(static_cast<size_t>(r - first) * header.recordLength, header.recordLength)))
        break;
    }
    return Status::Ok();
  }

  // Calls fn(firstRecNo, count, bytes) for every physical record in file order, a block
  // of records at a time, read into the one buffer. Reading copies, yet costs less than
  // walking a mapping: the kernel sets up a mapping's pages one fault at a time, and the
  // open scan of a 261 MB register took twice as long through one (and left all of its
  // pages resident). Stops at an error of fn.
  template <typename Fn>
  Status scanBlocks(Fn fn) {
    if (physical == 0) return Status::Ok();
    const uint32_t per = std::max<uint32_t>(1, kScanBytes / header.recordLength);
    for (uint32_t first = 1; first <= physical; first += per) {
      const uint32_t count = std::min(per, physical - first + 1);
      scanBuffer.resize(static_cast<size_t>(count) * header.recordLength);
      size_t got = 0;
      if (Status s = dbf.readInto(recordOffset(first), scanBuffer.data(), scanBuffer.size(), &got); !s.ok()) return s;
      if (got < scanBuffer.size())
        return Status::Error(dbf.path() + ": record " + std::to_string(first + got / header.recordLength) + " is cut short");
      if (Status s = fn(first, count, static_cast<const char*>(scanBuffer.data())); !s.ok()) return s;
    }
    return Status::Ok();
  }

  // Calls fn(recNo, recordBytes) for every physical record in file order.
  template <typename Fn>
  Status scanAll(Fn fn) {
    return scanBlocks([&](uint32_t first, uint32_t count, const char* bytes) {
      for (uint32_t k = 0; k < count; ++k)
        fn(first + k, std::string_view(bytes + static_cast<size_t>(k) * header.recordLength, header.recordLength));
      return Status::Ok();
    });
  }

  std::vector<uint32_t> allRecords() const {
    std::vector<uint32_t> all(physical);
    for (uint32_t i = 0; i < physical; ++i) all[i] = i + 1;
    return all;
  }
};

Table::Table(const TableSpec& spec, std::string folder)
    : name_(spec.object), spec_(&spec), impl_(std::make_unique<Impl>()) {
  setFolder(std::move(folder));
}

Table::Table(std::string dbfPath) : path_(std::move(dbfPath)), impl_(std::make_unique<Impl>()) {
  name_ = stemName(path_);
  folder_ = fileio::folderOf(path_);
}

Table::~Table() { closeAll(); }

void Table::setFolder(std::string folder) {
  if (isOpen()) return;
  folder_ = std::move(folder);
  if (spec_) path_ = folder_ + "/" + spec_->file + ".DBF";
}

bool Table::isOpen() const { return openCount_ > 0; }

Status Table::requireOpen() const {
  if (!isOpen()) return Status::Error(path_ + ": the table is not open");
  return Status::Ok();
}

Status Table::open() {
  if (isOpen()) {
    ++openCount_;
    return Status::Ok();
  }
  if (spec_) path_ = fileio::findInFolder(folder_, spec_->file + ".DBF");
  Impl& m = *impl_;
  m.recovered.clear();
  m.indexCompared = false;
  if (Status s = openFiles(); !s.ok()) {
    m.dbf.close();
    m.memo.reset();
    return s;
  }
  openCount_ = 1;
  tagName_.clear();
  if (spec_ && !spec_->alwaysSelectedTag.empty())
    if (Status s = selectTag(spec_->alwaysSelectedTag); !s.ok()) {
      closeAll();
      return s;
    }
  first();
  return Status::Ok();
}

Status Table::openExclusive() {
  if (isOpen()) {
    if (Status s = requireWritable(); !s.ok()) return s;
    if (Status s = impl_->dbf.lock(fileio::File::Lock::Exclusive); !s.ok()) return s;
    impl_->exclusive = true;
    ++openCount_;
    return Status::Ok();
  }
  if (Status s = open(); !s.ok()) return s;
  Status s = requireWritable();
  if (s.ok()) s = impl_->dbf.lock(fileio::File::Lock::Exclusive);
  if (!s.ok()) {
    closeAll();
    return s;
  }
  impl_->exclusive = true;
  return Status::Ok();
}

bool Table::isReadOnly() const { return isOpen() && !impl_->readOnlyWhy.empty(); }

const std::vector<std::string>& Table::recovered() const { return impl_->recovered; }

Status Table::requireWritable() const {
  if (impl_->readOnlyWhy.empty()) return Status::Ok();
  return Status::Error(path_ + ": the table is open for reading only (" + impl_->readOnlyWhy +
                       "), so nothing in it can be changed");
}

// Opens the .DBF (for writing where allowed) with its lock and reads it. With the files to
// itself for a moment, it first finishes what an interrupted write left.
Status Table::openFiles() {
  Impl& m = *impl_;
  auto file = fileio::File::openForUse(path_, &m.readOnlyWhy);
  if (!file.ok()) return file.status();
  m.dbf = std::move(file.value());
  const bool alone = m.readOnlyWhy.empty() && m.dbf.lock(fileio::File::Lock::Exclusive).ok();
  if (alone) {
    std::string what;
    if (Status s = rewrite::recover(path_, &what); !s.ok()) return s;
    if (!what.empty()) {
      m.recovered.push_back(baseName(path_) + ": " + what);
      // The files may have been renamed: open the one that now bears the name.
      m.dropMapping();
      auto reopened = fileio::File::openForUse(path_, &m.readOnlyWhy);
      if (!reopened.ok()) return reopened.status();
      m.dbf = std::move(reopened.value());
      if (Status s = m.dbf.lock(fileio::File::Lock::Exclusive); !s.ok()) return s;
    }
    if (Status s = field_patch::recover(m.dbf, &what); !s.ok()) return s;
    if (!what.empty()) m.recovered.push_back(baseName(path_) + ": " + what);
    if (Status s = dropCutAppend(); !s.ok()) return s;
  } else if (Status s = m.dbf.lock(fileio::File::Lock::Shared); !s.ok()) {
    return s;
  }
  if (Status s = loadAll(); !s.ok()) return s;
  if (!alone) return Status::Ok();
  // After an interrupted write the index is compared with the records whatever its date.
  if (Status s = repairIndex(!m.recovered.empty()); !s.ok()) return s;
  return m.dbf.lock(fileio::File::Lock::Shared);
}

// Bytes after the last record the header counts (other than the end marker) are an append
// that never counted: a crash or a full disk stopped it before the header's count was
// written. They are cut off and the end marker put back.
Status Table::dropCutAppend() {
  Impl& m = *impl_;
  auto head = m.dbf.read(0, dbf::kFileHeaderSize);
  if (!head.ok()) return head.status();
  auto size = m.dbf.size();
  if (!size.ok()) return size.status();
  if (head->size() < dbf::kFileHeaderSize) return Status::Ok();  // loadAll() says what is wrong
  const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>((*head)[at])); };
  const uint32_t headerLength = byte(dbf::kOffsetHeaderLength) | byte(dbf::kOffsetHeaderLength + 1) << 8;
  const uint32_t recordLength = byte(dbf::kOffsetRecordLength) | byte(dbf::kOffsetRecordLength + 1) << 8;
  uint32_t count = 0;
  for (size_t i = 4; i-- > 0;) count = count << 8 | byte(dbf::kOffsetRecordCount + i);
  if (recordLength == 0 || headerLength < dbf::kFileHeaderSize) return Status::Ok();
  const uint64_t end = headerLength + static_cast<uint64_t>(count) * recordLength;
  if (*size <= end + 1) {
    if (*size <= end) return Status::Ok();
    auto last = m.dbf.read(end, 1);
    if (!last.ok()) return last.status();
    if (static_cast<uint8_t>((*last)[0]) == dbf::kEndOfFile) return Status::Ok();
  }
  const uint64_t extra = *size - end;
  if (Status s = m.dbf.truncate(end); !s.ok()) return s;
  if (Status s = m.dbf.write(end, std::string(1, static_cast<char>(dbf::kEndOfFile))); !s.ok()) return s;
  if (Status s = m.dbf.sync(); !s.ok()) return s;
  m.recovered.push_back(baseName(path_) + ": removed the " + std::to_string(extra) +
                        (extra == 1 ? " byte" : " bytes") + " an interrupted save left after the last record");
  return Status::Ok();
}

// Reads the header and the deletion flags of every record, and checks the layout
// against the schema. allLive: the file was just written without deleted records, so the
// flags need not be read.
Status Table::loadAll(bool allLive) {
  Impl& m = *impl_;
  auto head = m.dbf.read(0, dbf::kFileHeaderSize);
  if (!head.ok()) return head.status();
  if (head->size() < dbf::kFileHeaderSize) return Status::Error(path_ + ": the file is too short to be a dBASE table");
  const uint16_t headerLength = static_cast<uint16_t>(static_cast<uint8_t>((*head)[8]) | (static_cast<uint8_t>((*head)[9]) << 8));
  auto whole = m.dbf.read(0, std::max<size_t>(headerLength, dbf::kFileHeaderSize));
  if (!whole.ok()) return whole.status();
  auto header = dbf::parseHeader(*whole, path_);
  if (!header.ok()) return header.status();
  m.header = std::move(header.value());
  fields_ = m.header.fields;

  if (spec_) {
    for (const FieldSpec& f : spec_->fields) {
      const int i = fieldIndex(f.name);
      if (i < 0) {
        if (!spec_->declaresFields && i < 0 && &f != &spec_->fields.front()) continue;
        return Status::Error(path_ + ": the table has no field " + f.name);
      }
      if (!dbf::typeFits(f.type, fields_[static_cast<size_t>(i)].type))
        return Status::Error(path_ + ": the field " + f.name + " should be a " + typeName(f.type) + " field");
    }
  }

  auto size = m.dbf.size();
  if (!size.ok()) return size.status();
  const uint64_t room = *size > m.header.headerLength ? (*size - m.header.headerLength) / m.header.recordLength : 0;
  m.physical = static_cast<uint32_t>(std::min<uint64_t>(m.header.recordCount, room));

  m.memo.reset();
  const bool needsMemo = std::any_of(fields_.begin(), fields_.end(), [](const FileField& f) { return f.type == 'M'; });
  if (needsMemo) {
    auto memo = MemoFile::open(withExtension(path_, ".DBT"), m.header.version != dbf::kVersionDbase3Memo,
                               m.readOnlyWhy.empty());
    if (!memo.ok()) return memo.status();
    m.memo = std::move(memo.value());
  }

  m.windowCount = 0;
  m.order.clear();
  if (allLive) {
    m.order = m.allRecords();
  } else {
    m.order.reserve(m.physical);
    Status s = m.scanAll([&](uint32_t r, std::string_view bytes) {
      if (bytes[0] != dbf::kDeletedFlag) m.order.push_back(r);
    });
    if (!s.ok()) return s;
  }
  m.state = State::Browse;
  m.pos = -1;
  return Status::Ok();
}

void Table::close() {
  if (!isOpen()) return;
  cancel();
  if (--openCount_ > 0) return;
  closeAll();
}

void Table::closeAll() {
  if (!impl_) return;
  Impl& m = *impl_;
  if (m.batch) abandonBatch();
  m.dropMapping();
  m.dbf.close();
  m.memo.reset();
  m.order.clear();
  m.pos = -1;
  m.rec.clear();
  m.state = State::Browse;
  m.memoEdits.clear();
  m.refused.clear();
  m.refusedText.clear();
  m.exclusive = false;
  m.windowCount = 0;
  openCount_ = 0;
  tagName_.clear();
  bof_ = eof_ = true;
}

Status Table::refresh() {
  if (Status s = requireOpen(); !s.ok()) return s;
  cancel();
  const int64_t keep = recNo();
  const std::string tag = tagName_;
  if (Status s = loadAll(); !s.ok()) return s;
  tagName_.clear();
  if (!tag.empty())
    if (Status s = selectTag(tag); !s.ok()) return s;
  if (!moveToRecNo(keep)) first();
  return Status::Ok();
}

// ---- cursor ----

void Table::positionAt(int64_t index) {
  Impl& m = *impl_;
  m.pos = index;
  if (index < 0 || index >= static_cast<int64_t>(m.order.size())) {
    m.pos = -1;
    m.rec.clear();
    return;
  }
  if (!m.readRecord(m.order[static_cast<size_t>(index)], m.rec).ok()) m.rec.assign(m.header.recordLength, ' ');
}

void Table::first() {
  if (!isOpen()) return;
  cancel();
  positionAt(impl_->order.empty() ? -1 : 0);
  bof_ = true;
  eof_ = impl_->order.empty();
}

void Table::last() {
  if (!isOpen()) return;
  cancel();
  positionAt(static_cast<int64_t>(impl_->order.size()) - 1);
  eof_ = true;
  bof_ = impl_->order.empty();
}

void Table::next() {
  if (!isOpen()) return;
  cancel();
  Impl& m = *impl_;
  if (m.pos + 1 >= static_cast<int64_t>(m.order.size())) {
    eof_ = true;
    bof_ = m.order.empty();
    return;
  }
  positionAt(m.pos + 1);
  bof_ = eof_ = false;
}

void Table::prior() {
  if (!isOpen()) return;
  cancel();
  Impl& m = *impl_;
  if (m.pos <= 0) {
    bof_ = true;
    eof_ = m.order.empty();
    return;
  }
  positionAt(m.pos - 1);
  bof_ = eof_ = false;
}

int64_t Table::recordCount() const { return isOpen() ? static_cast<int64_t>(impl_->order.size()) : 0; }

int64_t Table::recNo() const {
  if (!isOpen() || impl_->pos < 0 || impl_->state == State::Insert) return 0;
  return impl_->order[static_cast<size_t>(impl_->pos)];
}

bool Table::moveToRecNo(int64_t r) {
  if (!isOpen() || r <= 0) return false;
  Impl& m = *impl_;
  auto it = tagName_.empty() ? std::lower_bound(m.order.begin(), m.order.end(), static_cast<uint32_t>(r))
                             : std::find(m.order.begin(), m.order.end(), static_cast<uint32_t>(r));
  if (it == m.order.end() || *it != r) return false;
  cancel();
  positionAt(it - m.order.begin());
  bof_ = eof_ = false;
  return true;
}

int64_t Table::position() const {
  if (!isOpen() || impl_->state == State::Insert) return -1;
  return impl_->pos;
}

bool Table::moveToPosition(int64_t index) {
  if (!isOpen() || index < 0 || index >= static_cast<int64_t>(impl_->order.size())) return false;
  cancel();
  positionAt(index);
  bof_ = eof_ = false;
  return true;
}

bool Table::locate(std::string_view field, std::string_view value, LocateOptions options) {
  if (!isOpen()) return false;
  const int index = fieldIndex(field);
  if (index < 0) return false;
  Impl& m = *impl_;
  const FileField& f = fields_[static_cast<size_t>(index)];
  auto fold = [&](std::string s) {
    if (options.caseInsensitive)
      for (char& c : s) c = static_cast<char>(cp1252::lower(static_cast<unsigned char>(c)));
    return s;
  };
  int64_t found = -1;
  if (f.type == 'C') {
    auto encoded = cp1252::fromUtf8(value);
    if (!encoded) return false;
    std::string wanted = fold(*encoded);
    if (!options.partialKey)
      while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    if (static_cast<int>(wanted.size()) > f.width) return false;
    const size_t n = wanted.size();
    int64_t i = 0;
    const Status s = m.scan(m.order, [&](uint32_t, std::string_view rec) {
      std::string_view v = rec.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width));
      bool match = true;
      for (size_t k = 0; k < n && match; ++k) {
        unsigned char c = static_cast<unsigned char>(v[k]);
        if (options.caseInsensitive) c = cp1252::lower(c);
        match = c == static_cast<unsigned char>(wanted[k]);
      }
      if (match && !options.partialKey)
        for (size_t k = n; k < v.size() && match; ++k) match = v[k] == ' ' || v[k] == '\0';
      if (match) {
        found = i;
        return false;
      }
      ++i;
      return true;
    });
    if (!s.ok()) return false;
  } else {
    const std::string wanted = fold(std::string(value));
    for (size_t i = 0; i < m.order.size() && found < 0; ++i) {
      std::string rec;
      if (!m.readRecord(m.order[i], rec).ok()) return false;
      std::string have;
      if (f.type == 'M') {
        std::swap(rec, m.rec);
        have = text(index);
        std::swap(rec, m.rec);
      } else {
        have = dbf::textOf(f, std::string_view(rec).substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width)));
      }
      have = fold(have);
      if (options.partialKey ? have.starts_with(wanted) : have == wanted) found = static_cast<int64_t>(i);
    }
  }
  if (found < 0) return false;
  cancel();
  positionAt(found);
  bof_ = eof_ = false;
  return true;
}

Status Table::selectTag(std::string_view tag) {
  if (Status s = requireOpen(); !s.ok()) return s;
  Impl& m = *impl_;
  const int64_t keep = recNo();
  if (tag.empty()) {
    tagName_.clear();
    std::sort(m.order.begin(), m.order.end());
  } else {
    const TagSpec* spec = nullptr;
    if (spec_)
      for (const TagSpec& t : spec_->tags)
        if (upper(t.name) == upper(tag)) spec = &t;
    if (!spec) return Status::Error(path_ + ": the table has no index tag " + std::string(tag));
    const FileField& f = fields_[static_cast<size_t>(fieldIndex(spec->field))];
    // Keys are the raw field bytes, as a dBASE tag on the plain field sorts them; equal
    // keys keep physical order. The keys sit side by side in one buffer while sorting.
    std::sort(m.order.begin(), m.order.end());
    const size_t width = static_cast<size_t>(f.width);
    std::string keys;
    keys.reserve(m.order.size() * width);
    if (Status s = m.scan(m.order, [&](uint32_t, std::string_view rec) {
          keys.append(rec.substr(static_cast<size_t>(f.offset), width));
          return true;
        });
        !s.ok())
      return s;
    std::vector<uint32_t> slots(m.order.size());
    for (uint32_t i = 0; i < slots.size(); ++i) slots[i] = i;
    std::stable_sort(slots.begin(), slots.end(), [&](uint32_t a, uint32_t b) {
      return std::memcmp(keys.data() + a * width, keys.data() + b * width, width) < 0;
    });
    std::vector<uint32_t> sorted(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) sorted[i] = m.order[slots[i]];
    m.order = std::move(sorted);
    tagName_ = upper(spec->name);
  }
  if (!moveToRecNo(keep)) first();
  return Status::Ok();
}

// ---- fields ----

int Table::fieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name.size() == name.size() &&
        std::equal(name.begin(), name.end(), fields_[i].name.begin(),
                   [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; }))
      return static_cast<int>(i);
  return -1;
}

std::string Table::text(std::string_view field) const { return text(fieldIndex(field)); }

std::string Table::text(int index) const {
  auto t = checkedText(index);
  return t.ok() ? std::move(t.value()) : std::string();
}

Result<std::string> Table::checkedText(int index) const {
  const Impl& m = *impl_;
  if (!isOpen() || index < 0 || m.rec.empty()) return std::string();
  if (auto r = m.refusedText.find(index); r != m.refusedText.end()) return r->second;
  if (fields_[static_cast<size_t>(index)].type == 'M')
    if (auto e = m.memoEdits.find(index); e != m.memoEdits.end()) return e->second;
  return decodeField(m.rec, index);
}

// A field's text from a record's bytes (the deletion flag first); memos are read from the
// memo file.
Result<std::string> Table::decodeField(std::string_view record, int index) const {
  const FileField& f = fields_[static_cast<size_t>(index)];
  if (f.type == 'M') return memoText(record, f, recNo());
  return dbf::textOf(f, record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width)));
}

std::string Table::textAt(int64_t position, int index) const {
  const Impl& m = *impl_;
  if (!isOpen() || index < 0 || index >= static_cast<int>(fields_.size()) || position < 0 ||
      position >= static_cast<int64_t>(m.order.size()))
    return std::string();
  // One record read on its own: a grid's rows lie far apart in the file in tag order, where
  // reading the cursor's window of neighbours for each would cost a window per row.
  std::string record(m.header.recordLength, ' ');
  size_t got = 0;
  if (!m.dbf.readInto(m.recordOffset(m.order[static_cast<size_t>(position)]), record.data(), record.size(), &got).ok() ||
      got < record.size())
    return std::string();
  auto t = decodeField(record, index);
  return t.ok() ? std::move(t.value()) : std::string();
}

// The memo a record's field points at, in the file's bytes (a view as MemoFile::view gives).
// A pointer that is no block number (or one beyond 32 bits) is damage, reported and never
// followed.
Result<std::string_view> Table::memoBytes(std::string_view record, const FileField& f, int64_t recNo,
                                          std::string& spare) const {
  const Impl& m = *impl_;
  const std::string_view field = record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width));
  const std::optional<uint32_t> block = memo::parsePointer(field);
  if (block && (*block == 0 || !m.memo)) return std::string_view();
  const auto where = [&] { return " (field " + f.name + " of record " + std::to_string(recNo) + ")"; };
  if (!block) {
    std::string shown(field);
    while (!shown.empty() && shown.front() == ' ') shown.erase(0, 1);
    return Status::Error(path_ + ": the memo pointer \"" + cp1252::toUtf8(shown) + "\" is not a memo block number" + where());
  }
  auto bytes = m.memo->view(*block, spare);
  if (!bytes.ok()) return Status::Error(bytes.message() + where());
  return bytes;
}

// The memo a record's field points at, as UTF-8.
Result<std::string> Table::memoText(std::string_view record, const FileField& f, int64_t recNo) const {
  std::string spare;
  auto bytes = memoBytes(record, f, recNo, spare);
  if (!bytes.ok()) return bytes.status();
  return cp1252::toUtf8(*bytes);
}

Status Table::forEachRecord(const std::function<Status(int64_t recNo, std::string_view record)>& fn) {
  if (Status s = requireOpen(); !s.ok()) return s;
  Impl& m = *impl_;
  const size_t length = m.header.recordLength;
  return m.scanBlocks([&](uint32_t first, uint32_t count, const char* bytes) -> Status {
    for (uint32_t k = 0; k < count; ++k) {
      const char* rec = bytes + static_cast<size_t>(k) * length;
      if (*rec == dbf::kDeletedFlag) continue;
      if (Status s = fn(first + k, std::string_view(rec, length)); !s.ok()) return s;
    }
    return Status::Ok();
  });
}

Status Table::appendText(int index, int64_t recNo, std::string_view record, std::string& out) const {
  const FileField& f = fields_[static_cast<size_t>(index)];
  if (f.type == 'M') {
    auto bytes = memoBytes(record, f, recNo, impl_->memoSpare);
    if (!bytes.ok()) return bytes.status();
    cp1252::appendUtf8(out, *bytes);
    return Status::Ok();
  }
  dbf::appendText(f, record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width)), out);
  return Status::Ok();
}

std::optional<double> Table::number(std::string_view field) const {
  const std::string t = text(field);
  return dbf::numberOf(t);
}

std::optional<int64_t> Table::cents(std::string_view field) const { return dbf::centsOf(text(field)); }

std::optional<Date> Table::date(std::string_view field) const { return dbf::parseIsoDate(text(field)); }

bool Table::isEmpty(std::string_view field) const { return text(field).empty(); }

Status Table::fieldForWrite(std::string_view field, int* index) {
  if (Status s = requireOpen(); !s.ok()) return s;
  if (impl_->state != State::Edit && impl_->state != State::Insert)
    return Status::Error(path_ + ": the table is not in edit or insert mode");
  *index = fieldIndex(field);
  if (*index < 0) return Status::Error(path_ + ": the table has no field " + std::string(field));
  return Status::Ok();
}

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
  m.rec.replace(static_cast<size_t>(f.offset), static_cast<size_t>(f.width), *bytes);
  return Status::Ok();
}

Status Table::setText(std::string_view field, std::string_view value) {
  int index = -1;
  if (Status s = fieldForWrite(field, &index); !s.ok()) return s;
  Impl& m = *impl_;
  const FileField& f = fields_[static_cast<size_t>(index)];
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

  const bool alone = !m.batch;
  if (alone)
    if (Status s = markAppends(); !s.ok()) return s;
  const bool inserted = m.state == State::Insert;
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
      m.start.active = false;
    }
  }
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
  m.windowCount = 0;
  if (m.pos >= static_cast<int64_t>(m.order.size())) m.pos = static_cast<int64_t>(m.order.size()) - 1;
}

namespace {

struct IndexBuilder {
  std::vector<MdxTag> tags;
  std::vector<FileField> keyFields;

  IndexBuilder(const TableSpec* spec, const Table& table) {
    if (!spec) return;
    for (const TagSpec& t : spec->tags) {
      const FileField& f = table.fields()[static_cast<size_t>(table.fieldIndex(t.field))];
      tags.push_back(MdxTag{t.name, t.field, f.width, {}});
      keyFields.push_back(f);
    }
  }
  bool empty() const { return tags.empty(); }
  void add(std::string_view record, uint32_t recNo) {
    for (size_t i = 0; i < tags.size(); ++i)
      tags[i].entries.push_back(
          {std::string(record.substr(static_cast<size_t>(keyFields[i].offset), static_cast<size_t>(keyFields[i].width))),
           recNo});
  }
  // Writes the index under `path` and flushes it.
  Status write(const std::string& path, std::string_view stem) {
    for (MdxTag& t : tags)
      std::sort(t.entries.begin(), t.entries.end(), [](const MdxEntry& a, const MdxEntry& b) {
        return std::tie(a.key, a.recNo) < std::tie(b.key, b.recNo);
      });
    if (Status s = writeMdx(path, stem, tags); !s.ok()) return s;
    auto f = fileio::File::open(path, true);
    if (!f.ok()) return f.status();
    return f->sync();
  }
};

}  // namespace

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
    dbf::Header header = m.header;
    header.recordCount = m.physical;
    const std::string head = dbf::serializeHeader(header);
    s = m.dbf.write(1, std::string_view(head).substr(1, 7));
    if (s.ok()) s = m.dbf.sync();
    if (s.ok()) m.header.recordCount = m.physical;
  }
  if (!s.ok()) {
    if (!index.empty()) (void)fileio::remove(rewrite::temporaryPath(mdxPath));
    rollbackAppends();
    return s;
  }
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
  if (r >= m.windowFirst && r < m.windowFirst + m.windowCount)
    m.window[static_cast<size_t>(r - m.windowFirst) * m.header.recordLength] = dbf::kDeletedFlag;
  if (Status s = m.dbf.sync(); !s.ok()) return s;
  m.order.erase(m.order.begin() + m.pos);
  positionAt(std::min<int64_t>(m.pos, static_cast<int64_t>(m.order.size()) - 1));
  bof_ = m.order.empty();
  eof_ = m.order.empty();
  return Status::Ok();
}

// ---- maintenance ----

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
  m.recovered.push_back(baseName(mdxPath) + (present ? ": rebuilt, as it did not match the records" : ": rebuilt, as it was missing"));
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
  positionAt(std::min<int64_t>(std::max<int64_t>(keepPos, 0), static_cast<int64_t>(m.order.size()) - 1));
  bof_ = eof_ = m.order.empty();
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

uint8_t Table::versionByte() const { return isOpen() ? impl_->header.version : 0; }
uint8_t Table::languageDriver() const { return isOpen() ? impl_->header.languageDriver : 0; }

}  // namespace tobrin

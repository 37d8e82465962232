/*
 * Opens a dBASE table, holds the numbers of its undeleted records in m.order, and moves a cursor
 * over them. Opening runs openFiles(), which mends what an interrupted write left while it holds
 * the file alone, then loadAll(), which fills m.order in physical order; selectTag() sorts that
 * list again. Every move asks span() which stretch of the list the current range shows, then
 * positionAt() sets m.pos and loads the record's bytes into m.rec, where the field readers find
 * them. Opens are counted, so each open() needs its own close(). textAt() and forEachRecord() read
 * records without moving the cursor.
 */
#include "data/table.h"

#include "data/table_internal.h"

namespace tobrin {
using namespace table_internal;

namespace {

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

}  // namespace

// Keeps a pointer to spec, not a copy, so the spec has to outlive the table.
Table::Table(const TableSpec& spec, std::string folder)
    : name_(spec.object), spec_(&spec), impl_(std::make_unique<Impl>()) {
  setFolder(std::move(folder));
}

// With no spec there is no layout check in loadAll() and there are no tags, so selectTag() accepts
// nothing but the empty tag. open() uses the path exactly as given here.
Table::Table(std::string dbfPath) : path_(std::move(dbfPath)), impl_(std::make_unique<Impl>()) {
  // dbfPath has been moved from by now, so the name is taken from path_.
  name_ = stemName(path_);
  folder_ = fileio::folderOf(path_);
}

Table::~Table() { closeAll(); }

// Ignored while the table is open, since path_ must keep naming the file in use. The path set here
// serves until open() looks the file up in the folder again.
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

// A nested call only raises the count and leaves cursor, tag and range as they are. If a first
// open fails, the table is closed again and the count is 0.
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
    // openCount_ is still 0 here, so close() would return at once; the files have to be let go by
    // hand.
    m.dbf.close();
    m.memo.reset();
    return s;
  }
  // Set before the tag is selected, because selectTag() and first() do nothing useful on a table
  // that does not count as open.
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

// On a table already open this raises the lock; if that fails, the table stays open with its count
// unchanged. A nested close() does not lower the lock again: the exclusive flag is cleared in
// closeAll().
Status Table::openExclusive() {
  if (isOpen()) {
    if (Status s = requireWritable(); !s.ok()) return s;
    if (Status s = impl_->dbf.lock(fileio::File::Lock::Exclusive); !s.ok()) return s;
    impl_->exclusive = true;
    ++openCount_;
    return Status::Ok();
  }
  if (Status s = open(); !s.ok()) return s;
  // open() has left a file that may be read-only, or a shared lock that others may hold too.
  // Either can refuse the step up, and then the open just made is undone.
  Status s = requireWritable();
  if (s.ok()) s = impl_->dbf.lock(fileio::File::Lock::Exclusive);
  if (!s.ok()) {
    closeAll();
    return s;
  }
  impl_->exclusive = true;
  return Status::Ok();
}

// An empty readOnlyWhy means the file was opened for writing; otherwise it holds the reason that
// requireWritable() puts in its message.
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
  // Whoever cannot get the exclusive lock, or may not write, skips all repairs and reads under a
  // shared lock: what looks like a half-finished write may be another program's write in progress.
  const bool alone = m.readOnlyWhy.empty() && m.dbf.lock(fileio::File::Lock::Exclusive).ok();
  if (alone) {
    std::string what;
    if (Status s = rewrite::recover(path_, &what); !s.ok()) return s;
    if (!what.empty()) {
      m.recovered.push_back(fileio::fileNameOf(path_) + ": " + what);
      // The files may have been renamed: open the one that now bears the name.
      m.dropMapping();
      auto reopened = fileio::File::openForUse(path_, &m.readOnlyWhy);
      if (!reopened.ok()) return reopened.status();
      m.dbf = std::move(reopened.value());
      // The lock belonged to the file just replaced, so the reopened one has to be locked before
      // the repairs below go on.
      if (Status s = m.dbf.lock(fileio::File::Lock::Exclusive); !s.ok()) return s;
    }
    // The order matters: a finished rewrite may put a different file under this name, so field
    // patches are recovered in the file that is there now, and the cut append is measured last,
    // against the header as recovered.
    if (Status s = field_patch::recover(m.dbf, &what); !s.ok()) return s;
    if (!what.empty()) m.recovered.push_back(fileio::fileNameOf(path_) + ": " + what);
    if (Status s = dropCutAppend(); !s.ok()) return s;
  } else if (Status s = m.dbf.lock(fileio::File::Lock::Shared); !s.ok()) {
    return s;
  }
  if (Status s = loadAll(); !s.ok()) return s;
  if (!alone) return Status::Ok();
  // After an interrupted write the index is compared with the records whatever its date.
  if (Status s = repairIndex(!m.recovered.empty()); !s.ok()) return s;
  // Steps down from the exclusive lock once the repairs and the index check are done, so that
  // others can open the table too.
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
  // The count is stored lowest byte first, so the loop runs from byte 3 down to byte 0: 0A 01 00
  // 00 gives 266.
  for (size_t i = 4; i-- > 0;) count = count << 8 | byte(dbf::kOffsetRecordCount + i);
  // With lengths like these the computed end would be meaningless and the cut could take real
  // records, so the file is not touched.
  if (recordLength == 0 || headerLength < dbf::kFileHeaderSize) return Status::Ok();
  // Worked out in 64 bits, because count times record length can pass 32.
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
  // This entry also makes openFiles() compare the index with the records, whatever its date.
  m.recovered.push_back(fileio::fileNameOf(path_) + ": removed the " + std::to_string(extra) +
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
  // The fixed part of the header tells how long the whole header is, so it is read first and the
  // field descriptions with the second read. The larger of the two sizes is asked for in case the
  // stated length is too small.
  const uint16_t headerLength = static_cast<uint16_t>(static_cast<uint8_t>((*head)[8]) | (static_cast<uint8_t>((*head)[9]) << 8));
  auto whole = m.dbf.read(0, std::max<size_t>(headerLength, dbf::kFileHeaderSize));
  if (!whole.ok()) return whole.status();
  auto header = dbf::parseHeader(*whole, path_);
  if (!header.ok()) return header.status();
  m.header = std::move(header.value());
  // Field indexes throughout count the file's own fields in file order, not those of the spec,
  // which may be fewer or stand in another order.
  fields_ = m.header.fields;

  if (spec_) {
    for (const FieldSpec& f : spec_->fields) {
      const int i = fieldIndex(f.name);
      if (i < 0) {
        // For a table that declares no fields, only the first field of the spec must exist; the
        // others may be missing.
        if (!spec_->declaresFields && i < 0 && &f != &spec_->fields.front()) continue;
        return Status::Error(path_ + ": the table has no field " + f.name);
      }
      if (!dbf::typeFits(f.type, fields_[static_cast<size_t>(i)].type))
        return Status::Error(path_ + ": the field " + f.name + " should be a " + typeName(f.type) + " field");
    }
  }

  auto size = m.dbf.size();
  if (!size.ok()) return size.status();
  // Counts only records that lie whole in the file. With a header of 321 bytes, records of 50 and
  // a file of 1071, there is room for 15, so a header claiming 20 yields 15 and no read runs past
  // the end.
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

  // The window of records read around the cursor may hold bytes from before the reload.
  m.windowCount = 0;
  m.order.clear();
  if (allLive) {
    m.order = m.allRecords();
  } else {
    m.order.reserve(m.physical);
    Status s = m.scanAll([&](uint32_t r, std::string_view bytes) {
      // The flag is the first byte of a record. Deleted records never enter the list, so moves,
      // positions and counts pass over them without a test of their own.
      if (bytes[0] != dbf::kDeletedFlag) m.order.push_back(r);
    });
    if (!s.ok()) return s;
  }
  m.state = State::Browse;
  m.pos = -1;
  return Status::Ok();
}

// cancel() runs on nested closes too, so an inner user's close() also ends an edit begun by an
// outer one. The range lasts until the last close.
void Table::close() {
  if (!isOpen()) return;
  cancel();
  if (--openCount_ > 0) return;
  range_.reset();
  closeAll();
}

// Closes whatever the open count says, which is why the destructor and the failed opens use it.
// Calling it on a closed table does no harm to its state.
void Table::closeAll() {
  if (!impl_) return;
  Impl& m = *impl_;
  // The batch is abandoned first, while the files it concerns are still open.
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

// Remembers the record number, not the position, since records added or deleted by others shift
// positions. If the record is gone or has left the range, the cursor goes to the first one.
Status Table::refresh() {
  if (Status s = requireOpen(); !s.ok()) return s;
  cancel();
  const int64_t keep = recNo();
  const std::string tag = tagName_;
  if (Status s = loadAll(); !s.ok()) return s;
  // loadAll() has put the list back in physical order, and moveToRecNo() relies on an empty tag
  // name meaning just that.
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
  // A record that cannot be read shows as blanks, so the bytes of the record before it are not
  // taken for its own.
  if (!m.readRecord(m.order[static_cast<size_t>(index)], m.rec).ok()) m.rec.assign(m.header.recordLength, ' ');
}

// The shown stretch of m.order as a begin and an end one past the last. A range counts only while
// its own tag is selected. With keys A, B, B, C and the range B the result is {1, 3}; a key that
// is not there gives begin equal to end. With a range set, each call is two binary searches that
// read records, so callers ask once and keep the pair.
std::pair<int64_t, int64_t> Table::span() const {
  const Impl& m = *impl_;
  const int64_t size = static_cast<int64_t>(m.order.size());
  if (!range_ || range_->tag != tagName_) return {0, size};
  const FileField& f = fields_[static_cast<size_t>(range_->field)];
  // The order is sorted on the key bytes, so the range's records lie side by side.
  std::string record;
  bool readable = true;
  auto compare = [&](int64_t index) {
    if (!impl_->readRecord(m.order[static_cast<size_t>(index)], record).ok()) {
      readable = false;
      return 0;
    }
    return std::memcmp(record.data() + f.offset, range_->key.data(), static_cast<size_t>(f.width));
  };
  // Finds the first index where the test holds, or size if there is none; the test must be false
  // up to some point and true from there on, as the sorted keys ensure.
  auto firstWhere = [&](auto test) {
    int64_t low = 0, high = size;
    while (low < high) {
      const int64_t middle = low + (high - low) / 2;
      if (test(compare(middle))) high = middle;
      else low = middle + 1;
    }
    return low;
  };
  const int64_t begin = firstWhere([](int c) { return c >= 0; });
  const int64_t end = firstWhere([](int c) { return c > 0; });
  if (!readable) return {0, 0};  // a record that cannot be read shows nothing rather than strangers
  return {begin, end};
}

// bof_ is set even though the cursor stands on a record; both flags together mean that there is
// nothing to show. last() mirrors this.
void Table::first() {
  if (!isOpen()) return;
  cancel();
  const auto [begin, end] = span();
  positionAt(begin < end ? begin : -1);
  bof_ = true;
  eof_ = begin == end;
}

void Table::last() {
  if (!isOpen()) return;
  cancel();
  const auto [begin, end] = span();
  positionAt(begin < end ? end - 1 : -1);
  eof_ = true;
  bof_ = begin == end;
}

// Stepping past the last record leaves the cursor on it and only sets eof_, so a loop that runs
// until the end sees the last record once.
void Table::next() {
  if (!isOpen()) return;
  cancel();
  Impl& m = *impl_;
  const auto [begin, end] = span();
  // From no record, or from one before the range, the step lands on the range's first: with begin
  // 4 and m.pos -1 it goes to 4.
  const int64_t to = std::max(m.pos + 1, begin);
  if (to >= end) {
    eof_ = true;
    bof_ = begin == end;
    return;
  }
  positionAt(to);
  bof_ = eof_ = false;
}

void Table::prior() {
  if (!isOpen()) return;
  cancel();
  Impl& m = *impl_;
  const auto [begin, end] = span();
  if (m.pos <= begin) {
    bof_ = true;
    eof_ = begin == end;
    return;
  }
  // A cursor beyond the range's end is brought back to its last record.
  positionAt(std::min(m.pos - 1, end - 1));
  bof_ = eof_ = false;
}

int64_t Table::recordCount() const {
  if (!isOpen()) return 0;
  const auto [begin, end] = span();
  return end - begin;
}

// Gives 0 when there is no record and for one being inserted, which has no number yet.
// moveToRecNo() refuses 0, so a remembered 0 makes its callers fall back to first().
int64_t Table::recNo() const {
  if (!isOpen() || impl_->pos < 0 || impl_->state == State::Insert) return 0;
  return impl_->order[static_cast<size_t>(impl_->pos)];
}

// Returns false, with cursor and edit untouched, for a record that is deleted, missing or outside
// the range; cancel() comes only after these checks.
bool Table::moveToRecNo(int64_t r) {
  if (!isOpen() || r <= 0) return false;
  Impl& m = *impl_;
  // Physical order is ascending, so it can be searched by halves; in tag order the numbers are
  // jumbled and the list is walked.
  auto it = tagName_.empty() ? std::lower_bound(m.order.begin(), m.order.end(), static_cast<uint32_t>(r))
                             : std::find(m.order.begin(), m.order.end(), static_cast<uint32_t>(r));
  // Comparing with the uncut r also rejects numbers beyond 32 bits: 4294967301 would be searched
  // for as 5 and must not find record 5.
  if (it == m.order.end() || *it != r) return false;
  const auto [begin, end] = span();
  if (it - m.order.begin() < begin || it - m.order.begin() >= end) return false;
  cancel();
  positionAt(it - m.order.begin());
  bof_ = eof_ = false;
  return true;
}

// Counted from the start of the range, as moveToPosition() and textAt() take it; -1 for no record,
// an insert, or a record outside the range.
int64_t Table::position() const {
  if (!isOpen() || impl_->state == State::Insert) return -1;
  const auto [begin, end] = span();
  if (impl_->pos < begin || impl_->pos >= end) return -1;
  return impl_->pos - begin;
}

bool Table::moveToPosition(int64_t index) {
  if (!isOpen()) return false;
  const auto [begin, end] = span();
  if (index < 0 || index >= end - begin) return false;
  cancel();
  positionAt(begin + index);
  bof_ = eof_ = false;
  return true;
}

// Finds the first match in the current order and within the range. When nothing matches, the
// cursor and an edit under way stay as they are.
bool Table::locate(std::string_view field, std::string_view value, LocateOptions options) {
  if (!isOpen()) return false;
  const int index = fieldIndex(field);
  if (index < 0) return false;
  Impl& m = *impl_;
  const FileField& f = fields_[static_cast<size_t>(index)];
  const auto [begin, end] = span();
  std::vector<uint32_t> inRange;
  if (begin > 0 || end < static_cast<int64_t>(m.order.size())) inRange.assign(m.order.begin() + begin, m.order.begin() + end);
  const std::vector<uint32_t>& which = inRange.empty() ? m.order : inRange;
  auto fold = [&](std::string s) {
    if (options.caseInsensitive)
      for (char& c : s) c = static_cast<char>(cp1252::lower(static_cast<unsigned char>(c)));
    return s;
  };
  int64_t found = -1;
  if (f.type == 'C') {
    // Text fields are compared as stored bytes, which saves decoding every record. A value the
    // code page cannot express cannot be in the table.
    auto encoded = cp1252::fromUtf8(value);
    if (!encoded) return false;
    std::string wanted = fold(*encoded);
    // Trailing blanks are padding when the whole value must match, but count in a partial search:
    // "Rex " does not find "Rexford".
    if (!options.partialKey)
      while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    // A longer value cannot match, and the loop below would index past the field.
    if (static_cast<int>(wanted.size()) > f.width) return false;
    const size_t n = wanted.size();
    // Must come before the scan: an empty range leaves inRange empty, and then which stands for
    // the whole table.
    if (begin == end) return false;
    // The scan hands over record numbers, while positionAt() needs an index into m.order, so i
    // counts along and relies on the records coming in the order of which.
    int64_t i = begin;
    const Status s = m.scan(which, [&](uint32_t, std::string_view rec) {
      std::string_view v = rec.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width));
      bool match = true;
      for (size_t k = 0; k < n && match; ++k) {
        unsigned char c = static_cast<unsigned char>(v[k]);
        if (options.caseInsensitive) c = cp1252::lower(c);
        match = c == static_cast<unsigned char>(wanted[k]);
      }
      // After a whole match only padding may follow: "Rex" finds a field holding Rex and blanks,
      // but not "Rexford".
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
    for (size_t i = static_cast<size_t>(begin); i < static_cast<size_t>(end) && found < 0; ++i) {
      std::string rec;
      if (!m.readRecord(m.order[i], rec).ok()) return false;
      std::string have;
      if (f.type == 'M') {
        // text() decodes the cursor's record, so the one being tested takes its place for the
        // call, and the second swap puts the cursor's bytes back.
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

// Sorts by the keys in the records themselves and does not read the index file. An empty tag
// restores physical order; an unknown one is refused before anything changes. The cursor stays on
// its record where the range still shows it.
Status Table::selectTag(std::string_view tag) {
  if (Status s = requireOpen(); !s.ok()) return s;
  Impl& m = *impl_;
  // Taken before the sort, since m.pos points into the old order and means another record
  // afterwards.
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
    // Sorts places in the key buffer, not the records: with records 1, 2, 3 keyed Rex, Ada, Ada
    // the slots become 1, 2, 0 and the new order 2, 3, 1. Comparing bytes puts capitals before
    // small letters, so Zoe comes before ada.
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

// The old range is dropped first, so after an error the table has none. On success the cursor is
// on the first record of the range, or on none if no record has the key.
Status Table::setRange(std::string_view tag, std::string_view key) {
  if (Status s = requireOpen(); !s.ok()) return s;
  range_.reset();
  if (tag.empty()) return Status::Error(path_ + ": a range needs an index tag");
  if (upper(tag) != tagName_)
    if (Status s = selectTag(tag); !s.ok()) return s;
  std::string field;
  // spec_ cannot be null here: a tag is selected by now, and selectTag() finds tags only in the
  // spec.
  for (const TagSpec& t : spec_->tags)
    if (upper(t.name) == tagName_) field = t.field;
  const int index = fieldIndex(field);
  const FileField& f = fields_[static_cast<size_t>(index)];
  std::optional<std::string> bytes = cp1252::fromUtf8(key);
  if (!bytes) return Status::Error(path_ + ": '" + std::string(key) + "' holds a character the table cannot store");
  while (!bytes->empty() && bytes->back() == ' ') bytes->pop_back();
  if (static_cast<int>(bytes->size()) > f.width)
    return Status::Error(path_ + ": '" + std::string(key) + "' is longer than field " + f.name + " holds");
  // span() compares the full width of the field, so the key is padded as a stored value is. In a
  // field of 8, "Rex" becomes Rex and five blanks, which keeps Rexford out.
  bytes->resize(static_cast<size_t>(f.width), ' ');
  range_ = Range{tagName_, index, std::move(*bytes)};
  first();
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

// An error, such as a damaged memo pointer, reads as empty text here; checkedText() is the one
// that tells the two apart.
std::string Table::text(int index) const {
  auto t = checkedText(index);
  return t.ok() ? std::move(t.value()) : std::string();
}

// Text in refusedText comes first, then an edited memo, then the record's own bytes. An unknown
// field or no current record gives empty text, not an error.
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

// Reads the record from the file without moving the cursor, so changes still being typed do not
// show. A position outside the range, or a record that cannot be read whole, gives empty text.
std::string Table::textAt(int64_t position, int index) const {
  const Impl& m = *impl_;
  if (!isOpen() || index < 0 || index >= static_cast<int>(fields_.size()) || position < 0) return std::string();
  const auto [begin, end] = span();
  if (position >= end - begin) return std::string();
  position += begin;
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
  // Block 0 stands for no memo, which is empty text and not an error.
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
  // Converting makes a string of its own, so nothing returned still points into spare.
  return cp1252::toUtf8(*bytes);
}

// Goes through the file in physical order, ignoring tag and range, and leaves the cursor alone.
// The first error from fn ends the run and is returned. The record view lies in the block just
// read, so fn must copy what it wants to keep.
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

// Adds to out without clearing it, and on a memo error adds nothing. index is not checked here,
// unlike in fieldBytes(). Memos share one buffer in impl_ to spare an allocation per record, so
// two threads must not call this on the same table.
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

// The record passed must be a whole one, deletion flag included, as the offsets count from there.
// A bad index gives an empty view, which numberIn(), centsIn() and dateIn() pass on to their
// parsers.
std::string_view Table::fieldBytes(int index, std::string_view record) const {
  if (index < 0 || index >= static_cast<int>(fields_.size())) return {};
  const FileField& f = fields_[static_cast<size_t>(index)];
  return record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width));
}

std::optional<double> Table::numberIn(int index, std::string_view record) const {
  return dbf::numberOf(fieldBytes(index, record));
}

std::optional<int64_t> Table::centsIn(int index, std::string_view record) const {
  return dbf::centsOf(fieldBytes(index, record));
}

std::optional<Date> Table::dateIn(int index, std::string_view record) const {
  return dbf::dateOf(fieldBytes(index, record));
}

std::optional<double> Table::number(std::string_view field) const {
  const std::string t = text(field);
  return dbf::numberOf(t);
}

std::optional<int64_t> Table::cents(std::string_view field) const { return dbf::centsOf(text(field)); }

// text() gives a date in ISO form, while dateIn() works on the stored bytes, hence the two
// parsers.
std::optional<Date> Table::date(std::string_view field) const { return dbf::parseIsoDate(text(field)); }

// Also true for an unknown field, no current record or a memo that cannot be read, since text() is
// empty for all of these.
bool Table::isEmpty(std::string_view field) const { return text(field).empty(); }

uint8_t Table::versionByte() const { return isOpen() ? impl_->header.version : 0; }
uint8_t Table::languageDriver() const { return isOpen() ? impl_->header.languageDriver : 0; }

}  // namespace tobrin

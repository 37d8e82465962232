/*
 * Compares the files of a database folder with the schema and returns the problems as text lines.
 * checkDatabase runs checkTable for each table of allTables(); checkTable loads the .DBF, parses
 * its header, and hands header, bytes and one Findings to the layout, count, flag, value, memo and
 * index checks in turn. The record count returned by checkRecordCount bounds the loops of the
 * later checks, so it has to come before them. A .DBF that is missing, unreadable or has a bad
 * header ends the table's check early, while an unusable .DBT or .MDX ends just its own step.
 * recoverDatabase stands apart: it opens the tables, which can change files, so a caller who wants
 * leftovers finished runs it before checkDatabase.
 */
#include "data/check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "data/codepage.h"
#include "data/dbf_header.h"
#include "data/field_patch.h"
#include "data/file_io.h"
#include "data/little_endian.h"
#include "data/mdx.h"
#include "data/memo_format.h"
#include "data/rewrite.h"
#include "data/table.h"

namespace tobrin {
namespace {

// A fault repeated on many records is listed this many times, then counted.
constexpr int kLinesPerFault = 5;


// The problems of one table, each line led by a file name. Faults of one kind beyond
// kLinesPerFault are counted and summed up by finish().
class Findings {
 public:
  void add(const std::string& file, const std::string& what) { lines_.push_back(file + ": " + what); }
  // `fault` is the plural phrase that groups the lines and ends the summary; `what` is the full
  // text of this one case. Eight bad flags in one file give five lines from here and then "3 more
  // records with a broken deletion flag" from finish().
  void addRepeated(const std::string& file, const std::string& fault, const std::string& what) {
    auto it = std::find_if(repeats_.begin(), repeats_.end(),
                           [&](const Repeat& r) { return r.file == file && r.fault == fault; });
    if (it == repeats_.end()) it = repeats_.insert(repeats_.end(), Repeat{file, fault, 0});
    // The count goes up even when no line is added, because finish() works out the remainder from
    // it.
    if (++it->count <= kLinesPerFault) add(file, what);
  }
  // Call this once, at the end: it moves the lines out. The summaries follow all the ordinary
  // lines, in the order in which the faults were first met.
  std::vector<std::string> finish() {
    for (const Repeat& r : repeats_)
      if (r.count > kLinesPerFault) add(r.file, std::to_string(r.count - kLinesPerFault) + " more " + r.fault);
    return std::move(lines_);
  }

 private:
  struct Repeat {
    std::string file, fault;
    int count;
  };
  std::vector<std::string> lines_;
  std::vector<Repeat> repeats_;
};

std::string upper(std::string s) {
  // The lambda takes unsigned char because std::toupper is undefined for negative values, which
  // bytes above 0x7F would be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Strips blanks and NULs from both ends. The result is a view into the caller's bytes, so it lives
// no longer than they do.
std::string_view unpadded(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// Field bytes (Windows-1252) in quotes for a message, trimmed, with control bytes written
// as \xNN so that damage shows.
std::string shown(std::string_view raw) {
  std::string visible;
  for (char c : unpadded(raw)) {
    const auto byte = static_cast<uint8_t>(c);
    // Bytes from 0x80 up pass through here unchanged and become UTF-8 in the return statement; a
    // 0x01 inside the value comes out as the four characters \x01.
    if (byte >= 0x20 && byte != 0x7F) {
      visible += c;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    visible += hex;
  }
  return "\"" + cp1252::toUtf8(visible) + "\"";
}

// A whole file as bytes. A large table is seen through a mapping, not copied into memory;
// the mapping is read under a shared lock, so the table store (which cuts a file only
// under its exclusive lock) cannot shorten the file beneath it. Where the file cannot be
// mapped or locked, it is read into memory instead.
class WholeFile {
 public:
  explicit WholeFile(fileio::File file, fileio::File::Mapping mapping, size_t size)
      : file_(std::move(file)), mapping_(std::move(mapping)), size_(size) {}
  explicit WholeFile(std::string copy) : copy_(std::move(copy)), size_(copy_.size()) {}
  // The view is built anew on each call, so it is right even after the object has been moved; a
  // view taken earlier must not outlive the object.
  std::string_view bytes() const { return mapping_ ? std::string_view(mapping_->data(), size_) : std::string_view(copy_); }

 private:
  // Declared before mapping_ so that it is destroyed after it: the mapping goes first, then the
  // file with its lock.
  fileio::File file_;  // holds the lock while the mapping is read
  std::optional<fileio::File::Mapping> mapping_;
  // Must stay ahead of size_: members are initialised in declaration order, and the copying
  // constructor takes size_ from copy_.
  std::string copy_;
  size_t size_ = 0;
};

// Reads a whole file; nullopt (and a line) when it cannot be read.
std::optional<WholeFile> readWhole(const std::string& path, Findings& f) {
  // Adds the line for the failure, so callers that get nullopt return without reporting anything
  // themselves.
  const auto fail = [&](const Status& s) {
    f.add(fileio::fileNameOf(path), "cannot be read: " + s.message());
    return std::nullopt;
  };
  auto file = fileio::File::open(path, false);
  if (!file.ok()) return fail(file.status());
  auto size = file->size();
  if (!size.ok()) return fail(size.status());
  // An empty file is not mapped but read, giving an empty view. A failed lock or mapping is no
  // problem to report; control just falls through to the read below.
  if (*size > 0 && file->lock(fileio::File::Lock::Shared).ok())
    if (auto mapping = file->map(*size); mapping.ok())
      return WholeFile(std::move(file.value()), std::move(mapping.value()), static_cast<size_t>(*size));
  auto bytes = file->read(0, static_cast<size_t>(*size));
  if (!bytes.ok()) return fail(bytes.status());
  return WholeFile(std::move(bytes.value()));
}

// The wording fits after "it should be" in checkLayout's message. The return after the switch
// serves a value outside the enumeration.
const char* typeWithLetter(FieldType t) {
  switch (t) {
    case FieldType::Text: return "a text field (C)";
    case FieldType::SmallInt: return "a whole-number field (N)";
    case FieldType::Float: return "a number field (F or N)";
    case FieldType::Currency: return "an amount field (N)";
    case FieldType::Date: return "a date field (D)";
    case FieldType::Memo: return "a memo field (M)";
  }
  return "";
}

// The wanted name may be in any case, but it is compared in upper case with the header's name as
// it stands. The pointer leads into header.fields and is valid as long as the header is; nullptr
// means that the file has no such field.
const FileField* fileField(const dbf::Header& header, std::string_view name) {
  for (const FileField& f : header.fields)
    if (f.name == upper(std::string(name))) return &f;
  return nullptr;
}

void checkLayout(const TableSpec& spec, const dbf::Header& header, const std::string& name, Findings& f) {
  // Starts at 1 for the deletion flag that leads each record: fields of 10 and 8 bytes make a
  // record of 19.
  int widths = 1;
  for (const FileField& field : header.fields) widths += field.width;
  if (widths != header.recordLength)
    f.add(name, "the record length is " + std::to_string(header.recordLength) + " bytes; the fields take " +
                    std::to_string(widths));
  for (const FieldSpec& want : spec.fields) {
    const FileField* have = fileField(header, want.name);
    if (!have) {
      // A table whose fields the program takes from the file needs only its first field.
      if (spec.declaresFields || &want == &spec.fields.front()) f.add(name, "the field " + want.name + " is missing");
      continue;
    }
    // A wrong type hides the width test, so one field gives one line here. Widths are compared for
    // text fields alone; a number field of another width passes.
    if (!dbf::typeFits(want.type, have->type))
      f.add(name, "the field " + want.name + " is of type " + std::string(1, have->type) + "; it should be " +
                      typeWithLetter(want.type));
    else if (want.type == FieldType::Text && have->width != want.width)
      f.add(name, "the text field " + want.name + " is " + std::to_string(have->width) + " characters wide; it should be " +
                      std::to_string(want.width));
  }
}

// Records the file holds whole, after checking the count and what follows the records.
uint32_t checkRecordCount(const dbf::Header& header, std::string_view dbf, const std::string& name, Findings& f) {
  // Example: a 100-byte header, 50-byte records and a 601-byte file leave a body of 501 and room
  // for 10 records. With a count of 10, one byte is extra, which is fine if it is the end marker;
  // with a count of 12, the result is cut to 10.
  const uint64_t body = dbf.size() - header.headerLength;
  const uint64_t room = body / header.recordLength;
  if (header.recordCount > room) {
    f.add(name, "the header counts " + std::to_string(header.recordCount) + " records but the file holds only " +
                    std::to_string(room));
    // The smaller number is returned so that the later checks, which index by record number, stay
    // within the bytes the file holds.
    return static_cast<uint32_t>(room);
  }
  // Whole records beyond the header's count land here too: in the example above, a count of 9
  // leaves 51 extra bytes.
  const uint64_t extra = body - static_cast<uint64_t>(header.recordCount) * header.recordLength;
  const bool onlyEndMarker = extra == 1 && static_cast<uint8_t>(dbf.back()) == dbf::kEndOfFile;
  if (extra > 0 && !onlyEndMarker)
    f.add(name, std::to_string(extra) + " bytes follow the last record (an interrupted save leaves them; pack removes them)");
  return header.recordCount;
}

// Record numbers start at 1, and recNo must not exceed the count from checkRecordCount. The
// field's offset is measured from the start of the record, where the deletion flag stands.
std::string_view fieldBytes(const dbf::Header& header, std::string_view dbf, uint32_t recNo, const FileField& field) {
  return dbf.substr(header.headerLength + static_cast<size_t>(recNo - 1) * header.recordLength +
                        static_cast<size_t>(field.offset),
                    static_cast<size_t>(field.width));
}

void checkDeletionFlags(const dbf::Header& header, std::string_view dbf, uint32_t records, const std::string& name,
                        Findings& f) {
  for (uint32_t r = 1; r <= records; ++r) {
    const char flag = dbf[header.headerLength + static_cast<size_t>(r - 1) * header.recordLength];
    if (flag == dbf::kLiveFlag || flag == dbf::kDeletedFlag) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<uint8_t>(flag));
    f.addRepeated(name, "records with a broken deletion flag",
                  "record " + std::to_string(r) + ": the deletion flag is " + hex + ", neither blank nor '*'");
  }
}


// Date and number fields holding bytes that are neither empty nor a value: the table reads
// such a date as blank and such a number as no number. Blank, '*'-filled (a number too
// wide for its field) and '0'-filled fields are empty by convention.
void checkValues(const dbf::Header& header, std::string_view dbf, uint32_t records, const std::string& name,
                 Findings& f) {
  // Fields form the outer loop, so lines about one field stay together, and the limit on repeated
  // lines applies to each field separately because its name is part of the fault.
  for (const FileField& field : header.fields) {
    if (field.type != 'D' && field.type != 'N' && field.type != 'F') continue;
    const char* kind = field.type == 'D' ? "a date" : "a number";
    for (uint32_t r = 1; r <= records; ++r) {
      const std::string_view raw = fieldBytes(header, dbf, r, field);
      const std::string_view value = unpadded(raw);
      // Tests the untrimmed bytes, so a field padded with blanks around its '*' or '0' is not
      // filler and has to pass as readable instead.
      const bool filler = std::all_of(raw.begin(), raw.end(), [](char c) { return c == '*' || c == '0'; });
      const bool readable = field.type == 'D' ? dbf::dateOf(raw).has_value() : dbf::numberOf(raw).has_value();
      if (value.empty() || filler || readable) continue;
      f.addRepeated(name, std::string("values of ") + field.name + " that are not " + kind,
                    "record " + std::to_string(r) + ", field " + field.name + ": " + shown(raw) + " is not " + kind);
    }
  }
}

void checkMemos(const std::string& folder, const TableSpec& spec, const dbf::Header& header, std::string_view dbf,
                uint32_t records, const std::string& name, Findings& f) {
  // The memo fields come from the file's header, not from the schema, so a memo field that the
  // schema does not know is checked too. A table without one needs no .DBT.
  std::vector<const FileField*> memoFields;
  for (const FileField& field : header.fields)
    if (field.type == 'M') memoFields.push_back(&field);
  if (memoFields.empty()) return;
  const std::string path = fileio::findInFolder(folder, spec.file + ".DBT");
  const std::string dbtName = fileio::fileNameOf(path);
  if (!fileio::exists(path)) {
    f.add(dbtName, "the memo file is missing");
    return;
  }
  const std::optional<WholeFile> dbtFile = readWhole(path, f);
  if (!dbtFile) return;
  const std::string_view dbt = dbtFile->bytes();
  // Guards the reads of the version byte and the block size below, which index straight into the
  // header.
  if (dbt.size() < memo::kHeaderFieldsSize) {
    f.add(dbtName, "the memo file header is cut short");
    return;
  }
  // Both files must speak for the newer layout. If either is marked as dBASE III, the default
  // block size applies and the memos are taken to have no signature or length to check.
  const bool dbase4 = header.version != dbf::kVersionDbase3Memo &&
                      static_cast<uint8_t>(dbt[memo::kOffsetVersion]) != memo::kDbase3Version;
  uint32_t blockSize = dbase4 ? le16(dbt, memo::kOffsetBlockSize) : memo::kDefaultBlockSize;
  if (blockSize == 0) blockSize = memo::kDefaultBlockSize;
  if (blockSize < memo::kSmallestBlockSize) {
    f.add(dbtName, "the memo block size " + std::to_string(blockSize) + " is not usable");
    return;
  }
  // Rounded up so that a last, partly filled block counts: 1025 bytes in blocks of 512 make 3
  // blocks, so pointer 2 is accepted and pointer 3 lies past the end.
  const uint64_t blocks = (dbt.size() + blockSize - 1) / blockSize;

  for (uint32_t r = 1; r <= records; ++r)
    for (const FileField* field : memoFields) {
      const std::string where = "record " + std::to_string(r) + ", field " + field->name + ": ";
      const std::string_view pointer = unpadded(fieldBytes(header, dbf, r, *field));
      const std::optional<uint32_t> block = memo::parsePointer(pointer);
      if (!block) {
        f.addRepeated(name, "memo pointers that are not block numbers",
                      where + "the memo pointer " + shown(pointer) + " is not a block number");
        continue;
      }
      // Block 0 is where the file's own header lies, so a pointer of 0 stands for "no memo" and is
      // not followed.
      if (*block == 0) continue;
      if (*block >= blocks) {
        f.addRepeated(name, "memo pointers past the end of " + dbtName,
                      where + "memo block " + std::to_string(*block) + " lies past the end of " + dbtName + " (" +
                          std::to_string(blocks) + " blocks)");
        continue;
      }
      if (!dbase4) continue;
      // Multiplied in 64 bits, since block number times block size can exceed 32. The block test
      // above keeps the start inside the file, which substr needs in order not to throw.
      const uint64_t at = static_cast<uint64_t>(*block) * blockSize;
      const std::string_view memo = dbt.substr(at);
      if (!memo.starts_with(memo::kDbase4Signature) || memo.size() < memo::kDbase4MemoHeader) {
        f.addRepeated(name, "memo pointers to blocks that begin no memo",
                      where + "memo block " + std::to_string(*block) + " of " + dbtName + " does not begin a memo");
        continue;
      }
      // The stored length counts the memo's own header as well as its text, hence the header size
      // in both comparisons below. The upper limit is tested first, so an absurd length is
      // reported as too long rather than as running past the end.
      const uint32_t length = le32(memo, memo::kDbase4Signature.size());
      if (length > memo::kMaxMemoBytes + memo::kDbase4MemoHeader)
        f.addRepeated(name, "memos longer than a memo may be",
                      where + "the memo at block " + std::to_string(*block) + " says it is " + std::to_string(length) +
                          " bytes long, more than the " + std::to_string(memo::kMaxMemoBytes >> 20) +
                          " MB a memo may hold");
      else if (length < memo::kDbase4MemoHeader || length > memo.size())
        f.addRepeated(name, "memos running past the end of " + dbtName,
                      where + "the memo at block " + std::to_string(*block) + " says it is " + std::to_string(length) +
                          " bytes long, which runs past the end of " + dbtName);
    }
}

// The tag's entries against the records: one entry per physical record (deleted ones too,
// as dBASE keeps them until a pack) whose key is the record's field bytes, in key order.
void checkTagEntries(const MdxTag& tag, const FileField& field, const dbf::Header& header, std::string_view dbf,
                     uint32_t records, const std::string& mdxName, Findings& f) {
  const std::string tagName = "the tag " + tag.name;
  // Equal neighbouring keys are in order. The scan stops at the first break, so a badly shuffled
  // tag gives one line instead of one for nearly each entry.
  for (size_t i = 1; i < tag.entries.size(); ++i)
    if (tag.entries[i].key < tag.entries[i - 1].key) {
      f.add(mdxName, tagName + " is out of key order at record " + std::to_string(tag.entries[i].recNo));
      break;
    }
  // Indexed by record number, with slot 0 unused. Example with 3 records and entries for 1, 1 and
  // 4: record 1 is listed twice, record 4 does not exist, and records 2 and 3 have no key.
  std::vector<const MdxEntry*> byRecord(records + 1, nullptr);
  for (const MdxEntry& e : tag.entries) {
    // The range test has to come before byRecord is indexed. Of two entries for one record the
    // first is kept, and its key is the one compared with the record below.
    if (e.recNo < 1 || e.recNo > records)
      f.addRepeated(mdxName, "keys of " + tag.name + " for records that do not exist",
                    tagName + " has a key for record " + std::to_string(e.recNo) + ", which the table does not have");
    else if (byRecord[e.recNo])
      f.addRepeated(mdxName, "records listed twice in " + tag.name,
                    tagName + " lists record " + std::to_string(e.recNo) + " twice");
    else
      byRecord[e.recNo] = &e;
  }
  for (uint32_t r = 1; r <= records; ++r) {
    const std::string_view key = fieldBytes(header, dbf, r, field);
    if (!byRecord[r])
      f.addRepeated(mdxName, "records missing from " + tag.name, tagName + " has no key for record " + std::to_string(r));
    else if (byRecord[r]->key != key)
      f.addRepeated(mdxName, "keys of " + tag.name + " that differ from their records",
                    tagName + " holds " + shown(byRecord[r]->key) + " for record " + std::to_string(r) +
                        ", which holds " + shown(key));
  }
}

void checkIndex(const std::string& folder, const TableSpec& spec, const dbf::Header& header, std::string_view dbf,
                uint32_t records, Findings& f) {
  // Tables whose schema names no tags end here; an .MDX lying beside them is not looked at.
  if (spec.tags.empty()) return;
  const std::string path = fileio::findInFolder(folder, spec.file + ".MDX");
  const std::string mdxName = fileio::fileNameOf(path);
  if (!fileio::exists(path)) {
    f.add(mdxName, "the production index is missing");
    return;
  }
  auto tags = readMdx(path);
  if (!tags.ok()) {
    std::string message = tags.message();
    // Cuts the folder out of the message wherever it appears, leaving bare file names as in the
    // other lines. Each pass shortens the text, so the loop ends.
    for (size_t at; (at = message.find(folder + "/")) != std::string::npos;) message.erase(at, folder.size() + 1);
    f.add(mdxName, message);
    return;
  }
  for (const TagSpec& want : spec.tags) {
    auto tag = std::find_if(tags->begin(), tags->end(), [&](const MdxTag& t) { return upper(t.name) == upper(want.name); });
    if (tag == tags->end()) {
      f.add(mdxName, "the tag " + want.name + " is missing");
      continue;
    }
    const FileField* field = fileField(header, want.field);
    if (!field) continue;  // the layout check has said so
    if (upper(tag->field) != field->name) {
      f.add(mdxName, "the tag " + want.name + " sorts on " + tag->field + ", not on " + field->name);
      continue;
    }
    // Keys of another length could not equal the field's bytes, so going on would report a
    // difference for each record instead of this single cause.
    if (tag->keyLength != field->width) {
      f.add(mdxName, "the tag " + want.name + " has keys of " + std::to_string(tag->keyLength) + " bytes; the field " +
                         field->name + " is " + std::to_string(field->width) + " wide");
      continue;
    }
    checkTagEntries(*tag, *field, header, dbf, records, mdxName, f);
  }
}

}  // namespace

// Files left by a pack or empty that stopped half-way (rewrite.h, field_patch.h): until the
// table is next opened, its files may be a mix of old and new.
void checkInterruptedRewrite(const std::string& folder, const TableSpec& spec, const std::string& dbfPath,
                             const std::string& name, Findings& f) {
  std::vector<std::string> left;
  // The .DBT and .MDX names are tried even for tables that have no such file; a path that does not
  // exist adds nothing.
  for (const std::string& path : {rewrite::temporaryPath(dbfPath),
                                  rewrite::temporaryPath(fileio::findInFolder(folder, spec.file + ".DBT")),
                                  rewrite::temporaryPath(fileio::findInFolder(folder, spec.file + ".MDX")),
                                  rewrite::markerPath(dbfPath), field_patch::journalPath(dbfPath)})
    if (fileio::exists(path)) left.push_back(fileio::fileNameOf(path));
  if (left.empty()) return;
  std::string files;
  for (const std::string& l : left) files += (files.empty() ? "" : ", ") + l;
  f.add(name, "a pack or empty was interrupted and left " + files +
                  "; opening the table finishes or undoes it, and the lines below may be about the mix");
}

std::vector<std::string> checkTable(const std::string& folder, const TableSpec& spec) {
  Findings f;
  const std::string path = fileio::findInFolder(folder, spec.file + ".DBF");
  const std::string name = fileio::fileNameOf(path);
  if (!fileio::exists(path)) {
    f.add(name, "the table file is missing");
    return f.finish();
  }
  // Comes before the file is read, so its line stands ahead of the faults that a mix of old and
  // new files may cause, and appears even if the header then fails to parse.
  checkInterruptedRewrite(folder, spec, path, name, f);
  // Must stay alive until the function returns: `dbf` and the field views cut from it point into
  // this object.
  const std::optional<WholeFile> dbfFile = readWhole(path, f);
  if (!dbfFile) return f.finish();
  const std::string_view dbf = dbfFile->bytes();
  auto header = dbf::parseHeader(dbf, name);
  if (!header.ok()) {
    // The header's messages begin with the name already.
    const std::string& message = header.message();
    // Findings::add puts the file name in front again, so the one in the message is removed to
    // avoid "dogs.DBF: dogs.DBF: ...".
    f.add(name, message.starts_with(name + ": ") ? message.substr(name.size() + 2) : message);
    return f.finish();
  }
  checkLayout(spec, *header, name, f);
  const uint32_t records = checkRecordCount(*header, dbf, name, f);
  checkDeletionFlags(*header, dbf, records, name, f);
  checkValues(*header, dbf, records, name, f);
  checkMemos(folder, spec, *header, dbf, records, name, f);
  checkIndex(folder, spec, *header, dbf, records, f);
  return f.finish();
}

// Expects that the tables are not being edited elsewhere in the program, since opening them may
// finish or undo a rewrite. Tables without a .DBF are passed over; reporting them is left to
// checkTable.
std::vector<std::string> recoverDatabase(const std::string& folder) {
  std::vector<std::string> lines;
  for (const TableSpec& spec : allTables()) {
    if (!fileio::exists(fileio::findInFolder(folder, spec.file + ".DBF"))) continue;
    Table table(spec, folder);
    if (!table.open().ok()) continue;
    // The status is dropped on purpose, as faults in an index are described by checkIndex. It runs
    // before recovered() is read, so that a line it may add is included.
    if (!table.isReadOnly()) (void)table.verifyIndex();
    lines.insert(lines.end(), table.recovered().begin(), table.recovered().end());
  }
  return lines;
}

std::vector<std::string> checkDatabase(const std::string& folder) {
  std::error_code error;
  // The overload with an error code does not throw, so a path that cannot be examined, or that
  // names a plain file, also ends in this single line.
  if (!std::filesystem::is_directory(folder, error)) return {folder + ": the database folder does not exist"};
  std::vector<std::string> lines;
  for (const TableSpec& spec : allTables()) {
    std::vector<std::string> more = checkTable(folder, spec);
    lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return lines;
}

}  // namespace tobrin

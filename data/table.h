#pragma once
// One dBASE table (.DBF with its .DBT memos and .MDX production index) with one cursor.
//
// Cursor rules the screens rely on:
//  - first() sets bof(); next() from the last record stays there and sets eof(); prior()
//    from the first stays there and sets bof(); a move that lands on another record clears
//    both. An empty or closed table has both set and reads every field as "".
//  - recNo() is the 1-based physical position; with a tag selected the moves follow the
//    tag's key order but recNo() stays physical. Deleted (flagged) records are skipped and
//    not counted. recordCount() and recNo() are O(1).
//  - open() and close() are counted: the file stays open while any holder has it open.
//    close() always drops the unsaved edit of the one cursor.
//
// Opening: a table is opened for reading and writing where the file system and the file's
// permissions allow, else for reading only (a backup medium), and every change is then
// refused with a message that says why. An open that can have the files to itself for a
// moment (no other holder) first finishes what an interrupted write left: a pack or empty
// cut short is finished or undone, bytes an interrupted append left after the last record
// are removed, and an index that does not match the records is rebuilt. An index dated
// after the table's last change is taken as it stands (reading a large index whole would
// cost more than the rest of the open); verifyIndex() compares it key by key all the same.
// recovered() lists what was done.
//
// Strings in and out are UTF-8; the files hold Windows-1252.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/file_field.h"
#include "data/status.h"
#include "data/schema.h"

namespace tobrin {

struct MdxTag;   // data/mdx.h
struct MemoRef;  // table_internal.h

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // the field begins with the value
};

class Table {
 public:
  enum class State { Inactive, Browse, Edit, Insert };

  // A table of the kennel database: folder + spec.file + ".DBF".
  Table(const TableSpec& spec, std::string folder);
  // Any dBASE file, without a schema (tools, tests).
  explicit Table(std::string dbfPath);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& name() const { return name_; }  // object name ("Dogs") or file stem
  const std::string& path() const { return path_; }  // the .DBF path
  const TableSpec* spec() const { return spec_; }
  void setFolder(std::string folder);                // only while closed

  // --- open and close ---
  Status open();            // shared; counted
  Status openExclusive();   // fails with "... is in use by another program" when held elsewhere
  void close();             // counted; drops this cursor's unsaved edit
  void closeAll();          // closes whatever the count
  bool isOpen() const;
  int openCount() const { return openCount_; }
  bool isReadOnly() const;
  // Compares the index with every record, however current it looks, and rebuilds it when
  // they differ (adding to recovered()). Needs the table to itself for the moment.
  Status verifyIndex();
  // What the last open() recovered, a line each, led by the file's name ("dams.MDX: ...").
  const std::vector<std::string>& recovered() const;
  Status refresh();         // re-read the header (another program may have appended)

  // --- cursor ---
  void first();
  void last();
  void next();
  void prior();
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  int64_t recordCount() const;
  int64_t recNo() const;            // 0 when there is no current saved record
  bool moveToRecNo(int64_t recNo);  // false (and no move) if that record is not live
  // Place in the current read order: 0 for the first record, -1 without a current saved
  // record. moveToPosition is O(1) in any order (grids seek by row).
  int64_t position() const;
  bool moveToPosition(int64_t position);  // false (and no move) when out of range

  // Finds the first record, in the current order, whose field matches; on failure the
  // position stays where it was.
  bool locate(std::string_view field, std::string_view value, LocateOptions options = {});

  // Selects an index tag by name for the read order; "" selects physical order.
  Status selectTag(std::string_view tag);
  const std::string& selectedTag() const { return tagName_; }

  // Limits the cursor to the records whose key under index tag `tag` equals `key` (as the
  // field holds it, trailing blanks aside, case and all): while that tag is selected, the
  // moves, recordCount(), position(), moveToRecNo() and locate() see those records alone,
  // as if the table held no others; posts, deletes and packs keep it. Selects the tag and
  // leaves the cursor on the first record of the range. The range's ends are found by a
  // binary search of the key order, a few records read whatever the table's size.
  // clearRange() and the last close() end it.
  Status setRange(std::string_view tag, std::string_view key);
  void clearRange() { range_.reset(); }
  bool hasRange() const { return range_.has_value(); }

  // --- editing ---
  State state() const;
  Status edit();      // on a table without records this appends instead
  Status append();    // a new blank record; written only by post()
  Status post();      // durable when it returns
  void cancel();      // back to the saved values (an unposted new record is dropped)
  Status deleteRecord();  // flags the current record; the cursor moves to the next one

  // Many posts in a row (imports), all or nothing: between beginBatch() and endBatch(),
  // post() writes after the last record the header counts, and neither flushes to disk
  // nor rewrites the index. endBatch() flushes, then writes the header's record count
  // (the moment the new records count), then the index. A crash or a failure before that
  // leaves bytes after the last record, which the next open removes; a failed endBatch()
  // and abandonBatch() remove them at once. Closing the table abandons an unfinished batch.
  Status beginBatch();
  Status endBatch();
  void abandonBatch();

  // --- maintenance (need exclusive use of the files) ---
  // Removes flagged records and rebuilds the tags; then reclaims the memo blocks no record
  // uses any more. A memo pointer that names no memo is damage: pack refuses the table.
  Status pack();
  Status empty();  // removes every record; numbering restarts at 1

  // --- fields, by name (case-insensitive) ---
  const std::vector<FileField>& fields() const { return fields_; }
  int fieldIndex(std::string_view name) const;  // -1 if the file has no such field
  bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }

  // Text form: Text trimmed of trailing blanks; numbers as written without padding;
  // dates as YYYY-MM-DD; memos in full. "" for an empty field, a closed or empty table,
  // or a field the file does not have.
  std::string text(std::string_view field) const;
  std::string text(int fieldIndex) const;
  // As text(), but a memo that cannot be read is an error instead of "" (exports, where a
  // silently empty memo would lose data).
  Result<std::string> checkedText(int fieldIndex) const;
  // The saved text of a field of the record at `position` of the read order, read without
  // moving the cursor or touching an edit in progress ("" out of range). Grids show the
  // rows around the one being edited with it.
  std::string textAt(int64_t position, int fieldIndex) const;

  // For exports: calls fn with the bytes of every live record in record-number order,
  // reading the file in large blocks; the cursor does not move. Stops at fn's first error.
  Status forEachRecord(const std::function<Status(int64_t recNo, std::string_view record)>& fn);
  // Appends to `out` the text form (as checkedText) of field `fieldIndex` of such bytes.
  Status appendText(int fieldIndex, int64_t recNo, std::string_view record, std::string& out) const;
  // The value of number or date field `fieldIndex` in such bytes, read as number(), cents()
  // and date() read the current record's (nullopt for an empty field or no such field):
  // totals over every record without moving the cursor.
  std::optional<double> numberIn(int fieldIndex, std::string_view record) const;
  std::optional<int64_t> centsIn(int fieldIndex, std::string_view record) const;
  std::optional<Date> dateIn(int fieldIndex, std::string_view record) const;
  std::optional<double> number(std::string_view field) const;
  std::optional<int64_t> cents(std::string_view field) const;  // currency, exact
  std::optional<Date> date(std::string_view field) const;
  bool isEmpty(std::string_view field) const;

  // Writes need state() Edit or Insert. setText parses numbers ("12.50"), and dates
  // (YYYY-MM-DD); "" empties the field. A value that cannot be stored (too long, a
  // character outside Windows-1252, not a number) is refused here and again by post().
  Status setText(std::string_view field, std::string_view value);
  Status setNumber(std::string_view field, double value);
  Status setCents(std::string_view field, int64_t cents);
  Status setDate(std::string_view field, std::optional<Date> value);
  Status clear(std::string_view field) { return setText(field, {}); }

  // Header facts for tools.
  uint8_t versionByte() const;
  uint8_t languageDriver() const;

 private:
  struct Impl;
  Status requireOpen() const;
  Status requireWritable() const;
  Status openFiles();
  Status dropCutAppend();
  Status repairIndex(bool evenIfCurrent = false);
  bool indexMayBeStale(const std::string& mdxPath) const;
  const MdxTag* declaredTag(const std::vector<MdxTag>& tags, const TagSpec& want) const;
  void markIndexCurrent(const std::string& mdxPath);
  bool indexMatches(const std::string& mdxPath);
  Status markAppends();
  Status commitAppends();
  void rollbackAppends();
  void reorder(int64_t recNo);
  Status compactMemos(std::vector<MemoRef>& refs);
  Result<std::string> memoText(std::string_view record, const FileField& field, int64_t recNo) const;
  Result<std::string_view> memoBytes(std::string_view record, const FileField& field, int64_t recNo,
                                     std::string& spare) const;
  Status fieldForWrite(std::string_view field, int* index);
  Status storeRaw(int index, Result<std::string> bytes);
  Result<std::string> decodeField(std::string_view record, int index) const;
  std::string_view fieldBytes(int index, std::string_view record) const;  // "" for no such field
  void positionAt(int64_t orderIndex);
  // The part of the read order the cursor may use, [first, end): the range's records while
  // its tag is selected, otherwise the whole order.
  std::pair<int64_t, int64_t> span() const;
  Status loadAll(bool allLive = false);
  Status writeIndex();
  Status rewriteFiles(bool keepRecords);

  std::string name_;
  std::string path_;
  std::string folder_;
  const TableSpec* spec_ = nullptr;
  int openCount_ = 0;
  std::unique_ptr<Impl> impl_;
  std::vector<FileField> fields_;
  std::string tagName_;
  struct Range {
    std::string tag;  // upper case, as tagName_
    int field = -1;   // the tag's field
    std::string key;  // the field's bytes as stored: Windows-1252, padded with blanks
  };
  std::optional<Range> range_;
  bool bof_ = true;
  bool eof_ = true;
};

}  // namespace tobrin

#pragma once
// A table as CSV text (RFC 4180), for moving records in and out of the kennel database.
//
// The first row names the table's fields in file order; each further row is one record.
// Text is UTF-8. A value containing a comma, a quote, CR or LF is quoted, its quotes
// doubled; memos travel in full, their line breaks inside the quotes. Values are the
// table's text forms (Table::text): dates YYYY-MM-DD, numbers as stored ("12.50"), and an
// empty field an empty value. Rows end with CR LF; reading accepts LF alone as well.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"
#include "data/table.h"

namespace tobrin {

// Appends a value as one CSV cell, quoted if it needs quotes.
void appendCsvCell(std::string& out, std::string_view value);

// Writes the header row and every record, in record-number order, to `out`. The table must
// be open; its cursor and its selected tag are left as they were.
Status exportCsv(Table& table, std::ostream& out);

struct CsvRow {
  int line = 0;  // the line of the text the row starts on, from 1
  std::vector<std::string> cells;
};

// No record holds more than this much CSV text (two memos at the memo limit, in UTF-8): a
// longer row is refused before it fills the memory.
inline constexpr size_t kMaxCsvRowBytes = 256u << 20;

// Reads CSV text as a stream, a row at a time, so that a file of any size needs the memory
// of one row. A UTF-8 byte-order mark at the start is skipped and empty lines carry no row.
// Errors name the line: an unclosed quote, a quote inside an unquoted value, text after a
// closing quote, bytes that are not UTF-8, a NUL character, a row longer than the limit.
class CsvReader {
 public:
  explicit CsvReader(std::istream& in, size_t maxRowBytes = kMaxCsvRowBytes);
  // The next row into `row`; false at the end of the text.
  Result<bool> next(CsvRow& row);

 private:
  int peek();
  int get();
  Status rowTooLong(int line) const;

  std::istream& in_;
  size_t maxRowBytes_;
  std::string buffer_;
  size_t at_ = 0;
  bool started_ = false;
  int line_ = 1;
  size_t rowBytes_ = 0;
};

// All rows of a text at once (tests, small texts).
Result<std::vector<CsvRow>> parseCsv(std::string_view text);

// Appends one record per row after the header. The header names fields of the table
// (in any order and case; a field it leaves out stays empty in every new record).
// All or nothing: the rows are saved as one batch (Table::beginBatch), so a bad row (a
// wrong number of values, a value the table refuses, a required field left empty), a full
// disk or a crash leaves the table as it was; the message names the row's line and the
// field. The table must be open and browsing. Returns the number of records added.
Result<int64_t> importCsv(Table& table, std::istream& in);
Result<int64_t> importCsv(Table& table, std::string_view text);

}  // namespace tobrin

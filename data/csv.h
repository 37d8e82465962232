#pragma once
// A table as CSV text (RFC 4180), for moving records in and out of the kennel database.
//
// The first row names the table's fields in file order; each further row is one record.
// Text is UTF-8. A value containing a comma, a quote, CR or LF is quoted, its quotes
// doubled; memos travel in full, their line breaks inside the quotes. Values are the
// table's text forms (Table::text): dates YYYY-MM-DD, numbers as stored ("12.50"), and an
// empty field an empty value. Rows end with CR LF; reading accepts LF alone as well.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"
#include "data/table.h"

namespace tobrin {

// Writes the header row and every record, in record-number order, to `out`. The table must
// be open; its cursor ends on the first record and its selected tag is kept.
Status exportCsv(Table& table, std::ostream& out);

struct CsvRow {
  int line = 0;  // the line of the text the row starts on, from 1
  std::vector<std::string> cells;
};

// Splits CSV text into rows. A UTF-8 byte-order mark at the start is skipped and empty
// lines carry no row. Errors name the line: an unclosed quote, a quote inside an unquoted
// value, text after a closing quote, bytes that are not UTF-8, a NUL character.
Result<std::vector<CsvRow>> parseCsv(std::string_view text);

// Appends one record per row after the header. The header names fields of the table
// (in any order and case; a field it leaves out stays empty in every new record).
// Every row is checked against the table before the first is saved, so any bad row
// (a wrong number of values, a value the table refuses, a required field left empty)
// leaves the table untouched; the message names the row's line and the field.
// The table must be open and browsing. Returns the number of records added.
Result<int64_t> importCsv(Table& table, std::string_view text);

}  // namespace tobrin

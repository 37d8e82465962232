#include "data/csv.h"

#include <algorithm>

namespace tobrin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Offset of the first byte that is not part of a well-formed UTF-8 sequence, or npos.
size_t firstInvalidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) length = 2, smallest = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, smallest = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, smallest = 0x10000;
    else return i;
    if (i + length > s.size()) return i;
    uint32_t code = lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return i;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
    i += length;
  }
  return std::string_view::npos;
}

int lineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  return line;
}

Status lineError(int line, const std::string& what) { return Status::Error("line " + std::to_string(line) + ": " + what); }

Status fieldError(int line, const std::string& field, const std::string& what) {
  return Status::Error("line " + std::to_string(line) + ", field " + field + ": " + what);
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

void appendCell(std::string& out, std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += value;
    return;
  }
  out += '"';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// Maps the header row to the table's field names, in column order.
Result<std::vector<std::string>> columnFields(const Table& table, const CsvRow& header) {
  std::vector<std::string> fields;
  for (size_t c = 0; c < header.cells.size(); ++c) {
    const std::string name = trimmed(header.cells[c]);
    if (name.empty()) return lineError(header.line, "column " + std::to_string(c + 1) + " has no field name");
    const int index = table.fieldIndex(name);
    if (index < 0) return lineError(header.line, "the table " + table.name() + " has no field \"" + name + "\"");
    const std::string& field = table.fields()[static_cast<size_t>(index)].name;
    if (std::find(fields.begin(), fields.end(), field) != fields.end())
      return lineError(header.line, "the field " + field + " is named twice");
    fields.push_back(field);
  }
  return fields;
}

// Starts a new record holding the row's values; on failure the record is still pending
// and the caller cancels it.
Status fillRecord(Table& table, const std::vector<std::string>& fields, const CsvRow& row) {
  if (row.cells.size() != fields.size()) {
    const std::string values = row.cells.size() == 1 ? "1 value" : std::to_string(row.cells.size()) + " values";
    return lineError(row.line, values + " where the first line names " + std::to_string(fields.size()));
  }
  if (Status s = table.append(); !s.ok()) return s;
  for (size_t c = 0; c < fields.size(); ++c) {
    Status s = table.setText(fields[c], row.cells[c]);
    if (s.ok()) continue;
    // The table's message names its file and the field; the row's line replaces them.
    const std::string prefix = table.path() + ": field " + fields[c] + ": ";
    const std::string& message = s.message();
    return fieldError(row.line, fields[c], message.starts_with(prefix) ? message.substr(prefix.size()) : message);
  }
  if (table.spec())
    for (const FieldSpec& f : table.spec()->fields)
      if (f.required && table.hasField(f.name) && table.text(f.name).empty())
        return fieldError(row.line, f.name, "the field must have a value");
  return Status::Ok();
}

}  // namespace

Status exportCsv(Table& table, std::ostream& out) {
  if (!table.isOpen()) return Status::Error(table.path() + ": the table is not open");
  const std::string tag = table.selectedTag();
  if (Status s = table.selectTag(""); !s.ok()) return s;

  const std::vector<FileField>& fields = table.fields();
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    appendCell(line, fields[i].name);
  }
  line += "\r\n";
  out << line;
  Status unreadable = Status::Ok();
  if (table.recordCount() > 0) {
    table.first();
    for (;;) {
      line.clear();
      for (size_t i = 0; i < fields.size() && unreadable.ok(); ++i) {
        if (i > 0) line += ',';
        auto cell = table.checkedText(static_cast<int>(i));
        if (!cell.ok()) unreadable = cell.status();
        else appendCell(line, *cell);
      }
      if (!unreadable.ok()) break;
      // A lone empty value would make an empty line, which reads back as no row at all.
      if (line.empty()) line = "\"\"";
      line += "\r\n";
      out << line;
      if (!out) break;
      table.next();
      if (table.eof()) break;
    }
  }
  if (!tag.empty())
    if (Status s = table.selectTag(tag); !s.ok()) return s;
  table.first();
  if (!unreadable.ok()) return unreadable;
  if (!out) return Status::Error(table.path() + ": the CSV text could not be written");
  return Status::Ok();
}

Result<std::vector<CsvRow>> parseCsv(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (const size_t bad = firstInvalidUtf8(text); bad != std::string_view::npos)
    return lineError(lineAt(text, bad), "the text is not UTF-8 (save the file as UTF-8)");
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
    return lineError(lineAt(text, nul), "the text holds a NUL character, which CSV text never does");

  std::vector<CsvRow> rows;
  const size_t n = text.size();
  int line = 1;
  size_t i = 0;
  auto skipLineEnd = [&] {
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
    ++line;
  };
  while (i < n) {
    if (isLineEnd(text[i])) {
      skipLineEnd();
      continue;
    }
    CsvRow row{line, {}};
    for (;;) {
      std::string cell;
      if (i < n && text[i] == '"') {
        const int opened = line;
        ++i;
        for (;;) {
          if (i >= n) return lineError(opened, "a quoted value is never closed");
          const char c = text[i++];
          if (c == '"') {
            if (i < n && text[i] == '"') {
              cell += '"';
              ++i;
              continue;
            }
            break;
          }
          if (c == '\n' || (c == '\r' && (i >= n || text[i] != '\n'))) ++line;
          cell += c;
        }
        if (i < n && text[i] != ',' && !isLineEnd(text[i]))
          return lineError(line, "a closing quote must be followed by a comma or the end of the line");
      } else {
        while (i < n && text[i] != ',' && !isLineEnd(text[i])) {
          if (text[i] == '"')
            return lineError(line, "a quote inside a value that does not start with one (quote the whole value and double its quotes)");
          cell += text[i++];
        }
      }
      row.cells.push_back(std::move(cell));
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    skipLineEnd();
    rows.push_back(std::move(row));
  }
  return rows;
}

Result<int64_t> importCsv(Table& table, std::string_view text) {
  if (!table.isOpen()) return Status::Error(table.path() + ": the table is not open");
  if (table.state() != Table::State::Browse) return Status::Error(table.path() + ": the table is being edited");
  auto rows = parseCsv(text);
  if (!rows.ok()) return rows.status();
  if (rows->empty()) return Status::Error("the text is empty: its first line must name the table's fields");
  auto fields = columnFields(table, rows->front());
  if (!fields.ok()) return fields.status();

  // A dry run through the table's own checks, so that a bad row stops the import before
  // anything is written.
  for (size_t r = 1; r < rows->size(); ++r) {
    Status s = fillRecord(table, *fields, (*rows)[r]);
    table.cancel();
    if (!s.ok()) return s;
  }
  int64_t added = 0;
  table.beginBatch();
  for (size_t r = 1; r < rows->size(); ++r) {
    const CsvRow& row = (*rows)[r];
    Status s = fillRecord(table, *fields, row);
    if (s.ok()) s = table.post();
    if (!s.ok()) {
      table.cancel();
      (void)table.endBatch();
      return lineError(row.line, s.message() + " (" + std::to_string(added) + " records before it were added)");
    }
    ++added;
  }
  if (Status s = table.endBatch(); !s.ok()) return s;
  return added;
}

}  // namespace tobrin

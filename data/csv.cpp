#include "data/csv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace tobrin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kReadChunk = 64 << 10;        // CSV text is read in pieces of this size
constexpr size_t kExportFlushBytes = 1 << 20;  // and written in pieces of about this size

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

// Field bytes are read eight at a time as one little-endian word: the field's last byte is
// the word's highest.
static_assert(std::endian::native == std::endian::little);
constexpr uint64_t kEachByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t wordAt(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, 8);
  return word;
}

// Whether any byte of `word` is zero. Exact as to whether: with no zero byte nothing
// borrows, and a byte's high bit survives `& ~word` only where the subtraction wrapped it.
constexpr bool anyZeroByte(uint64_t word) { return ((word - kEachByte) & ~word & kHighBits) != 0; }

// The length of a field's bytes without trailing blanks and NULs; a blank field of any type
// reads as "". Fields are mostly blank, so they are trimmed a word at a time: with the blank
// bit (0x20) cleared, blanks and NULs are the word's zero bytes. A field's last few bytes are
// read as the word that ends with them, its lower bytes (the ones before, `before` of which
// lie in the record ahead of the field) masked off, as long as that word is in the record.
size_t trimmedLength(const char* bytes, size_t length, size_t before) {
  constexpr uint64_t kAllButBlankBit = ~(0x20 * kEachByte);
  for (; length >= 8; length -= 8)
    if (const uint64_t kept = wordAt(bytes + length - 8) & kAllButBlankBit; kept != 0)
      return length - static_cast<size_t>(std::countl_zero(kept) / 8);
  if (length > 0 && before + length >= 8) {
    const uint64_t kept = wordAt(bytes + length - 8) & kAllButBlankBit & (~uint64_t{0} << (8 * (8 - length)));
    return kept == 0 ? 0 : length - static_cast<size_t>(std::countl_zero(kept) / 8);
  }
  while (length > 0 && (static_cast<unsigned char>(bytes[length - 1]) & ~0x20) == 0) --length;
  return length;
}

// A table of bytes, read a value at a time without a branch per byte.
using ByteSet = std::array<bool, 256>;

constexpr ByteSet byteSet(std::string_view members, bool high = false) {
  ByteSet set{};
  for (int b = 0x80; high && b < 0x100; ++b) set[static_cast<size_t>(b)] = true;
  for (char c : members) set[static_cast<unsigned char>(c)] = true;
  return set;
}

bool holdsAny(const ByteSet& set, const char* bytes, size_t length) {
  bool found = false;
  for (size_t i = 0; i < length; ++i) found |= set[static_cast<unsigned char>(bytes[i])];
  return found;
}

// Whether a value holds a comma, a quote, CR or LF. A long value (a memo) is searched for
// each of the four with memchr, many bytes a step, rather than a byte at a time.
bool needsQuotes(const char* bytes, size_t length) {
  static constexpr std::string_view kQuotedChars = ",\"\r\n";
  static constexpr ByteSet kQuoted = byteSet(kQuotedChars);
  if (length < 64) return holdsAny(kQuoted, bytes, length);
  return std::any_of(kQuotedChars.begin(), kQuotedChars.end(),
                     [&](char c) { return std::memchr(bytes, c, length) != nullptr; });
}

// Text bytes that read the same in Windows-1252 and UTF-8 and need no quotes in CSV: no
// byte above 0x7F, no comma, quote, CR or LF; told a word at a time.
bool isPlain(const char* bytes, size_t length) {
  const auto special = [](uint64_t word) {
    return (word & kHighBits) != 0 || anyZeroByte(word ^ (',' * kEachByte)) || anyZeroByte(word ^ ('"' * kEachByte)) ||
           anyZeroByte(word ^ ('\r' * kEachByte)) || anyZeroByte(word ^ ('\n' * kEachByte));
  };
  size_t i = 0;
  for (; i + 8 <= length; i += 8)
    if (special(wordAt(bytes + i))) return false;
  static constexpr ByteSet kSpecial = byteSet(",\"\r\n", true);
  return !holdsAny(kSpecial, bytes + i, length - i);
}

// Quotes the value that ends `out` from `start` on, if it holds a comma, a quote, CR or LF.
// Widened in place, from the back, a stretch between quotes at a time: the value moves right
// by one for the opening quote and by one more for each quote doubled before it.
void quoteInPlace(std::string& out, size_t start) {
  if (!needsQuotes(out.data() + start, out.size() - start)) return;
  size_t quotes = 0;
  const char* end = out.data() + out.size();
  for (const char* q = out.data() + start; q < end; ++q) {
    q = static_cast<const char*>(std::memchr(q, '"', static_cast<size_t>(end - q)));
    if (!q) break;
    ++quotes;
  }
  size_t from = out.size();
  out.resize(out.size() + 2 + quotes);
  char* data = out.data();
  size_t to = out.size();
  data[--to] = '"';
  while (from > start) {
    const auto* quote = static_cast<const char*>(::memrchr(data + start, '"', from - start));
    const size_t stretch = quote ? static_cast<size_t>(quote - data) + 1 : start;
    to -= from - stretch;
    std::memmove(data + to, data + stretch, from - stretch);
    from = stretch;
    if (quote) {
      data[--to] = '"';
      data[--to] = '"';
      --from;
    }
  }
  data[--to] = '"';
}

void appendCell(std::string& out, std::string_view value) {
  const size_t start = out.size();
  out += value;
  quoteInPlace(out, start);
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

// What the screens cannot type, refused before the table sees it: a one-line box (every text
// field but a memo) holds no line break or other control character, whatever a CSV cell can.
std::string oneLineRefusal(std::string_view value) {
  for (const char c : value) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r') return "the text holds a line break; the field holds one line";
    if (code < 0x20 || code == 0x7F)
      return "the text holds a control character (code " + std::to_string(code) + "); the field holds one line of printable text";
  }
  return {};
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
    const FileField& field = table.fields()[static_cast<size_t>(table.fieldIndex(fields[c]))];
    if (field.type == 'C')
      if (const std::string why = oneLineRefusal(row.cells[c]); !why.empty()) return fieldError(row.line, fields[c], why);
    Status s = table.setText(fields[c], row.cells[c]);
    if (s.ok()) {
      const FieldSpec* spec = table.spec() ? table.spec()->field(fields[c]) : nullptr;
      if (spec && spec->count && table.number(fields[c]).value_or(0) < 0)
        return fieldError(row.line, fields[c], "\"" + trimmed(row.cells[c]) + "\" is not a count (a whole number of 0 or more)");
      continue;
    }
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

void appendCsvCell(std::string& out, std::string_view value) { appendCell(out, value); }

Status exportCsv(Table& table, std::ostream& out) {
  if (!table.isOpen()) return Status::Error(table.path() + ": the table is not open");
  const std::vector<FileField>& fields = table.fields();
  std::string buffer;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) buffer += ',';
    appendCell(buffer, fields[i].name);
  }
  buffer += "\r\n";
  // Each value goes straight into the buffer and is quoted there only when it needs it.
  const auto flush = [&] {
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
    return static_cast<bool>(out);
  };
  Status s = table.forEachRecord([&](int64_t recNo, std::string_view record) -> Status {
    const size_t rowStart = buffer.size();
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) buffer += ',';
      // Most fields are blank, and most text is plain: those bytes are copied as they are.
      const FileField& f = fields[i];
      const char* bytes = record.data() + f.offset;
      const size_t length = trimmedLength(bytes, static_cast<size_t>(f.width), static_cast<size_t>(f.offset));
      if (length == 0) continue;
      if (f.type == 'C' && isPlain(bytes, length)) {
        buffer.append(bytes, length);
        continue;
      }
      const size_t cellStart = buffer.size();
      if (Status s = table.appendText(static_cast<int>(i), recNo, record, buffer); !s.ok()) return s;
      quoteInPlace(buffer, cellStart);
    }
    // A lone empty value would make an empty line, which reads back as no row at all.
    if (buffer.size() == rowStart) buffer += "\"\"";
    buffer += "\r\n";
    if (buffer.size() >= kExportFlushBytes && !flush()) return Status::Error(table.path() + ": the CSV text could not be written");
    return Status::Ok();
  });
  if (!s.ok()) return s;
  if (!flush()) return Status::Error(table.path() + ": the CSV text could not be written");
  return Status::Ok();
}

CsvReader::CsvReader(std::istream& in, size_t maxRowBytes) : in_(in), maxRowBytes_(maxRowBytes) {}

int CsvReader::peek() {
  if (at_ == buffer_.size()) {
    buffer_.resize(kReadChunk);
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.resize(static_cast<size_t>(in_.gcount()));
    at_ = 0;
    if (buffer_.empty()) return -1;
  }
  return static_cast<unsigned char>(buffer_[at_]);
}

int CsvReader::get() {
  const int c = peek();
  if (c >= 0) {
    ++at_;
    ++rowBytes_;
  }
  return c;
}

Status CsvReader::rowTooLong(int line) const {
  const std::string limit = maxRowBytes_ >= (1u << 20) ? std::to_string(maxRowBytes_ >> 20) + " MB"
                                                       : std::to_string(maxRowBytes_) + " bytes";
  return lineError(line, "the row is longer than " + limit + ", more than any record can hold (is this a CSV file?)");
}

Result<bool> CsvReader::next(CsvRow& row) {
  if (!started_) {
    started_ = true;
    peek();
    if (std::string_view(buffer_).starts_with(kByteOrderMark)) at_ += kByteOrderMark.size();
  }
  const auto skipLineEnd = [&] {
    if (peek() == '\r') get();
    if (peek() == '\n') get();
    ++line_;
  };
  for (int c = peek(); c == '\r' || c == '\n'; c = peek()) skipLineEnd();
  if (peek() < 0) {
    if (in_.bad()) return lineError(line_, "the text cannot be read");
    return false;
  }
  row.line = line_;
  row.cells.clear();
  rowBytes_ = 0;
  const auto nul = [&] { return lineError(line_, "the text holds a NUL character, which CSV text never does"); };
  for (;;) {
    std::string cell;
    const int cellLine = line_;
    if (peek() == '"') {
      get();
      for (;;) {
        const int c = get();
        if (c < 0) return lineError(cellLine, "a quoted value is never closed");
        if (c == 0) return nul();
        if (rowBytes_ > maxRowBytes_) return rowTooLong(row.line);
        if (c == '"') {
          if (peek() != '"') break;
          get();
        } else if (c == '\n' || (c == '\r' && peek() != '\n')) {
          ++line_;
        }
        cell += static_cast<char>(c);
      }
      const int c = peek();
      if (c >= 0 && c != ',' && !isLineEnd(static_cast<char>(c)))
        return lineError(line_, "a closing quote must be followed by a comma or the end of the line");
    } else {
      for (int c = peek(); c >= 0 && c != ',' && !isLineEnd(static_cast<char>(c)); c = peek()) {
        if (c == '"')
          return lineError(line_, "a quote inside a value that does not start with one (quote the whole value and double its quotes)");
        if (c == 0) return nul();
        if (rowBytes_ > maxRowBytes_) return rowTooLong(row.line);
        cell += static_cast<char>(get());
      }
    }
    if (const size_t bad = firstInvalidUtf8(cell); bad != std::string_view::npos)
      return lineError(cellLine + lineAt(cell, bad) - 1, "the text is not UTF-8 (save the file as UTF-8)");
    row.cells.push_back(std::move(cell));
    if (peek() != ',') break;
    get();
  }
  skipLineEnd();
  return true;
}

Result<std::vector<CsvRow>> parseCsv(std::string_view text) {
  std::istringstream in{std::string(text)};
  CsvReader reader(in);
  std::vector<CsvRow> rows;
  for (;;) {
    CsvRow row;
    auto more = reader.next(row);
    if (!more.ok()) return more.status();
    if (!*more) return rows;
    rows.push_back(std::move(row));
  }
}

Result<int64_t> importCsv(Table& table, std::istream& in) {
  if (!table.isOpen()) return Status::Error(table.path() + ": the table is not open");
  if (table.state() != Table::State::Browse) return Status::Error(table.path() + ": the table is being edited");
  CsvReader reader(in);
  CsvRow header;
  auto got = reader.next(header);
  if (!got.ok()) return got.status();
  if (!*got) return Status::Error("the text is empty: its first line must name the table's fields");
  auto fields = columnFields(table, header);
  if (!fields.ok()) return fields.status();

  const int64_t before = table.recordCount();
  if (Status s = table.beginBatch(); !s.ok()) return s;
  int64_t added = 0;
  for (CsvRow row;;) {
    auto more = reader.next(row);
    Status s = more.ok() ? Status::Ok() : more.status();
    if (s.ok() && !*more) break;
    if (s.ok()) s = fillRecord(table, *fields, row);
    if (s.ok())
      if (Status posted = table.post(); !posted.ok()) s = lineError(row.line, posted.message() + " (nothing was added)");
    if (!s.ok()) {
      table.cancel();
      table.abandonBatch();
      return s;
    }
    ++added;
  }
  if (Status s = table.endBatch(); !s.ok())
    return table.recordCount() == before ? Status::Error(s.message() + " (nothing was added)") : s;
  return added;
}

Result<int64_t> importCsv(Table& table, std::string_view text) {
  std::istringstream in{std::string(text)};
  return importCsv(table, in);
}

}  // namespace tobrin

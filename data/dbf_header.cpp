/*
 * Translates between the bytes of a .DBF table and the values the program works with, in both
 * directions. One half reads and checks the header, builds a header from a table's specification
 * and writes it back as bytes; the field list it yields gives each field's type, width and offset.
 * The other half uses that type and width to turn raw field bytes into text, numbers, cents or
 * dates, and to encode values as exactly as many bytes as the field is wide. Unreadable field
 * bytes decode to no value, while a value that cannot be stored is refused with a message. Nothing
 * is kept between calls.
 */
#include "data/dbf_header.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

#include "data/codepage.h"
#include "data/little_endian.h"

namespace tobrin::dbf {
namespace {

// Strips blanks and NULs from both ends, since either may pad a field. The result is a view into
// the caller's bytes and lives no longer than they do.
std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  return s.substr(b, e - b);
}

// Blank, '*'-filled (a number that overflowed its width) and '0'-filled fields, as other
// tools leave them, count as empty. A single "0" is a zero, not a filled field.
bool countsAsEmpty(std::string_view raw) {
  const std::string_view t = trim(raw);
  if (t.empty()) return true;
  auto filledWith = [&](char fill) {
    return std::all_of(raw.begin(), raw.end(), [fill](char c) { return c == fill; });
  };
  // The fill test runs on the untrimmed field, so "000000" is empty while "     0" is a zero: its
  // leading blanks break the fill.
  return filledWith('*') || (raw.size() > 1 && filledWith('0'));
}

bool isValidVersion(uint8_t v) {
  return v == kVersionPlain || v == kVersionDbase3Memo || v == kVersionDbase4Memo;
}

// The caller must have checked that s fits: a longer s would make the unsigned subtraction wrap
// round to a huge count.
std::string padLeft(std::string_view s, int width) {
  return std::string(static_cast<size_t>(width) - s.size(), ' ') + std::string(s);
}

}  // namespace

// Needs the file's bytes from offset 0 through at least the whole header. Lengths are checked
// before the bytes they cover are read, so a damaged file ends in an error naming the path and not
// in a read past the buffer.
Result<Header> parseHeader(std::string_view b, const std::string& path) {
  if (b.size() < kFileHeaderSize)
    return Status::Error(path + ": the file is too short to be a dBASE table (" +
                         std::to_string(b.size()) + " bytes)");
  Header h;
  h.version = static_cast<uint8_t>(b[0]);
  if (!isValidVersion(h.version)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", h.version);
    return Status::Error(path + ": not a dBASE III or IV table (version byte " + hex + ")");
  }
  h.recordCount = le32(b, kOffsetRecordCount);
  h.headerLength = le16(b, kOffsetHeaderLength);
  h.recordLength = le16(b, kOffsetRecordLength);
  h.hasMdx = b[kOffsetMdxFlag] != 0;
  h.languageDriver = static_cast<uint8_t>(b[kOffsetLanguageDriver]);
  // 33 bytes is the fixed part plus the terminator. A header of exactly that size passes here and
  // is refused at the end for having no fields.
  if (h.headerLength < kFileHeaderSize + 1)
    return Status::Error(path + ": the header length " + std::to_string(h.headerLength) + " is too small");
  // The descriptor loop is bounded by headerLength alone, so the buffer must be known to reach
  // that far.
  if (b.size() < h.headerLength)
    return Status::Error(path + ": the header is cut short (" + std::to_string(b.size()) + " of " +
                         std::to_string(h.headerLength) + " bytes)");
  if (h.recordLength < 1) return Status::Error(path + ": the record length is zero");

  // Field offsets count from the start of the record, whose byte 0 is the deletion flag.
  int offset = 1;
  // Two fields give a header of 97 bytes: descriptors at 32 and 64, terminator at 96. Bytes after
  // the terminator are ignored, and a header filled up by descriptors without a terminator is
  // accepted too.
  for (size_t at = kFileHeaderSize; at + 1 <= h.headerLength; at += kDescriptorSize) {
    if (static_cast<uint8_t>(b[at]) == kHeaderTerminator) break;
    if (at + kDescriptorSize > h.headerLength)
      return Status::Error(path + ": the field descriptors run past the header");
    if (h.fields.size() == kMaxFields)
      return Status::Error(path + ": more than 255 field descriptors");
    std::string_view rawName = b.substr(at, kFieldNameSize);
    FileField f;
    // A name that uses all 11 bytes has no NUL; find then returns npos and min keeps the whole
    // name.
    f.name = std::string(rawName.substr(0, std::min(rawName.find('\0'), rawName.size())));
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    std::transform(f.name.begin(), f.name.end(), f.name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(b[at + kDescOffsetType])));
    f.width = static_cast<uint8_t>(b[at + kDescOffsetWidth]);
    f.decimals = static_cast<uint8_t>(b[at + kDescOffsetDecimals]);
    const std::string which = path + ": field " + std::to_string(h.fields.size() + 1);
    if (f.name.empty()) return Status::Error(which + " has no name");
    if (f.width == 0) return Status::Error(which + " (" + f.name + ") has width 0");
    f.offset = offset;
    offset += f.width;
    // offset is now the end of this field, so it may equal the record length for the last one.
    // With a record length of 19, widths 10 and 8 end at 11 and 19 and pass. Records longer than
    // their fields are accepted.
    if (offset > h.recordLength)
      return Status::Error(which + " (" + f.name + ") lies beyond the record length " +
                           std::to_string(h.recordLength));
    h.fields.push_back(f);
    // Kept in step with fields: entry i of indexFlags belongs to field i.
    h.indexFlags.push_back(b[at + kDescOffsetIndexFlag] != 0);
  }
  if (h.fields.empty()) return Status::Error(path + ": the table declares no fields");
  return h;
}

// headerLength must leave room for the descriptors and the terminator, as headerFor computes it,
// because the writes below rely on it. Bytes not set here stay zero, and the update date is
// today's local date, not one taken from h.
std::string serializeHeader(const Header& h) {
  std::string b(h.headerLength, '\0');
  b[0] = static_cast<char>(h.version);
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  b[1] = static_cast<char>(tm.tm_year % 256);  // years since 1900 (126 for 2026)
  b[2] = static_cast<char>(tm.tm_mon + 1);
  b[3] = static_cast<char>(tm.tm_mday);
  putLe32(b, kOffsetRecordCount, h.recordCount);
  putLe16(b, kOffsetHeaderLength, h.headerLength);
  putLe16(b, kOffsetRecordLength, h.recordLength);
  b[kOffsetMdxFlag] = h.hasMdx ? 1 : 0;
  b[kOffsetLanguageDriver] = static_cast<char>(h.languageDriver);
  size_t at = kFileHeaderSize;
  for (size_t i = 0; i < h.fields.size(); ++i, at += kDescriptorSize) {
    const FileField& f = h.fields[i];
    // At most 10 characters are copied, so the eleventh byte stays NUL and ends the name.
    std::copy_n(f.name.begin(), std::min(f.name.size(), kFieldNameSize - 1), b.begin() + at);
    b[at + kDescOffsetType] = f.type;
    b[at + kDescOffsetWidth] = static_cast<char>(f.width);
    b[at + kDescOffsetDecimals] = static_cast<char>(f.decimals);
    b[at + kDescOffsetIndexFlag] = (i < h.indexFlags.size() && h.indexFlags[i]) ? 1 : 0;
  }
  b[at] = static_cast<char>(kHeaderTerminator);
  return b;
}

// Chooses how a schema type is stored. The offset is left to headerFor, which knows the fields
// that come before.
FileField fileFieldFor(const FieldSpec& s) {
  FileField f;
  f.name = s.name;
  switch (s.type) {
    case FieldType::Text: f.type = 'C'; f.width = s.width; break;
    case FieldType::SmallInt: f.type = 'N'; f.width = kSmallIntWidth; break;
    case FieldType::Float: f.type = 'F'; f.width = kFloatWidth; f.decimals = kFloatDecimals; break;
    case FieldType::Currency: f.type = 'N'; f.width = kCurrencyWidth; f.decimals = kCurrencyDecimals; break;
    case FieldType::Date: f.type = 'D'; f.width = kDateWidth; break;
    case FieldType::Memo: f.type = 'M'; f.width = kMemoWidth; break;
  }
  return f;
}

// Numeric schema types accept both N and F, so a table that stores a number under the other letter
// still matches. Width and decimals are not compared.
bool typeFits(FieldType t, char fileType) {
  switch (t) {
    case FieldType::Text: return fileType == 'C';
    case FieldType::SmallInt:
    case FieldType::Float:
    case FieldType::Currency: return fileType == 'N' || fileType == 'F';
    case FieldType::Date: return fileType == 'D';
    case FieldType::Memo: return fileType == 'M';
  }
  return false;
}

// Lays the fields out one after another behind the deletion flag. Widths 10 and 8 get offsets 1
// and 11, a record length of 19 and a header length of 32 + 64 + 1 = 97. The record count is not
// set here.
Header headerFor(const TableSpec& spec) {
  Header h;
  h.version = spec.hasMemo() ? kVersionDbase4Memo : kVersionPlain;
  h.languageDriver = kLanguageDriverCp1252;
  h.hasMdx = !spec.tags.empty();
  int offset = 1;
  for (const FieldSpec& s : spec.fields) {
    FileField f = fileFieldFor(s);
    f.offset = offset;
    offset += f.width;
    h.fields.push_back(f);
    h.indexFlags.push_back(std::any_of(spec.tags.begin(), spec.tags.end(),
                                       [&](const TagSpec& t) { return t.field == s.name; }));
  }
  h.recordLength = static_cast<uint16_t>(offset);
  h.headerLength = static_cast<uint16_t>(kFileHeaderSize + kDescriptorSize * h.fields.size() + 1);
  return h;
}

// No value means either an empty field or text that is not a number; callers that must tell them
// apart test for blanks first.
std::optional<double> numberOf(std::string_view raw) {
  if (countsAsEmpty(raw)) return std::nullopt;
  std::string_view t = trim(raw);
  // from_chars takes a leading minus but not a plus.
  if (t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be used up, so "12abc" is refused and not read as 12.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// Works on the digits without going through a double, so amounts stay exact. "-12.345" gives units
// 12, cents 34 and a third decimal of 5 that rounds up: 1235, then the sign, -1235. Rounding is on
// the magnitude, so halves move away from zero.
std::optional<int64_t> centsOf(std::string_view raw) {
  if (countsAsEmpty(raw)) return std::nullopt;
  std::string_view t = trim(raw);
  bool negative = false;
  if (t.front() == '-' || t.front() == '+') {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  const size_t dot = t.find('.');
  std::string_view whole = t.substr(0, dot);
  std::string_view frac = dot == std::string_view::npos ? std::string_view{} : t.substr(dot + 1);
  if (whole.empty() && frac.empty()) return std::nullopt;
  int64_t units = 0;
  for (char c : whole) {
    // Checked before the multiplication, this keeps units to about 9e16, so that units * 100 still
    // fits in 64 bits.
    if (c < '0' || c > '9' || units > 90'000'000'000'000'000 / 10) return std::nullopt;
    units = units * 10 + (c - '0');
  }
  int64_t cents = 0;
  int digits = 0;
  bool roundUp = false;
  for (char c : frac) {
    if (c < '0' || c > '9') return std::nullopt;
    if (digits < 2) cents = cents * 10 + (c - '0');
    else if (digits == 2) roundUp = c >= '5';
    ++digits;
  }
  // Fills up short fractions: "12.5" has cents 5 after the loop and 50 here.
  while (digits < 2) { cents *= 10; ++digits; }
  int64_t total = units * 100 + cents + (roundUp ? 1 : 0);
  return negative ? -total : total;
}

// Four-digit years only: a .DBF date holds YYYYMMDD, so years 1 to 9999.
std::optional<Date> parseIsoDate(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  // This must come before from_chars, which would take a minus sign and could read a month as
  // "-1".
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  int y = 0, m = 0, d = 0;
  if (std::from_chars(t.data(), t.data() + 4, y).ptr != t.data() + 4 ||
      std::from_chars(t.data() + 5, t.data() + 7, m).ptr != t.data() + 7 ||
      std::from_chars(t.data() + 8, t.data() + 10, d).ptr != t.data() + 10)
    return std::nullopt;
  Date date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
            std::chrono::day(static_cast<unsigned>(d))};
  // ok() refuses days such as 2025-02-30 but allows year 0, hence the second test.
  if (!date.ok() || y < 1) return std::nullopt;
  return date;
}

// Goes through parseIsoDate so that stored dates meet the same calendar rules as typed ones;
// 20250230 yields no date.
std::optional<Date> dateOf(std::string_view raw) {
  if (countsAsEmpty(raw)) return std::nullopt;
  std::string_view t = trim(raw);
  if (t.size() != 8) return std::nullopt;
  for (char c : t)
    if (c < '0' || c > '9') return std::nullopt;
  std::string iso = std::string(t.substr(0, 4)) + "-" + std::string(t.substr(4, 2)) + "-" +
                    std::string(t.substr(6, 2));
  return parseIsoDate(iso);
}

std::string isoDate(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

// Text fields are mostly blanks: they are trimmed, and tested for ASCII, a word at a time.
void appendText(const FileField& f, std::string_view raw, std::string& out) {
  if (f.type != 'C') {
    out += textOf(f, raw);
    return;
  }
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  const char* p = raw.data();
  size_t e = raw.size();
  // Drops eight blanks at a time from the end, and the byte loop finishes. For "Rex" in a field of
  // 30, e goes 30, 22, 14, 6, then 3. memcpy allows reading at any alignment.
  for (uint64_t word; e >= 8; e -= 8) {
    std::memcpy(&word, p + e - 8, 8);
    if (word != kBlanks) break;
  }
  while (e > 0 && (p[e - 1] == ' ' || p[e - 1] == '\0')) --e;
  uint64_t high = 0;
  size_t i = 0;
  for (uint64_t word; i + 8 <= e; i += 8) {
    std::memcpy(&word, p + i, 8);
    high |= word & kHighBits;
  }
  for (; i < e; ++i) high |= static_cast<uint8_t>(p[i]) & 0x80u;
  // Without a high bit the text is ASCII, which is the same in Windows-1252 and UTF-8, so it can
  // be copied unconverted.
  if (high == 0) out.append(p, e);
  else out += cp1252::toUtf8(std::string_view(p, e));
}

std::string textOf(const FileField& f, std::string_view raw) {
  switch (f.type) {
    case 'C': {
      std::string out;
      appendText(f, raw, out);
      return out;
    }
    case 'D': {
      auto d = dateOf(raw);
      return d ? isoDate(*d) : std::string();
    }
    case 'N':
    case 'F': {
      // Numbers keep their stored digits and are not parsed, so "12.50" does not become 12.5.
      return countsAsEmpty(raw) ? std::string() : std::string(trim(raw));
    }
    default:
      return cp1252::toUtf8(trim(raw));
  }
}

Result<std::string> encodeCents(const FileField& f, int64_t cents) {
  const bool negative = cents < 0;
  // Negating the lowest int64_t directly would overflow; adding 1 first avoids that. For -1250
  // this is 1249 + 1 = 1250, written as "-12.50".
  const uint64_t magnitude = negative ? static_cast<uint64_t>(-(cents + 1)) + 1 : static_cast<uint64_t>(cents);
  std::string s = std::to_string(magnitude / 100);
  if (f.decimals > 0) {
    char frac[4];
    std::snprintf(frac, sizeof frac, "%02u", static_cast<unsigned>(magnitude % 100));
    s += '.';
    s += frac;
    s.append(static_cast<size_t>(std::max(0, f.decimals - 2)), '0');
  }
  if (negative) s.insert(s.begin(), '-');
  if (static_cast<int>(s.size()) > f.width)
    return Status::Error("the amount " + s + " is too large for " + std::to_string(f.width) + " characters");
  return padLeft(s, f.width);
}

// Magnitudes at or above this are kept away from conversions to a 64-bit integer, which
// are undefined past 2^63. A double this large is a whole number, written without decimals.
constexpr double kLargestConverted = 1e18;

// Three ways by field: N with two decimals goes through cents, N with none is rounded to a whole
// number, and the rest is written as a decimal fraction. A value too wide for the field is an
// error and is never cut off.
Result<std::string> encodeNumber(const FileField& f, double v) {
  // from_chars reads "inf" and "nan" as numbers, so typed text can bring them this far.
  if (!std::isfinite(v)) return Status::Error("the value is not a finite number");
  if (f.type == 'N' && f.decimals == kCurrencyDecimals) {
    if (std::fabs(v) * 100.0 >= kLargestConverted) return Status::Error("the amount is too large");
    return encodeCents(f, static_cast<int64_t>(std::llround(v * 100.0)));
  }
  // Fixed notation can be long: the largest double has 309 digits, and the smallest need over 320
  // decimals.
  char buf[400];
  std::to_chars_result r;
  if (f.decimals == 0 && f.type == 'N') {
    const double rounded = std::round(v);
    if (std::fabs(rounded) >= kLargestConverted) return Status::Error("the value is too large");
    r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(rounded));
  } else {
    // The shortest text that reads back as the same double, without an exponent; when
    // that is too wide, as many decimals as the field has room for.
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    // Must stay ahead of the next step, whose cast to long long is only defined for smaller
    // magnitudes.
    if (r.ec == std::errc() && r.ptr - buf > f.width && std::fabs(v) >= kLargestConverted) {
      r = std::to_chars(buf, buf + sizeof buf, v);  // the message names it as 1e+20, not in 21 digits
      return Status::Error("the number " + std::string(buf, r.ptr) + " does not fit in " + std::to_string(f.width) +
                           " characters");
    }
    if (r.ec == std::errc() && r.ptr - buf > f.width) {
      const int intDigits = static_cast<int>(std::to_string(static_cast<long long>(std::fabs(v))).size()) + (v < 0);
      // The 1 is for the decimal point. In a field of 20, a value with three integer digits leaves
      // 16 decimals, and a minus sign takes one more.
      const int room = f.width - intDigits - 1;
      if (room >= 0) r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, room);
    }
  }
  if (r.ec != std::errc() || r.ptr - buf > f.width)
    return Status::Error("the number " + std::string(buf, r.ptr) + " does not fit in " +
                         std::to_string(f.width) + " characters");
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  if (f.type == 'N' && f.decimals == 0) {
    const long long iv = std::stoll(std::string(s));
    // Six characters would also hold 999999, so the 16-bit range needs its own test.
    if (f.width == kSmallIntWidth && (iv < -32768 || iv > 32767))
      return Status::Error("the whole number " + std::string(s) + " is outside -32768 to 32767");
  }
  return padLeft(s, f.width);
}

Result<std::string> encodeText(const FileField& f, std::string_view utf8) {
  std::string bad;
  auto bytes = cp1252::fromUtf8(utf8, &bad);
  if (!bytes) {
    if (bad == "invalid UTF-8") return Status::Error("the text is not valid UTF-8");
    return Status::Error("the character \"" + bad + "\" cannot be stored (the table holds Windows-1252 text)");
  }
  // Measured after conversion, when each character is one byte; the UTF-8 length would count
  // accented letters more than once.
  if (static_cast<int>(bytes->size()) > f.width)
    return Status::Error("the text is " + std::to_string(bytes->size()) + " characters long; the field holds " +
                         std::to_string(f.width));
  bytes->resize(static_cast<size_t>(f.width), ' ');
  return *bytes;
}

Result<std::string> encodeFromText(const FileField& f, std::string_view utf8) {
  const std::string_view t = trim(utf8);
  // Blank input clears the field. Text fields skip this, as encodeText pads them with blanks
  // anyway.
  if (t.empty() && f.type != 'C') return std::string(static_cast<size_t>(f.width), ' ');
  switch (f.type) {
    case 'N':
    case 'F': {
      if (f.type == 'N' && f.decimals == kCurrencyDecimals) {
        auto c = centsOf(t);
        if (!c) return Status::Error("\"" + std::string(t) + "\" is not an amount");
        return encodeCents(f, *c);
      }
      auto v = numberOf(t);
      if (!v) return Status::Error("\"" + std::string(t) + "\" is not a number");
      // Typed fractions are refused here because encodeNumber would silently round 2.6 to 3.
      if (f.type == 'N' && f.decimals == 0 && *v != std::floor(*v))
        return Status::Error("\"" + std::string(t) + "\" is not a whole number");
      return encodeNumber(f, *v);
    }
    case 'D': {
      auto d = parseIsoDate(t);
      if (!d) return Status::Error("\"" + std::string(t) + "\" is not a date (YYYY-MM-DD)");
      std::string iso = isoDate(*d);
      // Drops the dashes: 2026-03-07 is stored as 20260307.
      return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2);
    }
    default:
      // Takes the untrimmed input, so leading blanks in a text are stored.
      return encodeText(f, utf8);
  }
}

}  // namespace tobrin::dbf

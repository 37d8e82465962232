/*
 * Converts text between Windows-1252 bytes and UTF-8, and lower-cases single Windows-1252 bytes.
 * appendUtf8 goes through decodeByte and appendCodePoint and accepts any byte; fromUtf8 goes back
 * through nextCodePoint and encodeChar and returns nothing if one character has no byte. Both
 * directions use kHigh, so a byte converted to UTF-8 and back is unchanged.
 */
#include "data/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tobrin::cp1252 {
namespace {

// Unicode code points of bytes 0x80..0x9F; the rest of Windows-1252 equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80 gives U+20AC from the table; 0xE9 is outside it and gives U+00E9.
char32_t decodeByte(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b; }

// Three bytes are enough, as the largest value decodeByte returns is U+2122. U+20AC becomes E2 82
// AC.
void appendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// U+0080 to U+009F are not passed straight through: only those listed in kHigh have a byte, so
// U+0081 is found and U+0080 is not.
std::optional<unsigned char> encodeChar(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (unsigned i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

// Decodes one UTF-8 sequence at s[i]; returns false on malformed input.
bool nextCodePoint(std::string_view s, size_t& i, char32_t& c, size_t& len) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) { c = b0; len = 1; }
  else if ((b0 & 0xE0) == 0xC0) { c = b0 & 0x1F; len = 2; }
  else if ((b0 & 0xF0) == 0xE0) { c = b0 & 0x0F; len = 3; }
  else if ((b0 & 0xF8) == 0xF0) { c = b0 & 0x07; len = 4; }
  else return false;
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + len > s.size()) return false;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  // Moved only on success; after a failure i still marks the start of the sequence.
  i += len;
  return true;
}

constexpr std::array<unsigned char, 256> makeLowerTable() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int i = 'A'; i <= 'Z'; ++i) t[i] = static_cast<unsigned char>(i + 32);
  // Stops before 0xDF, which has no capital partner here and stays as it is.
  for (int i = 0xC0; i <= 0xDE; ++i)
    if (i != 0xD7) t[i] = static_cast<unsigned char>(i + 32);  // 0xD7 is the multiplication sign
  t[0x8A] = 0x9A;  // Š š
  t[0x8C] = 0x9C;  // Œ œ
  t[0x8E] = 0x9E;  // Ž ž
  t[0x9F] = 0xFF;  // Ÿ ÿ
  return t;
}
constexpr auto kLower = makeLowerTable();

}  // namespace

std::string toUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  appendUtf8(out, bytes);
  return out;
}

void appendUtf8(std::string& out, std::string_view bytes) {
  // Most text is plain ASCII, which is the same in both; told eight bytes at a time.
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  // Gathers the bits of all bytes; a top bit left in any byte position means that some byte is not
  // ASCII.
  uint64_t high = 0;
  size_t i = 0;
  for (uint64_t word; i + 8 <= bytes.size(); i += 8) {
    // memcpy because the text need not be aligned for a 64-bit read.
    std::memcpy(&word, bytes.data() + i, 8);
    high |= word;
  }
  for (; i < bytes.size(); ++i) high |= static_cast<unsigned char>(bytes[i]);
  if ((high & kHighBits) == 0) {
    out += bytes;
    return;
  }
  for (unsigned char b : bytes) {
    if (b < 0x80) out += static_cast<char>(b);
    else appendCodePoint(out, decodeByte(b));
  }
}

std::optional<std::string> fromUtf8(std::string_view utf8, std::string* bad) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) { out += static_cast<char>(b); ++i; continue; }
    // nextCodePoint moves i past the character, so its start is kept for reporting it through bad.
    const size_t start = i;
    char32_t c = 0;
    size_t len = 0;
    if (!nextCodePoint(utf8, i, c, len)) {
      if (bad) *bad = "invalid UTF-8";
      return std::nullopt;
    }
    auto e = encodeChar(c);
    if (!e) {
      if (bad) *bad = std::string(utf8.substr(start, len));
      return std::nullopt;
    }
    out += static_cast<char>(*e);
  }
  return out;
}

unsigned char lower(unsigned char byte) { return kLower[byte]; }

}  // namespace tobrin::cp1252

#pragma once
// The memo file (.DBT) layout, shared by the reader/writer (memo_file.cpp) and the
// database check (check.cpp). memo_file.h describes the file as a whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tobrin::memo {

// Block 0, the header.
inline constexpr size_t kOffsetNextFree = 0;   // LE32: the first block not yet used
inline constexpr size_t kOffsetStem = 8;       // the table's name, 8 bytes, NUL-padded
inline constexpr size_t kStemSize = 8;
inline constexpr size_t kOffsetVersion = 16;   // 0 for dBASE IV; 3 marks a dBASE III file
inline constexpr uint8_t kDbase3Version = 3;
inline constexpr size_t kOffsetBlockSize = 20; // LE16, dBASE IV only
inline constexpr size_t kHeaderFieldsSize = 24;  // the header bytes that carry meaning

inline constexpr uint32_t kDefaultBlockSize = 512;  // dBASE III always, dBASE IV usually
// Smaller stated block sizes are taken as damage: no dBASE tool writes them.
inline constexpr uint32_t kSmallestBlockSize = 64;

// A dBASE IV memo starts with this signature and its LE32 length, both counted in the length.
inline constexpr std::string_view kDbase4Signature("\xFF\xFF\x08\x00", 4);
inline constexpr size_t kDbase4MemoHeader = 8;
// A dBASE III memo ends with this.
inline constexpr std::string_view kDbase3Terminator("\x1A\x1A", 2);

// The longest memo text the store writes or reads, in bytes of the file (Windows-1252). One
// limit for both, so that nothing is saved that could not be read back; a longer length in
// a memo header is taken as damage rather than read into memory.
inline constexpr uint64_t kMaxMemoBytes = 64u << 20;

// The block number a memo field of the .DBF holds, right-aligned digits: 0 when the field
// is blank (no memo); nullopt when it holds anything but digits, or a number beyond 32 bits
// (the memo header counts blocks in 32 bits, so no memo can lie there).
inline std::optional<uint32_t> parsePointer(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\0')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) field.remove_suffix(1);
  uint64_t block = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    block = block * 10 + static_cast<uint64_t>(c - '0');
    if (block > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(block);
}

// The field bytes for a block number (0: no memo), `width` wide.
inline std::string pointerField(size_t width, uint32_t block) {
  std::string field(width, ' ');
  if (block == 0) return field;
  const std::string digits = std::to_string(block);
  field.replace(width - digits.size(), digits.size(), digits);
  return field;
}

}  // namespace tobrin::memo

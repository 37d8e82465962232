#pragma once
// The memo file (.DBT) layout, shared by the reader/writer (memo_file.cpp) and the
// database check (check.cpp). memo_file.h describes the file as a whole.

#include <cstddef>
#include <cstdint>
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

}  // namespace tobrin::memo

#pragma once
// The dBASE IV table file (.DBF) as Tobrin reads and writes it.
//
//   offset  size  meaning
//   0       1     version: 0x03 no memo, 0x83 dBASE III memo, 0x8B dBASE IV memo
//   1       3     date of last update: year - 1900, month, day
//   4       4     record count, little-endian (records flagged deleted included)
//   8       2     header length: 32 + 32 * fields + 1 (terminator), little-endian
//   10      2     record length: 1 (deletion flag) + sum of field widths
//   12..27        reserved, transaction and encryption flags: written as zeros
//   28      1     1 when a production index (.MDX of the same name) exists
//   29      1     language driver; 0x03 = Windows ANSI, code page 1252
//   30      2     reserved
//   32      32n   field descriptors (below), then 0x0D
//   header length   records: a flag byte (' ' live, '*' deleted) then the fields
//   after the last record   0x1A, the end-of-file marker
//
// Field descriptor: name (11 bytes, NUL-padded), type (1), reserved (4), width (1),
// decimals (1), reserved (2), work area (1), reserved (10), production-index flag (1).

#include <cstddef>
#include <cstdint>

namespace tobrin::dbf {

inline constexpr uint8_t kVersionPlain = 0x03;
inline constexpr uint8_t kVersionDbase3Memo = 0x83;
inline constexpr uint8_t kVersionDbase4Memo = 0x8B;

inline constexpr size_t kFileHeaderSize = 32;
inline constexpr size_t kDescriptorSize = 32;
inline constexpr size_t kMaxFields = 255;     // what one header byte of dBASE tools allows
inline constexpr size_t kFieldNameSize = 11;  // 10 characters and a NUL

inline constexpr size_t kOffsetRecordCount = 4;
inline constexpr size_t kOffsetHeaderLength = 8;
inline constexpr size_t kOffsetRecordLength = 10;
inline constexpr size_t kOffsetMdxFlag = 28;
inline constexpr size_t kOffsetLanguageDriver = 29;

inline constexpr size_t kDescOffsetType = 11;
inline constexpr size_t kDescOffsetWidth = 16;
inline constexpr size_t kDescOffsetDecimals = 17;
inline constexpr size_t kDescOffsetIndexFlag = 31;

inline constexpr uint8_t kHeaderTerminator = 0x0D;
inline constexpr uint8_t kEndOfFile = 0x1A;
inline constexpr char kLiveFlag = ' ';
inline constexpr char kDeletedFlag = '*';

inline constexpr uint8_t kLanguageDriverCp1252 = 0x03;

// The number fields behind the schema's types. Widths are ours to choose:
// smallint  N(6,0)   -32768..32767 with its sign;
// currency  N(14,2)  exact cents up to 99,999,999,999.99;
// float     F(20,8)  written in the shortest form that reads back to the same double;
// date      D(8)     YYYYMMDD; memo M(10), the first memo block number in digits.
inline constexpr int kSmallIntWidth = 6;
inline constexpr int kCurrencyWidth = 14;
inline constexpr int kCurrencyDecimals = 2;
inline constexpr int kFloatWidth = 20;
inline constexpr int kFloatDecimals = 8;
inline constexpr int kDateWidth = 8;
inline constexpr int kMemoWidth = 10;

}  // namespace tobrin::dbf

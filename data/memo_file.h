#pragma once
// The memo file (.DBT) beside a table with memo fields.
//
// The file is a run of fixed-size blocks. Block 0 is the header:
//   0   4  next free block number, little-endian
//   4   4  reserved (0)
//   8   8  the table's file name without extension, NUL-padded
//   16  1  0 for dBASE IV (3 marks dBASE III)
//   20  2  block size in bytes, little-endian (dBASE IV; dBASE III blocks are 512)
// A memo field in the .DBF holds the number of the memo's first block (in digits).
// dBASE IV memo: FF FF 08 00, then the length of memo + these 8 bytes (LE32), then the text.
// dBASE III memo: the text, ended by 1A 1A.
// Tobrin never rewrites a memo in place: a changed memo goes to fresh blocks at the end and
// the record's pointer moves, so a crash leaves either the old or the new memo; pack
// compacts the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/file_io.h"
#include "data/memo_format.h"
#include "data/status.h"

namespace tobrin {

class MemoFile {
 public:
  // Opens an existing memo file; dbase4 says which memo layout the table's version uses.
  static Result<MemoFile> open(const std::string& path, bool dbase4, bool writable);
  // Creates an empty memo file (header block only).
  static Result<MemoFile> create(const std::string& path, std::string_view tableStem, bool dbase4);

  // The memo's bytes (Windows-1252) starting at `block`; an error if the pointer or the
  // length runs past the end of the file.
  Result<std::string> read(uint32_t block) const;
  // Appends a memo and returns its first block number.
  Result<uint32_t> append(std::string_view bytes);
  Status sync() { return file_.sync(); }
  const std::string& path() const { return file_.path(); }
  uint32_t blockSize() const { return blockSize_; }

 private:
  fileio::File file_;
  bool dbase4_ = true;
  uint32_t blockSize_ = memo::kDefaultBlockSize;
  uint32_t nextFree_ = 1;
};

}  // namespace tobrin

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
// the record's pointer moves, so a crash leaves either the old or the new memo. Pack keeps
// every memo where it is; it then compacts the file in its own steps (Table::pack), moving
// memos only into blocks no record points at.
//
// Perl's XBase module reads a dBASE IV memo whose header and text fill exactly one block as
// undefined when that block ends the file; such a memo gets one more (empty) block.

#include <cstdint>
#include <optional>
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
  // length runs past the end of the file, or the length is more than a memo may hold.
  // They are read through a mapping of the file, with no system call per memo; where the
  // system cannot map the file they are read into `spare`. The view holds until the next
  // change to the memo file.
  Result<std::string_view> view(uint32_t block, std::string& spare) const;
  // Appends a memo and returns its first block number. A memo longer than kMaxMemoBytes
  // is refused.
  Result<uint32_t> append(std::string_view bytes);
  Status sync() { return file_.sync(); }
  const std::string& path() const { return file_.path(); }
  uint32_t blockSize() const { return blockSize_; }

  // A memo's bytes as they lie in the file: its header or terminator, then padding to
  // whole blocks.
  std::string encode(std::string_view bytes) const;
  // How many blocks encode() makes of `length` bytes.
  uint32_t blocksFor(size_t length) const;
  // The first block after every block in use: where the next memo goes.
  uint32_t end() const { return nextFree_; }
  // Writes whole blocks at `block` (extending the file as needed) and reads them back.
  Status writeBlocks(uint32_t block, std::string_view bytes);
  Result<std::string> readBlocks(uint32_t block, uint32_t count) const;
  // Cuts the file after `blocks` blocks and says so in the header.
  Status setEnd(uint32_t blocks);

  // The file as it is now, and a return to that state: appends made since are removed.
  struct Mark {
    uint32_t nextFree = 1;
    uint64_t size = 0;
    std::string header;  // the header's next-free bytes as they were
  };
  Result<Mark> mark() const;
  Status rollback(const Mark& mark);

 private:
  fileio::File file_;
  bool dbase4_ = true;
  uint32_t blockSize_ = memo::kDefaultBlockSize;
  uint32_t nextFree_ = 1;

  // The file through a read-only mapping, made at the first read and kept while the file is
  // open: made anew when a read lies past it (the file has grown since: appends of ours or
  // of another program), and dropped whenever this object cuts the file short. Another
  // program cutting the file short while it is mapped would fault the reads, as it would
  // the table's own mapping.
  mutable std::optional<fileio::File::Mapping> mapping_;
  mutable uint64_t mapped_ = 0;  // bytes mapped: the file's size when it was mapped
  mutable bool unmappable_ = false;

  Status writeNextFree();
  Result<uint64_t> sizeCovering(uint64_t end) const;
  Result<std::string_view> bytesAt(uint64_t at, size_t length, std::string& spare) const;
  void dropMapping() const;
};

}  // namespace tobrin

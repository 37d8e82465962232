#pragma once
// What the files of table.h share and nothing else includes: the open table's state
// (Table::Impl, with its record reads and scans) and the helpers the reading, the writing
// and the pack of a table use alike. table.cpp opens and reads, table_write.cpp edits and
// posts, table_pack.cpp rebuilds the index and packs.

#include "data/table.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/codepage.h"
#include "data/dbf_header.h"
#include "data/field_patch.h"
#include "data/file_io.h"
#include "data/mdx.h"
#include "data/memo_file.h"
#include "data/memo_format.h"
#include "data/rewrite.h"

namespace tobrin {
namespace table_internal {

// Sequential reads (open, locate, pack) go through a buffer of this size, small enough to
// stay in the processor's cache between the copy in and the reading; cursor moves read
// a window of records around the one asked for, so walking the table is not a read per record.
constexpr size_t kScanBytes = 512 << 10;
constexpr size_t kWindowBytes = 256 << 10;

inline std::string upper(std::string_view s) {
  std::string u(s);
  std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return u;
}

inline std::string withExtension(const std::string& dbfPath, const char* ext) {
  const size_t dot = dbfPath.rfind('.');
  const std::string stem = dot == std::string::npos ? dbfPath : dbfPath.substr(0, dot);
  return fileio::findInFolder(fileio::folderOf(stem), stem.substr(stem.rfind('/') + 1) + ext);
}

inline std::string stemName(const std::string& dbfPath) {
  std::string base = dbfPath.substr(dbfPath.rfind('/') + 1);
  return base.substr(0, base.rfind('.'));
}

// The production index of a table, built from its records and written whole.
struct IndexBuilder {
  std::vector<MdxTag> tags;
  std::vector<FileField> keyFields;

  IndexBuilder(const TableSpec* spec, const Table& table) {
    if (!spec) return;
    for (const TagSpec& t : spec->tags) {
      const FileField& f = table.fields()[static_cast<size_t>(table.fieldIndex(t.field))];
      tags.push_back(MdxTag{t.name, t.field, f.width, {}});
      keyFields.push_back(f);
    }
  }
  bool empty() const { return tags.empty(); }
  void add(std::string_view record, uint32_t recNo) {
    for (size_t i = 0; i < tags.size(); ++i)
      tags[i].entries.push_back(
          {std::string(record.substr(static_cast<size_t>(keyFields[i].offset), static_cast<size_t>(keyFields[i].width))),
           recNo});
  }
  // Writes the index under `path` and flushes it.
  Status write(const std::string& path, std::string_view stem) {
    for (MdxTag& t : tags)
      std::sort(t.entries.begin(), t.entries.end(), [](const MdxEntry& a, const MdxEntry& b) {
        return std::tie(a.key, a.recNo) < std::tie(b.key, b.recNo);
      });
    if (Status s = writeMdx(path, stem, tags); !s.ok()) return s;
    auto f = fileio::File::open(path, true);
    if (!f.ok()) return f.status();
    return f->sync();
  }
};

}  // namespace table_internal

// A record's memo pointer, as pack collects them to compact the memo file.
struct MemoRef {
  uint32_t block;   // the memo's first block
  uint32_t blocks;  // the blocks it takes (MemoFile::blocksFor)
  uint32_t recNo;
  const FileField* field;
};

struct Table::Impl {
  fileio::File dbf;
  std::optional<MemoFile> memo;
  dbf::Header header;
  uint32_t physical = 0;  // records in the file that the header and the file size agree on
  bool exclusive = false;

  std::vector<uint32_t> order;  // live record numbers in the current read order
  int64_t pos = -1;             // index into order; -1 when there is no current record

  std::string rec;  // the current record's bytes (the edit buffer while editing)
  State state = State::Browse;
  std::string saved;                            // the record as it was before edit()
  int64_t posBeforeInsert = -1;
  std::map<int, std::string> memoEdits;         // field index -> new memo text (UTF-8)
  std::map<int, std::string> refused;           // field index -> why the typed value cannot be stored
  std::map<int, std::string> refusedText;       // field index -> the typed value, read back as typed
  bool batch = false;                           // inside beginBatch() .. endBatch()
  std::string readOnlyWhy;                      // empty when the table was opened for writing
  std::vector<std::string> recovered;           // what the last open recovered
  bool indexCompared = false;                   // the last open compared the index with the records
  std::string memoSpare;                        // memos read where the memo file cannot be mapped

  // Where appends started (markAppends), to undo them until the header counts them.
  struct AppendStart {
    bool active = false;
    uint32_t physical = 0;
    std::string tail;  // the bytes the first append overwrote (the end marker), restored on undo
    std::optional<MemoFile::Mark> memo;
    // The files' times, put back with their bytes: an undone append leaves no trace, and
    // the index stays dated after its table.
    std::optional<int64_t> dbfModified, memoModified;
  } start;

  // The file through a read-only mapping, for reading records in an order other than the
  // file's (comparing an index with the records). Made on first use and kept while the
  // table is open: mapping a large table costs (page by page) as much as reading it, and
  // unmapping nearly as much again. Remapped when the records outgrow it; dropped whenever
  // the file is closed or replaced. Scans in file order read through a buffer instead
  // (scanBlocks()).
  std::optional<fileio::File::Mapping> mapping;
  uint64_t mappedLength = 0;

  // The file's bytes up to the end of the last record, or null when the system cannot map it.
  const char* mappedRecords() {
    const uint64_t length = recordOffset(physical + 1);
    if (!mapping || mappedLength < length) {
      dropMapping();
      auto mapped = dbf.map(length);
      if (!mapped.ok()) return nullptr;
      mapping.emplace(std::move(mapped.value()));
      mappedLength = length;
    }
    return mapping->data();
  }
  void dropMapping() {
    mapping.reset();
    mappedLength = 0;
  }

  uint32_t windowFirst = 0;  // record number of the first record in `window`
  uint32_t windowCount = 0;
  std::string window;

  uint64_t recordOffset(uint32_t recNo) const {
    return header.headerLength + static_cast<uint64_t>(recNo - 1) * header.recordLength;
  }

  Status readRecord(uint32_t recNo, std::string& out) {
    if (recNo < windowFirst || recNo >= windowFirst + windowCount) {
      const uint32_t per = std::max<uint32_t>(1, table_internal::kWindowBytes / header.recordLength);
      windowFirst = recNo > per / 4 ? recNo - per / 4 : 1;
      windowCount = std::min<uint32_t>(per, physical - windowFirst + 1);
      window.resize(static_cast<size_t>(windowCount) * header.recordLength);
      size_t got = 0;
      if (Status s = dbf.readInto(recordOffset(windowFirst), window.data(), window.size(), &got); !s.ok()) {
        windowCount = 0;
        return s;
      }
      windowCount = static_cast<uint32_t>(got / header.recordLength);
      if (recNo >= windowFirst + windowCount) return Status::Error(dbf.path() + ": record " + std::to_string(recNo) + " is cut short");
    }
    out.assign(window, static_cast<size_t>(recNo - windowFirst) * header.recordLength, header.recordLength);
    return Status::Ok();
  }

  Status writeRecord(uint32_t recNo, std::string_view bytes) {
    if (Status s = dbf.write(recordOffset(recNo), bytes); !s.ok()) return s;
    if (recNo >= windowFirst && recNo < windowFirst + windowCount)
      window.replace(static_cast<size_t>(recNo - windowFirst) * header.recordLength, bytes.size(), bytes);
    return Status::Ok();
  }

  // Calls fn(recNo, recordBytes) for each record number in `which`, reading runs of
  // consecutive records in large blocks; stops when fn returns false.
  // The buffer is kept between scans: a fresh megabyte each time costs more in page
  // faults than the reading itself.
  std::string scanBuffer;

  template <typename Fn>
  Status scan(const std::vector<uint32_t>& which, Fn fn) {
    std::string& buffer = scanBuffer;
    const uint32_t per = std::max<uint32_t>(1, table_internal::kScanBytes / header.recordLength);
    uint32_t first = 0, count = 0;
    for (uint32_t r : which) {
      if (r < first || r >= first + count) {
        first = r;
        buffer.resize(static_cast<size_t>(std::min(per, physical - r + 1)) * header.recordLength);
        size_t got = 0;
        if (Status s = dbf.readInto(recordOffset(r), buffer.data(), buffer.size(), &got); !s.ok()) return s;
        count = static_cast<uint32_t>(got / header.recordLength);
        if (count == 0) return Status::Error(dbf.path() + ": record " + std::to_string(r) + " is cut short");
      }
      if (!fn(r, std::string_view(buffer).substr(static_cast<size_t>(r - first) * header.recordLength, header.recordLength)))
        break;
    }
    return Status::Ok();
  }

  // Calls fn(firstRecNo, count, bytes) for every physical record in file order, a block
  // of records at a time, read into the one buffer. Reading copies, yet costs less than
  // walking a mapping: the kernel sets up a mapping's pages one fault at a time, and the
  // open scan of a 261 MB register took twice as long through one (and left all of its
  // pages resident). Stops at an error of fn.
  template <typename Fn>
  Status scanBlocks(Fn fn) {
    if (physical == 0) return Status::Ok();
    const uint32_t per = std::max<uint32_t>(1, table_internal::kScanBytes / header.recordLength);
    for (uint32_t first = 1; first <= physical; first += per) {
      const uint32_t count = std::min(per, physical - first + 1);
      scanBuffer.resize(static_cast<size_t>(count) * header.recordLength);
      size_t got = 0;
      if (Status s = dbf.readInto(recordOffset(first), scanBuffer.data(), scanBuffer.size(), &got); !s.ok()) return s;
      if (got < scanBuffer.size())
        return Status::Error(dbf.path() + ": record " + std::to_string(first + got / header.recordLength) + " is cut short");
      if (Status s = fn(first, count, static_cast<const char*>(scanBuffer.data())); !s.ok()) return s;
    }
    return Status::Ok();
  }

  // Calls fn(recNo, recordBytes) for every physical record in file order.
  template <typename Fn>
  Status scanAll(Fn fn) {
    return scanBlocks([&](uint32_t first, uint32_t count, const char* bytes) {
      for (uint32_t k = 0; k < count; ++k)
        fn(first + k, std::string_view(bytes + static_cast<size_t>(k) * header.recordLength, header.recordLength));
      return Status::Ok();
    });
  }

  std::vector<uint32_t> allRecords() const {
    std::vector<uint32_t> all(physical);
    for (uint32_t i = 0; i < physical; ++i) all[i] = i + 1;
    return all;
  }
};

}  // namespace tobrin

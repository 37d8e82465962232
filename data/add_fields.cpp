/*
 * Widens the records of a .DBF by writing a complete new copy and then committing it over the old
 * one. addFieldsTablesGained looks at two tables and calls addMissingFields for one that lacks a
 * field; that plans the new header in memory, has writeWidened copy the records, and commits. The
 * order matters: Table settles earlier interrupted work before the header is read, and the
 * exclusive lock is taken before any size or count is relied on.
 */
#include "data/add_fields.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data/dbf_header.h"
#include "data/file_io.h"
#include "data/rewrite.h"
#include "data/table.h"

namespace tobrin {
namespace {

// Records are copied in runs of about this many bytes.
constexpr size_t kCopyBytes = 1 << 20;

// Ignores case. The casts keep bytes from 0x80 up from reaching toupper as negative values, which
// is undefined.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

Status writeWidened(fileio::File& in, const dbf::Header& old, const dbf::Header& widened, uint64_t physical,
                    const std::string& outPath) {
  auto out = fileio::File::create(outPath);
  if (!out.ok()) return out.status();
  if (Status s = out->write(0, dbf::serializeHeader(widened)); !s.ok()) return s;
  const size_t oldLength = old.recordLength;
  const size_t newLength = widened.recordLength;
  // With records of 100 bytes a run is 1048576 / 100 = 10485 records. The lower limit of 1 keeps
  // the loop's step from ever being zero.
  const uint64_t perRun = std::max<size_t>(1, kCopyBytes / oldLength);
  std::string block, widenedBlock;
  uint64_t at = widened.headerLength;
  for (uint64_t first = 0; first < physical; first += perRun) {
    const uint64_t count = std::min(perRun, physical - first);
    size_t got = 0;
    block.resize(static_cast<size_t>(count * oldLength));
    if (Status s = in.readInto(old.headerLength + first * oldLength, block.data(), block.size(), &got); !s.ok())
      return s;
    // A short read is refused even when it reports no error, since the rest of block would hold
    // stale bytes and be copied as records.
    if (got != block.size()) return Status::Error(in.path() + ": the records end before the header says");
    // New fields start blank: spaces read back as empty for every non-memo type.
    widenedBlock.assign(static_cast<size_t>(count * newLength), ' ');
    // Going from 20 to 25 bytes, record k moves from k * 20 to k * 25. Its deletion flag is its
    // first byte and travels with it.
    for (uint64_t k = 0; k < count; ++k)
      std::copy_n(block.data() + k * oldLength, oldLength, widenedBlock.data() + k * newLength);
    if (Status s = out->write(at, widenedBlock); !s.ok()) return s;
    at += widenedBlock.size();
  }
  if (Status s = out->write(at, std::string(1, static_cast<char>(dbf::kEndOfFile))); !s.ok()) return s;
  return out->sync();
}

}  // namespace

Result<bool> addMissingFields(const std::string& folder, const TableSpec& spec) {
  const std::string path = fileio::findInFolder(folder, spec.file + ".DBF");
  {
    // Opening the file as it is (no schema) finishes or undoes an earlier rewrite of it
    // that a crash cut short.
    Table asItIs(path);
    if (Status s = asItIs.open(); !s.ok()) return s;
  }
  auto in = fileio::File::open(path, true);
  if (!in.ok()) return in.status();
  // Asked for after asItIs has gone out of scope and before the size and header are read, so both
  // describe the file that is copied.
  if (Status s = in->lock(fileio::File::Lock::Exclusive); !s.ok()) return s;
  auto size = in->size();
  if (!size.ok()) return size.status();
  // The header length is a 16-bit number, so 0xFFFF bytes hold the longest header there can be.
  auto head = in->read(0, static_cast<size_t>(std::min<uint64_t>(*size, 0xFFFF)));
  if (!head.ok()) return head.status();
  auto parsed = dbf::parseHeader(*head, path);
  if (!parsed.ok()) return parsed.status();
  const dbf::Header& old = *parsed;

  dbf::Header widened = old;
  // New fields go behind the old record. With a record of 41 bytes, missing fields 10 and 4 wide
  // get offsets 41 and 51, and the new length is 55.
  int offset = old.recordLength;
  for (const FieldSpec& want : spec.fields) {
    const bool present = std::any_of(old.fields.begin(), old.fields.end(),
                                     [&](const FileField& f) { return sameName(f.name, want.name); });
    if (present) continue;
    if (want.type == FieldType::Memo)
      return Status::Error(path + ": the memo field " + want.name + " is missing and cannot be added");
    FileField added = dbf::fileFieldFor(want);
    added.offset = offset;
    offset += added.width;
    widened.fields.push_back(added);
    widened.indexFlags.resize(widened.fields.size(), false);
  }
  if (widened.fields.size() == old.fields.size()) return false;
  // Tested while offset is still an int; the narrowing cast below would otherwise wrap silently.
  if (widened.fields.size() > dbf::kMaxFields || offset > 0xFFFF)
    return Status::Error(path + ": the table cannot take the fields " + spec.file + " needs");
  widened.recordLength = static_cast<uint16_t>(offset);
  widened.headerLength = static_cast<uint16_t>(dbf::kFileHeaderSize + dbf::kDescriptorSize * widened.fields.size() + 1);
  // Records the file is too short for are not carried over: the header is made to agree.
  const uint64_t room = *size > old.headerLength ? (*size - old.headerLength) / old.recordLength : 0;
  // If the header counts 100 records and the file has room for 97, then 97 are copied and counted.
  const uint64_t physical = std::min<uint64_t>(old.recordCount, room);
  widened.recordCount = static_cast<uint32_t>(physical);

  const std::string temporary = rewrite::temporaryPath(path);
  Status s = writeWidened(*in, old, widened, physical, temporary);
  if (s.ok()) s = rewrite::commit(path, {path});
  if (!s.ok()) {
    (void)fileio::remove(temporary);
    return s;
  }
  return true;
}

Status addFieldsTablesGained(const std::string& folder) {
  // Both names must be known to findTable, whose result is dereferenced.
  for (const char* file : {"sec", "dogdef"}) {
    const TableSpec& spec = *findTable(file);
    const std::string path = fileio::findInFolder(folder, spec.file + ".DBF");
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    bool complete = true;
    {
      // Lives in its own block so that it is closed before addMissingFields asks for the exclusive
      // lock.
      Table asItIs(path);
      if (Status s = asItIs.open(); !s.ok()) return s;
      for (const FieldSpec& field : spec.fields) complete = complete && asItIs.hasField(field.name);
    }
    if (complete) continue;
    if (Status s = addMissingFields(folder, spec).status(); !s.ok()) return s;
  }
  return Status::Ok();
}

}  // namespace tobrin

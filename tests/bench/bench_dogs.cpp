/*
 * Builds large benchmark tables by composing the bytes of a .DBF, and where wanted a .DBT, instead
 * of posting records through the table layer. buildRecords does the writing for every table: it
 * calls a fill function per record, gathers the results and writes them in large pieces. The
 * public builders differ mainly in that function. Names, breeds and notes are computed from the
 * record number, so every run gives the same data, and a register can refer to a dog list through
 * benchDogName without reading it.
 */
#include "tests/bench/bench_dogs.h"

#include <cstdio>
#include <cstdlib>

#include "data/dbf_header.h"
#include "data/file_io.h"
#include "data/memo_format.h"
#include "data/new_database.h"

namespace tobrin {

// The text is cut or padded to exactly the field's width, so the record keeps its length and the
// fields behind it stay in place.
void putText(std::string& record, const FileField& field, std::string text) {
  text.resize(static_cast<size_t>(field.width), ' ');
  record.replace(static_cast<size_t>(field.offset), text.size(), text);
}

// Writes the records straight into the file: the benchmarks measure reading and packing,
// and 200,000 posts with a flush each would take most of the run.
void buildRecords(const std::string& folder, const TableSpec& spec, uint32_t records, const FillRecord& fill) {
  if (Status s = createTable(folder, spec); !s.ok()) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    std::exit(1);
  }
  // The header is written with the final record count at once, so the file agrees with it only
  // after the last record is out.
  dbf::Header header = dbf::headerFor(spec);
  header.recordCount = records;
  auto file = fileio::File::create(folder + "/" + spec.file + ".DBF");
  std::string bytes = dbf::serializeHeader(header);
  // One string serves all records and is not blanked in between. A field that the fill function
  // leaves alone keeps the value of the record before, so it must set the same fields every time.
  std::string record(header.recordLength, ' ');
  for (uint32_t r = 0; r < records; ++r) {
    fill(r, record, header.fields);
    bytes += record;
    // Writes whenever more than 8 MiB have gathered. The position is the end of record r less the
    // bytes held: with a header of 100, records of 10 and three held after r = 4, it is 100 + 50 -
    // 30 = 120, the start of record 2. The first piece includes the header and so lands at 0.
    if (bytes.size() > (8u << 20)) {
      (void)file->write(header.headerLength + static_cast<uint64_t>(r + 1) * header.recordLength - bytes.size(), bytes);
      bytes.clear();
    }
  }
  // The end mark follows the last record; it is the + 1 in the position of the final write.
  bytes += static_cast<char>(dbf::kEndOfFile);
  (void)file->write(header.headerLength + static_cast<uint64_t>(records) * header.recordLength + 1 - bytes.size(), bytes);
  (void)file->sync();
}

std::string benchDogName(uint32_t n) {
  char text[80];
  std::snprintf(text, sizeof text, "Ch. Kennel Dog %06u of the Hills", n);
  return text;
}

namespace {

std::string breed(uint32_t r) { return r % 2 ? "Beagle" : "Border Collie"; }

// Returns a reference into the caller's vector, so it is valid only as long as that vector. An
// unknown name ends the program.
const FileField& fieldNamed(const std::vector<FileField>& fields, const std::string& name) {
  for (const FileField& f : fields)
    if (f.name == name) return f;
  std::fprintf(stderr, "no field %s\n", name.c_str());
  std::exit(1);
}

void fillDog(uint32_t r, uint32_t records, std::string& record, const std::vector<FileField>& fields) {
  // Scatters the names so that they are not in record order: with 200,000 records, record 1 gets
  // dog 7919 and record 26 gets 205,894 - 200,000 = 5894. As 7919 is prime, names stay distinct
  // unless the count is a multiple of it or the product exceeds 32 bits.
  putText(record, fieldNamed(fields, "NAME"), benchDogName((r * 7919u) % records));
  putText(record, fieldNamed(fields, "BREED"), breed(r));
}

// 200 to 400 bytes of notes, as a breeder types them.
std::string dogNotes(uint32_t r) {
  std::string notes = "Dog " + std::to_string(r) + ": whelped in the spring, third of a litter of six. ";
  const std::string line = "Hips and eyes cleared, \"steady\" on the table, shown twice, a good mover.\r\n";
  // Gives 200 to 399 bytes; record 4 gets 200 + 148 = 348. The text is cut there, even within a
  // word.
  const size_t length = 200 + (r * 37u) % 200;
  while (notes.size() < length) notes += line;
  notes.resize(length);
  return notes;
}

}  // namespace

void buildDogs(const std::string& folder, const TableSpec& spec, uint32_t records) {
  buildRecords(folder, spec, records, [records](uint32_t r, std::string& record, const std::vector<FileField>& fields) {
    fillDog(r, records, record, fields);
  });
}

void buildDogsWithMemos(const std::string& folder, const TableSpec& spec, uint32_t records) {
  constexpr uint32_t kBlock = memo::kDefaultBlockSize;
  std::string memos;  // every block after the header
  // Block 0 is the header, so the first memo goes into block 1.
  uint32_t nextBlock = 1;
  buildRecords(folder, spec, records, [&](uint32_t r, std::string& record, const std::vector<FileField>& fields) {
    fillDog(r, records, record, fields);
    const FileField& comment = fieldNamed(fields, "COMMENT");
    if (r % 4 != 0) {
      // The blank has to be written, or the record would keep the memo pointer of the dog before
      // it.
      putText(record, comment, "");
      return;
    }
    const std::string notes = dogNotes(r);
    const uint32_t length = static_cast<uint32_t>(notes.size() + memo::kDbase4MemoHeader);
    std::string block(memo::kDbase4Signature);
    // The length, which counts the memo's own header, is stored low byte first: 300 becomes 2C 01
    // 00 00.
    for (int i = 0; i < 4; ++i) block += static_cast<char>((length >> (8 * i)) & 0xFF);
    block += notes;
    // Rounds up to whole blocks, because pointers count blocks. With blocks of 512 bytes, 513
    // would become 1024 and 512 would stay.
    block.resize((block.size() + kBlock - 1) / kBlock * kBlock, '\0');
    record.replace(static_cast<size_t>(comment.offset), static_cast<size_t>(comment.width),
                   memo::pointerField(static_cast<size_t>(comment.width), nextBlock));
    nextBlock += static_cast<uint32_t>(block.size() / kBlock);
    memos += block;
  });
  // The header block as a new table has it, with the next free block after the memos.
  const std::string dbtPath = folder + "/" + spec.file + ".DBT";
  auto dbt = fileio::File::open(dbtPath, true);
  auto header = dbt.ok() ? dbt->read(0, kBlock) : Result<std::string>(dbt.status());
  if (!header.ok()) {
    std::fprintf(stderr, "%s\n", header.message().c_str());
    std::exit(1);
  }
  // A header shorter than a block is filled up with zeros, so that the memos appended to it start
  // exactly at block 1.
  header->resize(kBlock, '\0');
  for (size_t i = 0; i < 4; ++i) (*header)[memo::kOffsetNextFree + i] = static_cast<char>((nextBlock >> (8 * i)) & 0xFF);
  (void)dbt->write(0, *header + memos);
  (void)dbt->sync();
}

void buildRegister(const std::string& folder, const TableSpec& spec, uint32_t records, uint32_t dogs) {
  buildRecords(folder, spec, records, [dogs](uint32_t r, std::string& record, const std::vector<FileField>& fields) {
    // Picks a dog below `dogs`, which must not be 0; several records may name the same one. From r
    // = 41,011 the product wraps at 32 bits, which is defined for unsigned numbers and still
    // leaves a valid dog after the modulo.
    const uint32_t dog = (r * 104729u) % dogs;
    putText(record, fieldNamed(fields, "REG_NAME"), benchDogName(dog));
    putText(record, fieldNamed(fields, "CALL_NAME"), "Dog " + std::to_string(dog));
    putText(record, fieldNamed(fields, "BREED"), breed(r));
  });
}

}  // namespace tobrin

#include "tests/bench/bench_dogs.h"

#include <cstdio>
#include <cstdlib>

#include "data/dbf_header.h"
#include "data/file_io.h"
#include "data/new_database.h"

namespace tobrin {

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
  dbf::Header header = dbf::headerFor(spec);
  header.recordCount = records;
  auto file = fileio::File::create(folder + "/" + spec.file + ".DBF");
  std::string bytes = dbf::serializeHeader(header);
  std::string record(header.recordLength, ' ');
  for (uint32_t r = 0; r < records; ++r) {
    fill(r, record, header.fields);
    bytes += record;
    if (bytes.size() > (8u << 20)) {
      (void)file->write(header.headerLength + static_cast<uint64_t>(r + 1) * header.recordLength - bytes.size(), bytes);
      bytes.clear();
    }
  }
  bytes += static_cast<char>(dbf::kEndOfFile);
  (void)file->write(header.headerLength + static_cast<uint64_t>(records) * header.recordLength + 1 - bytes.size(), bytes);
  (void)file->sync();
}

namespace {

std::string breed(uint32_t r) { return r % 2 ? "Beagle" : "Border Collie"; }

const FileField& fieldNamed(const std::vector<FileField>& fields, const std::string& name) {
  for (const FileField& f : fields)
    if (f.name == name) return f;
  std::fprintf(stderr, "no field %s\n", name.c_str());
  std::exit(1);
}

}  // namespace

std::string benchDogName(uint32_t n) {
  char text[80];
  std::snprintf(text, sizeof text, "Ch. Kennel Dog %06u of the Hills", n);
  return text;
}

void buildDogs(const std::string& folder, const TableSpec& spec, uint32_t records) {
  buildRecords(folder, spec, records, [records](uint32_t r, std::string& record, const std::vector<FileField>& fields) {
    putText(record, fieldNamed(fields, "NAME"), benchDogName((r * 7919u) % records));
    putText(record, fieldNamed(fields, "BREED"), breed(r));
  });
}

void buildRegister(const std::string& folder, const TableSpec& spec, uint32_t records, uint32_t dogs) {
  buildRecords(folder, spec, records, [dogs](uint32_t r, std::string& record, const std::vector<FileField>& fields) {
    const uint32_t dog = (r * 104729u) % dogs;
    putText(record, fieldNamed(fields, "REG_NAME"), benchDogName(dog));
    putText(record, fieldNamed(fields, "CALL_NAME"), "Dog " + std::to_string(dog));
    putText(record, fieldNamed(fields, "BREED"), breed(r));
  });
}

}  // namespace tobrin

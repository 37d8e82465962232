#include "tests/bench/bench_dogs.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "data/dbf_header.h"
#include "data/file_io.h"
#include "data/new_database.h"

namespace tobrin {
namespace {

// Text of each named field of record r.
using RecordTexts = std::function<std::map<std::string, std::string>(uint32_t r)>;

// Writes the records straight into the file: the benchmarks measure reading and packing,
// and 200,000 posts with a flush each would take most of the run.
void writeTable(const std::string& folder, const TableSpec& spec, uint32_t records, const RecordTexts& texts) {
  if (Status s = createTable(folder, spec); !s.ok()) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    std::exit(1);
  }
  dbf::Header header = dbf::headerFor(spec);
  header.recordCount = records;
  auto file = fileio::File::create(folder + "/" + spec.file + ".DBF");
  std::string bytes = dbf::serializeHeader(header);
  std::string record(header.recordLength, ' ');
  auto fieldNamed = [&](const std::string& name) -> const FileField& {
    for (const FileField& f : header.fields)
      if (f.name == name) return f;
    std::fprintf(stderr, "%s has no field %s\n", spec.file.c_str(), name.c_str());
    std::exit(1);
  };
  for (uint32_t r = 0; r < records; ++r) {
    for (auto [name, text] : texts(r)) {
      const FileField& field = fieldNamed(name);
      text.resize(static_cast<size_t>(field.width), ' ');
      record.replace(static_cast<size_t>(field.offset), text.size(), text);
    }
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

std::string breed(uint32_t r) { return r % 2 ? "Beagle" : "Border Collie"; }

}  // namespace

std::string benchDogName(uint32_t n) {
  char text[80];
  std::snprintf(text, sizeof text, "Ch. Kennel Dog %06u of the Hills", n);
  return text;
}

void buildDogs(const std::string& folder, const TableSpec& spec, uint32_t records) {
  writeTable(folder, spec, records, [records](uint32_t r) {
    return std::map<std::string, std::string>{{"NAME", benchDogName((r * 7919u) % records)}, {"BREED", breed(r)}};
  });
}

void buildRegister(const std::string& folder, const TableSpec& spec, uint32_t records, uint32_t dogs) {
  writeTable(folder, spec, records, [dogs](uint32_t r) {
    const uint32_t dog = (r * 104729u) % dogs;
    return std::map<std::string, std::string>{
        {"REG_NAME", benchDogName(dog)}, {"CALL_NAME", "Dog " + std::to_string(dog)}, {"BREED", breed(r)}};
  });
}

}  // namespace tobrin

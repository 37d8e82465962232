// libFuzzer entry for CSV import into every table. The first byte picks the table and
// whether the text gets a header naming all the table's fields (so that most inputs reach
// the values); the rest is the CSV text. An import must end in records added or a message
// naming a line, never a crash; a refused one leaves the files as they were, and after an
// accepted one the table still passes the database check.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/check.h"
#include "data/csv.h"
#include "data/file_io.h"
#include "data/new_database.h"
#include "data/schema.h"
#include "tests/fuzz/fuzz_files.h"

using tobrin::fuzzing::folder;

namespace {

std::string filesOf(const tobrin::TableSpec& spec) {
  std::string all;
  for (const char* extension : {".DBF", ".DBT", ".MDX"}) {
    const std::string path = folder() + "/" + spec.file + extension;
    if (!tobrin::fileio::exists(path)) continue;
    auto file = tobrin::fileio::File::open(path, false);
    auto size = file.ok() ? file->size() : tobrin::Result<uint64_t>(file.status());
    auto bytes = size.ok() ? file->read(0, static_cast<size_t>(*size)) : tobrin::Result<std::string>(size.status());
    all += bytes.ok() ? *bytes : std::string();
    all += '\0';
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto tables = tobrin::allTables();
  const tobrin::TableSpec& spec = tables[data[0] % tables.size()];
  const bool header = data[0] / tables.size() % 2 == 0;
  std::string text;
  if (header) {
    for (const tobrin::FieldSpec& f : spec.fields) text += (text.empty() ? "" : ",") + f.name;
    text += "\n";
  }
  text.append(reinterpret_cast<const char*>(data + 1), size - 1);

  for (const char* extension : {".DBF", ".DBT", ".MDX"}) (void)tobrin::fileio::remove(folder() + "/" + spec.file + extension);
  if (!tobrin::createTable(folder(), spec).ok()) std::abort();
  const std::string before = filesOf(spec);
  {
    tobrin::Table table(spec, folder());
    if (!table.open().ok()) std::abort();
    auto added = tobrin::importCsv(table, text);
    if (!added.ok()) {
      if (added.message().empty()) std::abort();
      table.close();
      if (filesOf(spec) != before) std::abort();  // a refused import writes nothing
      return 0;
    }
  }
  if (!tobrin::checkTable(folder(), spec).empty()) std::abort();
  return 0;
}

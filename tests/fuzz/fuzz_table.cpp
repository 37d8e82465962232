// libFuzzer entry for the .DBF and .DBT readers: the input is split into a table file and
// its memo file, opened, and every field of every record read, moved over and searched.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/table.h"
#include "tests/fuzz/fuzz_files.h"

using tobrin::fuzzing::folder;
using tobrin::fuzzing::put;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes say where the memo file starts.
  if (size < 2) return 0;
  const size_t split = std::min<size_t>(size - 2, (data[0] << 8 | data[1]));
  put("t.DBF", data + 2, split);
  put("t.DBT", data + 2 + split, size - 2 - split);
  tobrin::Table table(folder() + "/t.DBF");
  if (!table.open().ok()) return 0;
  for (table.first(); table.recordCount() > 0 && !table.eof(); table.next()) {
    for (size_t i = 0; i < table.fields().size(); ++i) (void)table.text(static_cast<int>(i));
    if (table.recNo() == table.recordCount()) break;
  }
  if (!table.fields().empty()) (void)table.locate(table.fields()[0].name, "a", {true, true});
  table.last();
  table.prior();
  return 0;
}

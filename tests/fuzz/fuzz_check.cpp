// libFuzzer entry for the database check: the input is split into a "dams" table file, its
// memo file and its index, and checked. Any bytes must end in a list of lines, never a
// crash, a read outside a file or an endless walk.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/check.h"
#include "data/schema.h"
#include "tests/fuzz/fuzz_files.h"

using tobrin::fuzzing::folder;
using tobrin::fuzzing::put;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first four bytes give the lengths of the table file and of the memo file; the
  // index takes the rest.
  if (size < 4) return 0;
  data += 4;
  size -= 4;
  const size_t dbf = std::min<size_t>(size, data[-4] << 8 | data[-3]);
  const size_t dbt = std::min<size_t>(size - dbf, data[-2] << 8 | data[-1]);
  put("dams.DBF", data, dbf);
  put("dams.DBT", data + dbf, dbt);
  put("dams.MDX", data + dbf + dbt, size - dbf - dbt);
  (void)tobrin::checkTable(folder(), *tobrin::findTable("dams"));
  return 0;
}

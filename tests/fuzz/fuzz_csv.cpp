// libFuzzer entry for the CSV reader: any bytes must end in rows or an error naming a line,
// never a crash; a small row limit is in force so that the limit is reached too.
#include <cstdint>
#include <sstream>
#include <string>

#include "data/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  tobrin::CsvReader reader(in, 4096);
  tobrin::CsvRow row;
  for (;;) {
    auto more = reader.next(row);
    if (!more.ok() || !*more) break;
  }
  return 0;
}

// libFuzzer entry for the database check: the input is split into a "dams" table file, its
// memo file and its index, and checked. Any bytes must end in a list of lines, never a
// crash, a read outside a file or an endless walk.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/check.h"
#include "data/schema.h"

namespace {

std::string folder() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-fuzz-check-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()));
  }();
  return dir;
}

void put(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first four bytes give the lengths of the table file and of the memo file; the
  // index takes the rest.
  if (size < 4) return 0;
  data += 4;
  size -= 4;
  const size_t dbf = std::min<size_t>(size, data[-4] << 8 | data[-3]);
  const size_t dbt = std::min<size_t>(size - dbf, data[-2] << 8 | data[-1]);
  put(folder() + "/dams.DBF", data, dbf);
  put(folder() + "/dams.DBT", data + dbf, dbt);
  put(folder() + "/dams.MDX", data + dbf + dbt, size - dbf - dbt);
  (void)tobrin::checkTable(folder(), *tobrin::findTable("dams"));
  return 0;
}

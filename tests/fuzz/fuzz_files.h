#pragma once
// The fuzz targets' files: a temporary folder of their own for the run, and a file in it
// written from the fuzzer's bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tobrin::fuzzing {

inline const std::string& folder() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-fuzz-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()));
  }();
  return dir;
}

inline void put(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream(folder() + "/" + name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace tobrin::fuzzing

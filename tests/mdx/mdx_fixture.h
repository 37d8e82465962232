/*
 * Builds sample index tags and reads and edits raw file bytes, so that the .MDX tests can compare
 * what they give the writer with what the reader returns. A test makes a ScratchFolder, writes a
 * kennelTag inside it and checks the result with expectSameTag. Damage tests load the file with
 * readBytes, alter it and store it with writeBytes. The get and put helpers work on little-endian
 * numbers, and callers must keep them inside the string.
 */
#pragma once
// Shared by the .MDX tests: a scratch folder, tags shaped like the kennel tables' tags,
// and raw file access for tests that look at or damage the bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/mdx.h"

namespace tobrin::mdx_test {

// A tag over `count` records with keys of `keyLength` bytes: repeated keys, blank keys
// and Windows-1252 letters above 0x7F, sorted as the writer expects.
inline MdxTag kennelTag(const std::string& name, int keyLength, std::size_t count, uint32_t salt = 0) {
  MdxTag tag{name, name, keyLength, {}};
  // The modulus of about a third of count makes keys repeat: with count 3 it is 2, so records 1, 2
  // and 3 get the numbers 1, 0 and 1 and sort as 2, 1, 3.
  for (uint32_t recNo = 1; recNo <= count; ++recNo) {
    std::string key;
    if (recNo % 11 != 0) {
      key = (recNo % 13 == 0 ? "\xC9LAN " : "CH. KENNEL ") +
            std::to_string((recNo * 7919u + salt) % (count / 3 + 1));
    }
    key.resize(static_cast<std::size_t>(keyLength), ' ');
    tag.entries.push_back({key, recNo});
  }
  // std::string compares bytes as unsigned, so 0xC9 sorts after the ASCII letters.
  std::sort(tag.entries.begin(), tag.entries.end(), [](const MdxEntry& a, const MdxEntry& b) {
    return a.key != b.key ? a.key < b.key : a.recNo < b.recNo;
  });
  return tag;
}

inline void expectSameTag(const MdxTag& want, const MdxTag& got) {
  EXPECT_EQ(want.name, got.name);
  EXPECT_EQ(want.field, got.field);
  EXPECT_EQ(want.keyLength, got.keyLength);
  // A failed ASSERT leaves only this helper, not the calling test; this one keeps the loop inside
  // got.entries.
  ASSERT_EQ(want.entries.size(), got.entries.size()) << "tag " << want.name;
  for (std::size_t i = 0; i < want.entries.size(); ++i) {
    ASSERT_EQ(want.entries[i].key, got.entries[i].key) << "tag " << want.name << ", entry " << i;
    ASSERT_EQ(want.entries[i].recNo, got.entries[i].recNo) << "tag " << want.name << ", entry " << i;
  }
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so a following read sees all the
  // bytes.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t get32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

inline void put32(std::string& bytes, std::size_t at, uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

inline uint16_t get16(const std::string& bytes, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

inline void put16(std::string& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// A fresh folder per test, removed afterwards.
class ScratchFolder {
 public:
  // Needs a running test for its name; a second folder in the same test would get the same path
  // and empty the first.
  ScratchFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    // Parameterised test names contain slashes, which would make nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    folder_ = std::filesystem::temp_directory_path() /
              ("tobrin_mdx_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(folder_); }
  std::filesystem::path file(const std::string& name) const { return folder_ / name; }

 private:
  std::filesystem::path folder_;
};

}  // namespace tobrin::mdx_test

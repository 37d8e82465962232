// libFuzzer entry for the pedigree library: a small random kennel (its size, seed, name mode
// and loops chosen by the first bytes) is written as a database, and the rest of the bytes
// overwrite bytes of one register's index, which stays dated after its table. The lookup
// through the index, with a cache of a few blocks so that blocks are dropped while in use,
// must end for every name without a crash; over an untouched index its trees and
// coefficients must be those of the maps over the registers in memory.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/pedigree/coi.h"
#include "data/pedigree/indexed_lookup.h"
#include "data/pedigree/pedigree_tree.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/pedigree/random_registers.h"

using tobrin::fuzzing::folder;

namespace {

constexpr size_t kSetup = 6;       // seed (2), sires, dams, flags, cache
constexpr size_t kEditBytes = 3;   // an index edit: offset (2), new byte
constexpr size_t kMostSubjects = 40;

void damage(const std::string& path, const uint8_t* edits, size_t size) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(0, std::ios::end);
  const auto length = static_cast<size_t>(file.tellg());
  for (size_t i = 0; i + kEditBytes <= size && length > 0; i += kEditBytes) {
    file.seekp(static_cast<std::streamoff>((edits[i] << 8 | edits[i + 1]) % length));
    file.put(static_cast<char>(edits[i + 2]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kSetup) return 0;
  const uint8_t flags = data[4];
  const tobrin::testing::RandomRegisterOptions options{.sires = 2 + data[2] % 60, .dams = 2 + data[3] % 60, .pups = flags % 8,
                                                      .generations = 1 + flags % 6, .seed = uint32_t(data[0] << 8 | data[1]),
                                                      .untidy = true, .loops = (flags & 0x40) != 0};
  const tobrin::NameMode mode = flags & 0x80 ? tobrin::NameMode::Call : tobrin::NameMode::Registered;
  const size_t keptBlocks = 1 + data[5] % 4;
  const tobrin::testing::RandomKennel kennel = tobrin::testing::randomKennel(options);

  std::filesystem::remove_all(folder());
  std::filesystem::create_directories(folder());
  if (!tobrin::testing::writeKennel(folder(), kennel).ok()) std::abort();
  const bool damaged = size > kSetup;
  if (damaged) {
    const std::string table = folder() + (flags & 0x20 ? "/sires" : "/dams");
    damage(table + ".MDX", data + kSetup, size - kSetup);
    std::filesystem::last_write_time(table + ".MDX", std::filesystem::last_write_time(table + ".DBF") + std::chrono::seconds(1));
  }

  auto indexed = tobrin::IndexedLookup::open(folder(), mode, keptBlocks);
  if (!indexed.ok()) std::abort();
  const tobrin::NameMaps maps(kennel.registers, mode);
  for (size_t i = 0; i < kennel.subjects.size() && i < kMostSubjects; ++i) {
    const std::string& subject = kennel.subjects[i];
    const auto tree = tobrin::buildPedigree(**indexed, subject);
    const auto coi = tobrin::subjectCoi(**indexed, subject, 8);
    if (damaged) continue;
    if (tree.names != tobrin::buildPedigree(maps, subject).names) std::abort();
    const auto expected = tobrin::subjectCoi(maps, subject, 8);
    if (coi.ok() != expected.ok() || (coi.ok() && coi->coefficient != expected->coefficient)) std::abort();
  }
  if (!damaged && !(*indexed)->status().ok()) std::abort();
  return 0;
}

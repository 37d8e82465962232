// Parents found through the registers' index give what the maps over the whole registers
// give, and the lookup falls back to reading a register whole where its index is stale or
// turns out damaged while it is walked.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "data/file_io.h"
#include "data/mdx_format.h"
#include "data/pedigree/indexed_lookup.h"
#include "data/pedigree/pedigree_tree.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/data/temp_folder.h"
#include "tests/pedigree/random_registers.h"

namespace tobrin {
namespace {

// One kennel written for the suite; each test works on its own copy.
class IndexedLookupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kennel = testing::randomKennel({.sires = 250, .dams = 250, .pups = 40, .seed = 7});
    written = new testing::TempFolder;
    ASSERT_TRUE(testing::writeKennel(written->path(), kennel).ok());
  }
  static void TearDownTestSuite() { delete written; }

  // Dated as the originals, so that the indexes stay newer than their tables.
  void SetUp() override {
    for (const auto& file : std::filesystem::directory_iterator(written->path())) {
      const auto copy = std::filesystem::path(dir.path()) / file.path().filename();
      std::filesystem::copy_file(file.path(), copy, std::filesystem::copy_options::overwrite_existing);
      std::filesystem::last_write_time(copy, file.last_write_time());
    }
  }

  void expectSameTrees(NameMode mode, const PedigreeRegisters& registers,
                       size_t keptBlocks = IndexedLookup::kDefaultKeptBlocks) {
    auto indexed = IndexedLookup::open(dir.path(), mode, keptBlocks);
    ASSERT_TRUE(indexed.ok()) << indexed.message();
    const NameMaps maps(registers, mode);
    for (const std::string& subject : kennel.subjects)
      ASSERT_EQ(buildPedigree(**indexed, subject).names, buildPedigree(maps, subject).names) << subject;
    EXPECT_TRUE((*indexed)->status().ok());
  }

  static inline testing::RandomKennel kennel;
  static inline testing::TempFolder* written = nullptr;
  testing::TempFolder dir;
};

TEST_F(IndexedLookupTest, SearchesTheIndexOfACurrentRegister) {
  auto lookup = IndexedLookup::open(dir.path(), NameMode::Registered);
  ASSERT_TRUE(lookup.ok());
  EXPECT_TRUE((*lookup)->usesIndex(Register::Dams));
  EXPECT_TRUE((*lookup)->usesIndex(Register::Sires));
  expectSameTrees(NameMode::Registered, kennel.registers);
}

TEST_F(IndexedLookupTest, CallNamesUseTheSireIndexAndReadTheDamsWhole) {
  auto lookup = IndexedLookup::open(dir.path(), NameMode::Call);
  ASSERT_TRUE(lookup.ok());
  EXPECT_TRUE((*lookup)->usesIndex(Register::Sires));
  EXPECT_FALSE((*lookup)->usesIndex(Register::Dams));
  expectSameTrees(NameMode::Call, kennel.registers);
}

TEST_F(IndexedLookupTest, SkipsDeletedRecordsForTheLastLiveOne) {
  // The second of two records of one sire deleted: the first one's parents count again.
  PedigreeRegisters registers = kennel.registers;
  const std::string name = registers.sires[3].regName;
  Table sires(*findTable("sires"), dir.path());
  ASSERT_TRUE(sires.open().ok());
  ASSERT_TRUE(sires.append().ok());
  ASSERT_TRUE(sires.setText("REG_NAME", name).ok());
  ASSERT_TRUE(sires.setText("PAR_SIRE", "Late Sire").ok());
  ASSERT_TRUE(sires.post().ok());
  ASSERT_TRUE(sires.moveToRecNo(static_cast<int64_t>(registers.sires.size() + 1)));
  ASSERT_TRUE(sires.deleteRecord().ok());
  sires.close();
  // Later than the table by more than the file system's clock step, which a touch right
  // after the table's last write may not be.
  const auto tableTime = std::filesystem::last_write_time(dir.file("sires.DBF"));
  std::filesystem::last_write_time(dir.file("sires.MDX"), tableTime + std::chrono::seconds(1));
  auto lookup = IndexedLookup::open(dir.path(), NameMode::Registered);
  ASSERT_TRUE(lookup.ok());
  ASSERT_TRUE((*lookup)->usesIndex(Register::Sires));
  EXPECT_EQ((*lookup)->parents(Register::Sires, name)->sire, registers.sires[3].sire);
}

TEST_F(IndexedLookupTest, ReadsARegisterWholeWhenItsIndexIsOlder) {
  const auto indexTime = std::filesystem::last_write_time(dir.file("dams.MDX"));
  std::filesystem::last_write_time(dir.file("dams.DBF"), indexTime + std::chrono::seconds(1));
  auto lookup = IndexedLookup::open(dir.path(), NameMode::Registered);
  ASSERT_TRUE(lookup.ok());
  EXPECT_FALSE((*lookup)->usesIndex(Register::Dams));
  EXPECT_TRUE((*lookup)->usesIndex(Register::Sires));
  expectSameTrees(NameMode::Registered, kennel.registers);
}

// Every name walks several blocks, so a cache of two drops blocks that the walk above is
// still reading.
TEST_F(IndexedLookupTest, BlocksDroppedFromASmallCacheStayReadable) {
  expectSameTrees(NameMode::Registered, kennel.registers, 2);
  expectSameTrees(NameMode::Call, kennel.registers, 1);
}

namespace fmt = mdx_format;
void put32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}
uint32_t get32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

// Replaces the tree of the sires' REG_NAME tag by `levels` full interior nodes, each of
// whose children is the next level's one node, above a leaf whose every entry holds
// `name` and points at record `recNo`. A walk that follows every child holding the key
// visits 15 to the power `levels` nodes.
void craftLoopingIndex(const std::string& path, const std::string& name, uint32_t recNo, int levels) {
  std::string file = testing::readFile(path);
  const size_t tagHeader = get32(file, fmt::kTagTableAt + fmt::kTagEntrySize + fmt::kEntryHeaderPageAt) * fmt::kPageSize;
  ASSERT_EQ(file.substr(fmt::kTagTableAt + fmt::kTagEntrySize + fmt::kEntryNameAt, 8), std::string("REG_NAME"));
  const size_t keyLength = static_cast<uint8_t>(file[tagHeader + fmt::kKeyLengthAt]);
  const size_t itemLength = fmt::itemLength(keyLength), perNode = fmt::maxKeysPerNode(itemLength);
  std::string key = name;
  key.resize(keyLength, ' ');
  const uint32_t firstPage = static_cast<uint32_t>(file.size() / fmt::kPageSize);
  for (int level = 0; level <= levels; ++level) {
    const bool leaf = level == levels;
    const uint32_t next = firstPage + static_cast<uint32_t>(level + 1) * fmt::kPagesPerBlock;
    std::string node(fmt::kBlockSize, '\0');
    put32(node, fmt::kKeyCountAt, static_cast<uint32_t>(perNode));
    for (size_t i = 0; i < perNode; ++i) {
      put32(node, fmt::kItemsAt + i * itemLength, leaf ? recNo : next);
      node.replace(fmt::kItemsAt + i * itemLength + fmt::kItemPointerSize, keyLength, key);
    }
    if (!leaf) put32(node, fmt::kItemsAt + perNode * itemLength, next);
    file += node;
  }
  put32(file, tagHeader + fmt::kRootPageAt, firstPage);
  testing::writeFile(path, file);
}

TEST_F(IndexedLookupTest, AnIndexThatReachesABlockTwiceIsReadAsStale) {
  const RegisterRow& sire = kennel.registers.sires[5];
  ASSERT_FALSE(sire.regName.empty());
  craftLoopingIndex(dir.file("sires.MDX"), sire.regName, static_cast<uint32_t>(sire.recNo), 10);
  const auto tableTime = std::filesystem::last_write_time(dir.file("sires.DBF"));
  std::filesystem::last_write_time(dir.file("sires.MDX"), tableTime + std::chrono::seconds(1));
  auto lookup = IndexedLookup::open(dir.path(), NameMode::Registered);
  ASSERT_TRUE(lookup.ok());
  ASSERT_TRUE((*lookup)->usesIndex(Register::Sires));
  const NameMaps maps(kennel.registers, NameMode::Registered);
  EXPECT_EQ((*lookup)->parents(Register::Sires, sire.regName)->dam, maps.parents(Register::Sires, sire.regName)->dam);
  EXPECT_FALSE((*lookup)->usesIndex(Register::Sires));
  // Dropped for the rest of the lookup, whose other names it leaves out.
  for (const std::string& subject : kennel.subjects)
    ASSERT_EQ(buildPedigree(**lookup, subject).names, buildPedigree(maps, subject).names) << subject;
  EXPECT_TRUE((*lookup)->status().ok()) << (*lookup)->status().message();
}

TEST_F(IndexedLookupTest, AMissingRegisterIsAnError) {
  ASSERT_TRUE(fileio::remove(dir.file("sires.DBF")).ok());
  ASSERT_TRUE(fileio::remove(dir.file("sires.MDX")).ok());
  EXPECT_FALSE(IndexedLookup::open(dir.path(), NameMode::Registered).ok());
}

}  // namespace
}  // namespace tobrin

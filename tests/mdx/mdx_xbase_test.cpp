// Perl's XBase module (Debian libdbd-xbase-perl) reads the indexes we write: for every tag,
// walking the index in order yields each record number with its key, in key order. This
// is an independent dBASE IV reader, so it shows other tools can use our .MDX files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/mdx.h"
#include "tests/mdx/mdx_fixture.h"

namespace tobrin {
namespace {

using namespace mdx_test;

bool xbaseInstalled() { return std::system("perl -MXBase::Index -e 1 >/dev/null 2>&1") == 0; }

struct Dump {
  std::vector<MdxEntry> entries;
  std::string errors;
  int exitStatus = -1;
};

// Runs mdx_dump.pl on one tag, with seek keys if any, and parses its "key<TAB>recno"
// lines. Keys and paths hold no quotes, so single quotes protect them from the shell.
Dump dumpWithXBase(const ScratchFolder& scratch, const std::string& path, const std::string& tag,
                   const std::vector<std::string>& seekKeys = {}) {
  const std::string errorFile = scratch.file("perl_errors.txt").string();
  std::string command = "perl '" MDX_DUMP_SCRIPT "' '" + path + "' '" + tag + "'";
  for (const std::string& key : seekKeys) command += " '" + key + "'";
  command += " 2>'" + errorFile + "'";
  Dump dump;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return dump;
  std::string output;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  dump.exitStatus = pclose(pipe);
  dump.errors = readBytes(errorFile);

  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = output.find('\n', start);
    const std::string line = output.substr(start, end - start);
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string::npos)
      dump.entries.push_back({line, 0});
    else
      dump.entries.push_back({line.substr(0, tab), static_cast<uint32_t>(std::stoul(line.substr(tab + 1)))});
    start = end == std::string::npos ? output.size() : end + 1;
  }
  return dump;
}

struct Table {
  const char* name;
  std::vector<MdxTag> tags;
};

void PrintTo(const Table& table, std::ostream* out) { *out << table.name; }

// The kennel tables that carry index tags, at sizes around the node boundaries (14 keys
// of 65 bytes or 31 of 25 fill a node; 50,000 need five levels).
const Table kTables[] = {
    {"DamsEmpty", {kennelTag("REG_NAME", 65, 0)}},
    {"DamsOne", {kennelTag("REG_NAME", 65, 1)}},
    {"DamsFullLeaf", {kennelTag("REG_NAME", 65, 14)}},
    {"DamsTwoLeaves", {kennelTag("REG_NAME", 65, 15)}},
    {"DamsThreeLevels", {kennelTag("REG_NAME", 65, 211)}},
    {"DamsMany", {kennelTag("REG_NAME", 65, 50000)}},
    {"Sires", {kennelTag("REG_NAME", 65, 400, 1), kennelTag("CALL_NAME", 65, 400, 2)}},
    {"ObtainedFullLeaf", {kennelTag("ACQ_LIST", 25, 31)}},
    {"ObtainedMany", {kennelTag("ACQ_LIST", 25, 50000)}},
};

class XBaseReads : public ::testing::TestWithParam<Table> {
 protected:
  void SetUp() override {
    if (!xbaseInstalled())
      GTEST_SKIP() << "perl with XBase::Index (Debian package libdbd-xbase-perl) is not installed";
  }
  ScratchFolder scratch_;
};

TEST_P(XBaseReads, EveryTagInKeyOrder) {
  const std::string path = scratch_.file("table.MDX").string();
  ASSERT_TRUE(writeMdx(path, "table", GetParam().tags).ok());

  for (const MdxTag& tag : GetParam().tags) {
    const Dump dump = dumpWithXBase(scratch_, path, tag.name);
    ASSERT_EQ(dump.exitStatus, 0) << dump.errors;
    EXPECT_EQ(dump.errors, "");
    expectSameTag(tag, MdxTag{tag.name, tag.field, tag.keyLength, dump.entries});
  }
}

// Up to 40 keys spread over the tag, each also just below itself (last byte 0x01), so a
// seek must pass through the interior nodes' keys to the first entry at or after it.
std::vector<std::string> seekKeys(const MdxTag& tag) {
  std::vector<std::string> keys;
  const std::size_t step = std::max<std::size_t>(1, tag.entries.size() / 20);
  for (std::size_t i = 0; i < tag.entries.size(); i += step) {
    std::string key = tag.entries[i].key;
    keys.push_back(key);
    key.back() = '\x01';
    keys.push_back(key);
  }
  return keys;
}

// The first entry at or after each key, as a dBASE seek finds it.
std::vector<MdxEntry> expectedSeeks(const MdxTag& tag, const std::vector<std::string>& keys) {
  std::vector<MdxEntry> found;
  for (const std::string& key : keys) {
    const auto at = std::lower_bound(tag.entries.begin(), tag.entries.end(), key,
                                     [](const MdxEntry& entry, const std::string& k) { return entry.key < k; });
    found.push_back(*at);
  }
  return found;
}

TEST_P(XBaseReads, SeeksLandOnTheFirstEntryOfAKey) {
  const std::string path = scratch_.file("table.MDX").string();
  ASSERT_TRUE(writeMdx(path, "table", GetParam().tags).ok());

  for (const MdxTag& tag : GetParam().tags) {
    const std::vector<std::string> keys = seekKeys(tag);
    if (keys.empty()) continue;
    const Dump dump = dumpWithXBase(scratch_, path, tag.name, keys);
    ASSERT_EQ(dump.exitStatus, 0) << dump.errors;
    expectSameTag(MdxTag{tag.name, tag.field, tag.keyLength, expectedSeeks(tag, keys)},
                  MdxTag{tag.name, tag.field, tag.keyLength, dump.entries});
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, XBaseReads, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tobrin

// The .MDX writer and reader: round trips, the bytes other dBASE tools rely on, input the
// writer refuses, and damaged files the reader must reject without crashing.

#include <gtest/gtest.h>

#include <random>

#include "data/mdx.h"
#include "data/mdx_format.h"
#include "tests/mdx/mdx_fixture.h"

namespace tobrin {
namespace {

using namespace mdx_test;
namespace fmt = mdx_format;

struct TagSize {
  std::size_t entries;
  int keyLength;
};

void PrintTo(const TagSize& size, std::ostream* out) {
  *out << size.entries << " keys of " << size.keyLength << " bytes";
}

// Sizes around the node boundaries: 14 keys of 65 bytes (31 of 25) fill one node, 210
// (992) fill two levels, so one more needs a third; 50,000 need five levels.
const TagSize kTagSizes[] = {{0, 65},   {1, 65},   {14, 65}, {15, 65},    {210, 65},
                             {211, 65}, {50000, 65}, {31, 25}, {32, 25}, {993, 25},
                             {50000, 25}};

class MdxRoundTrip : public ::testing::TestWithParam<TagSize> {
 protected:
  ScratchFolder scratch_;
};

TEST_P(MdxRoundTrip, ReadsBackEveryEntryInKeyOrder) {
  const MdxTag tag = kennelTag("REG_NAME", GetParam().keyLength, GetParam().entries);
  const std::string path = scratch_.file("dams.MDX").string();
  ASSERT_TRUE(writeMdx(path, "dams", {tag}).ok());

  Result<std::vector<MdxTag>> read = readMdx(path);
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_EQ(read->size(), 1u);
  expectSameTag(tag, read->front());
}

INSTANTIATE_TEST_SUITE_P(Sizes, MdxRoundTrip, ::testing::ValuesIn(kTagSizes));

// The two salts and counts give the tags different keys, so entries mixed between the trees would
// show. Tags must come back in the order written, although CALL_NAME sorts before REG_NAME.
TEST(MdxWrite, KeepsSeveralTagsApart) {
  ScratchFolder scratch;
  const std::vector<MdxTag> tags = {kennelTag("REG_NAME", 65, 500, 1),
                                    kennelTag("CALL_NAME", 65, 700, 2)};
  const std::string path = scratch.file("sires.MDX").string();
  ASSERT_TRUE(writeMdx(path, "sires", tags).ok());

  Result<std::vector<MdxTag>> read = readMdx(path);
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_EQ(read->size(), 2u);
  expectSameTag(tags[0], (*read)[0]);
  expectSameTag(tags[1], (*read)[1]);
}

// The fields dBASE and other tools read before they touch a tree.
TEST(MdxWrite, FillsTheHeadersOtherToolsRead) {
  ScratchFolder scratch;
  const std::string path = scratch.file("sires.MDX").string();
  ASSERT_TRUE(writeMdx(path, "sires", {kennelTag("REG_NAME", 65, 3), kennelTag("CALL_NAME", 65, 3)}).ok());
  const std::string bytes = readBytes(path);

  EXPECT_EQ(bytes[0], 2);                                   // dBASE IV version
  EXPECT_EQ(bytes.substr(4, 16), std::string("SIRES") + std::string(11, '\0'));
  EXPECT_EQ(get16(bytes, 20), 2);                           // pages per block
  EXPECT_EQ(get16(bytes, 22), 1024);                        // bytes per block
  EXPECT_EQ(bytes[24], 1);                                  // production index
  EXPECT_EQ(bytes[25], 48);                                 // tag slots
  EXPECT_EQ(bytes[26], 32);                                 // tag entry length
  EXPECT_EQ(get16(bytes, 28), 2);                           // tags in use
  EXPECT_EQ(get32(bytes, 32) * 512u, bytes.size());        // pages in file
  EXPECT_EQ(bytes.size() % 1024, 0u);

  // Tag table: REG_NAME is entry 1 and the root of the name tree; CALL_NAME sorts lower.
  EXPECT_EQ(bytes.substr(544 + 4, 11), std::string("REG_NAME") + std::string(3, '\0'));
  // Tag entry n starts at 512 + n * 32, so entry 1 is at 544 and entry 2 at 576; a name takes up
  // to 10 characters and a closing zero.
  EXPECT_EQ(bytes.substr(576 + 4, 11), std::string("CALL_NAME") + std::string(2, '\0'));
  EXPECT_EQ(bytes[544 + 20], 'C');
  EXPECT_EQ(bytes[544 + 16], 2);                            // lower thread of REG_NAME
  EXPECT_EQ(bytes[576 + 18], 1);                            // parent of CALL_NAME

  const std::size_t header = get32(bytes, 544) * 512u;
  EXPECT_EQ(get16(bytes, header + 12), 65);                 // key length
  // A 1024-byte node has 8 bytes before its first item, and 8 + 14 * 72 = 1016 leaves room for one
  // last child page number, while a fifteenth item would end at 1088. The 72 bytes of an item are
  // a 4-byte number and the 65-byte key, padded.
  EXPECT_EQ(get16(bytes, header + 14), 14);                 // keys per node
  EXPECT_EQ(get16(bytes, header + 18), 72);                 // item length
  EXPECT_EQ(bytes[header + 23], 0);                         // not unique
  EXPECT_EQ(bytes.substr(header + 24, 9), std::string("REG_NAME") + '\0');
}

// Walks the first child of every interior node down to a leaf.
int treeDepth(const std::string& bytes, std::size_t tagNumber) {
  // tagNumber counts from 1. The image must be intact, since a child that points back up would
  // keep the loop below running.
  const std::size_t header = get32(bytes, 512 + tagNumber * 32) * 512u;
  const std::size_t itemBytes = get16(bytes, header + 18);
  std::size_t node = get32(bytes, header) * 512u;
  int depth = 1;
  // A node has a page number slot after its last item: nonzero in an interior node, which has one
  // child more than keys, and zero in a leaf. With 14 items of 72 bytes it lies at 8 + 1008 =
  // 1016.
  while (get32(bytes, node + 8 + get32(bytes, node) * itemBytes) != 0) {
    node = get32(bytes, node + 8) * 512u;
    ++depth;
  }
  return depth;
}

TEST(MdxWrite, GrowsInteriorLevelsForManyEntries) {
  ScratchFolder scratch;
  const std::string path = scratch.file("dams.MDX").string();
  ASSERT_TRUE(writeMdx(path, "dams", {kennelTag("REG_NAME", 65, 50000)}).ok());
  // 50,000 keys: 3,572 leaves of 14, then 239, 16 and 2 interior nodes of up to 15
  // children, then the root.
  EXPECT_EQ(treeDepth(readBytes(path), 1), 5);
}

// One tag list the writer must refuse; fault is the part of the message between the path and the
// final full stop.
struct RefusedInput {
  const char* name;
  std::vector<MdxTag> tags;
  const char* fault;
};

void PrintTo(const RefusedInput& input, std::ostream* out) { *out << input.name; }

// Appends without sorting or checking, on its own copy of the tag, so nested calls can build the
// wrong orders that kennelTag never gives.
MdxTag withEntry(MdxTag tag, std::string key, uint32_t recNo) {
  tag.entries.push_back({std::move(key), recNo});
  return tag;
}

// Has to stay above kRefusedInputs, which reads it while being initialised: these objects are
// initialised in order of definition.
const std::string kBlank65(65, ' ');

// Some inputs break more than one rule, so the expected text also fixes the order of the checks.
// The 48 copies of REG_NAME must be refused for their number before their repeated name, and
// kennelTag copies a bad name into the field too, yet the tag name is the one reported. Tags
// without entries are otherwise valid, as the round trip of size 0 shows.
const RefusedInput kRefusedInputs[] = {
    {"NoTags", {}, "there is no index tag to write"},
    {"TooManyTags", std::vector<MdxTag>(48, kennelTag("REG_NAME", 65, 0)), "48 tags are more than the 47 an index file holds"},
    {"LongTagName", {kennelTag("REGISTERED_NAME", 65, 0)}, "tag name \"REGISTERED_NAME\" must be 1 to 10 upper-case letters, digits or underscores"},
    {"LowerCaseTagName", {kennelTag("reg_name", 65, 0)}, "tag name \"reg_name\" must be 1 to 10 upper-case letters, digits or underscores"},
    {"TagTwice", {kennelTag("REG_NAME", 65, 0), kennelTag("REG_NAME", 65, 0)}, "tag name REG_NAME appears twice"},
    {"NoField", {MdxTag{"REG_NAME", "", 65, {}}}, "tag REG_NAME: field name \"\" must be 1 to 10 upper-case letters, digits or underscores"},
    {"ZeroKeyLength", {MdxTag{"REG_NAME", "REG_NAME", 0, {}}}, "tag REG_NAME: key length 0 is outside 1 to 100"},
    {"LongKey", {MdxTag{"REG_NAME", "REG_NAME", 101, {}}}, "tag REG_NAME: key length 101 is outside 1 to 100"},
    {"ShortKey", {withEntry(MdxTag{"REG_NAME", "REG_NAME", 65, {}}, "REX", 1)},
     "tag REG_NAME: the key of record 1 has 3 bytes instead of 65"},
    {"RecordZero", {withEntry(MdxTag{"REG_NAME", "REG_NAME", 65, {}}, kBlank65, 0)},
     "tag REG_NAME: record number 0 names no record"},
    {"Unsorted", {withEntry(withEntry(MdxTag{"REG_NAME", "REG_NAME", 65, {}}, "B" + kBlank65.substr(1), 1),
                            "A" + kBlank65.substr(1), 2)},
     "tag REG_NAME: record 2 is out of (key, record number) order"},
    {"SameRecordTwice", {withEntry(withEntry(MdxTag{"REG_NAME", "REG_NAME", 65, {}}, kBlank65, 4), kBlank65, 4)},
     "tag REG_NAME: record 4 is out of (key, record number) order"},
};

class MdxWriteRefuses : public ::testing::TestWithParam<RefusedInput> {};

TEST_P(MdxWriteRefuses, NamesTheFileAndTheFault) {
  ScratchFolder scratch;
  const std::string path = scratch.file("dams.MDX").string();
  const Status written = writeMdx(path, "dams", GetParam().tags);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.message(), "Cannot write index file " + path + ": " + GetParam().fault + ".");
  // The input has to be refused without leaving a partial index at the path.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The lambda takes each test's name from the table, so names there must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, MdxWriteRefuses, ::testing::ValuesIn(kRefusedInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MdxWrite, ReportsAFolderThatIsMissing) {
  ScratchFolder scratch;
  // ScratchFolder creates only its own folder, so "gone" does not exist and the system's error
  // text must reach the message.
  const std::string path = scratch.file("gone/dams.MDX").string();
  const Status written = writeMdx(path, "dams", {kennelTag("REG_NAME", 65, 3)});
  EXPECT_EQ(written.message(), "Cannot write index file " + path + ": No such file or directory.");
}

TEST(MdxRead, ReportsAFileThatIsMissing) {
  ScratchFolder scratch;
  const std::string path = scratch.file("dams.MDX").string();
  EXPECT_EQ(readMdx(path).message(), "Cannot read index file " + path + ": No such file or directory.");
}

// Offsets of one tag's structures in a file image, found the way a reader finds them.
struct TagPages {
  // The members are page numbers, initialised in the order they are declared below and each from
  // earlier ones, so that order must not change. The fixed 72 is the item length for 65-byte keys,
  // and 544 is the first tag's entry. The root must be an interior node: in a leaf the same slots
  // hold record numbers.
  explicit TagPages(const std::string& bytes)
      : header(get32(bytes, 544)),
        root(get32(bytes, header * 512u)),
        firstChild(get32(bytes, root * 512u + 8)),
        secondChild(get32(bytes, root * 512u + 8 + 72)) {
    std::size_t node = root;
    while (get32(bytes, node * 512u + 8 + get32(bytes, node * 512u) * 72) != 0)
      node = get32(bytes, node * 512u + 8);
    firstLeaf = static_cast<uint32_t>(node);
  }
  uint32_t header;
  uint32_t root;
  uint32_t firstChild;
  uint32_t secondChild;
  uint32_t firstLeaf;
};

// One way to spoil an intact file. apply gets the page numbers as they were before the change;
// fault is a piece of the reader's message, not all of it.
struct Damage {
  const char* name;
  void (*apply)(std::string& bytes, const TagPages& pages);
  const char* fault;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// A block spans two pages, so in ChildOverlapsAnother firstChild + 1 is the second half of the
// first child's block, and comparing start pages alone would not reveal the clash. ChildIsRoot
// makes a cycle that a walk without a record of visited pages would follow forever. Page 2 is
// inside the file header because its 2048 bytes are pages 0 to 3.
const Damage kDamages[] = {
    {"CutInsideHeader", [](std::string& b, const TagPages&) { b.resize(1000); },
     "the file is truncated: 1000 bytes are less than its 2048-byte header"},
    {"CutTree", [](std::string& b, const TagPages&) { b.resize(b.size() - 1024); },
     "the file is truncated: its header counts"},
    {"CutTreeAndPageCount",
     [](std::string& b, const TagPages&) {
       // Cutting the last block alone is caught by the page count, as in CutTree; matching the
       // count to the new size lets the reader get as far as the root page, which was in that
       // block.
       b.resize(b.size() - 1024);
       put32(b, 32, static_cast<uint32_t>(b.size() / 512));
     },
     "tag REG_NAME: its root page"},
    {"Version", [](std::string& b, const TagPages&) { b[0] = 3; }, "version byte 3 is not the 2"},
    {"NoBlockSize", [](std::string& b, const TagPages&) { put16(b, 20, 0); },
     "block size of 0 pages and 1024 bytes is impossible"},
    {"BlockSizesDisagree", [](std::string& b, const TagPages&) { put16(b, 22, 4096); },
     "block size of 2 pages and 4096 bytes is impossible"},
    {"TagEntryLength", [](std::string& b, const TagPages&) { b[26] = 16; }, "tag entries of 16 bytes"},
    {"AbsurdTagCount", [](std::string& b, const TagPages&) { put16(b, 28, 500); },
     "it claims 500 tags where at most 47 fit"},
    {"TagHeaderPastEnd", [](std::string& b, const TagPages&) { put32(b, 544, 0x7FFFFFFF); },
     "tag REG_NAME: its header page 2147483647 lies past the end of the file"},
    {"TagHeaderInFileHeader", [](std::string& b, const TagPages&) { put32(b, 544, 2); },
     "tag REG_NAME: its header page 2 lies inside the file header"},
    {"RootPastEnd", [](std::string& b, const TagPages& p) { put32(b, p.header * 512u, 0xFFFFFFFF); },
     "tag REG_NAME: its root page 4294967295 lies past the end of the file"},
    {"RootIsTagHeader", [](std::string& b, const TagPages& p) { put32(b, p.header * 512u, p.header); },
     "is reached a second time"},
    {"ChildIsRoot", [](std::string& b, const TagPages& p) { put32(b, p.root * 512u + 8, p.root); },
     "is reached a second time"},
    {"ChildrenShareAPage",
     [](std::string& b, const TagPages& p) { put32(b, p.root * 512u + 8 + 72, p.firstChild); },
     "is reached a second time"},
    {"ChildOverlapsAnother",
     [](std::string& b, const TagPages& p) { put32(b, p.root * 512u + 8 + 72, p.firstChild + 1); },
     "is reached a second time"},
    {"AbsurdKeyCount", [](std::string& b, const TagPages& p) { put32(b, p.root * 512u, 0xFFFFFFFF); },
     "claims 4294967295 keys where at most 14 fit"},
    {"LeafOverfull", [](std::string& b, const TagPages& p) { put32(b, p.firstLeaf * 512u, 15); },
     "claims 15 keys where at most 14 fit"},
    {"NoKeyLength", [](std::string& b, const TagPages& p) { put16(b, p.header * 512u + 12, 0); },
     "tag REG_NAME: keys of 0 bytes in items of 72 bytes do not fit its nodes"},
    {"ItemShorterThanKey", [](std::string& b, const TagPages& p) { put16(b, p.header * 512u + 18, 8); },
     "keys of 65 bytes in items of 8 bytes do not fit its nodes"},
    {"ItemLargerThanNode", [](std::string& b, const TagPages& p) { put16(b, p.header * 512u + 18, 2000); },
     "keys of 65 bytes in items of 2000 bytes do not fit its nodes"},
    {"RecordZero", [](std::string& b, const TagPages& p) { put32(b, p.firstLeaf * 512u + 8, 0); },
     "holds record number 0"},
};

class MdxReadRejects : public ::testing::TestWithParam<Damage> {};

TEST_P(MdxReadRejects, NamesTheFileAndTheFault) {
  ScratchFolder scratch;
  const std::string path = scratch.file("dams.MDX").string();
  ASSERT_TRUE(writeMdx(path, "dams", {kennelTag("REG_NAME", 65, 1000)}).ok());
  std::string bytes = readBytes(path);
  // 1000 keys make 72 leaves, 5 nodes above them and a root, so the root has children and
  // firstLeaf is a different node, as the damages assume.
  ASSERT_EQ(treeDepth(bytes, 1), 3);
  GetParam().apply(bytes, TagPages(bytes));
  writeBytes(path, bytes);

  Result<std::vector<MdxTag>> read = readMdx(path);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.message().rfind("Index file " + path + " is damaged: ", 0), 0u) << read.message();
  EXPECT_NE(read.message().find(GetParam().fault), std::string::npos) << read.message();
}

INSTANTIATE_TEST_SUITE_P(Damages, MdxReadRejects, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Random damage must end in a result or an error, never a crash or a hang; run under
// AddressSanitizer this also catches every read outside the file.
TEST(MdxRead, SurvivesRandomDamage) {
  ScratchFolder scratch;
  const std::string path = scratch.file("sires.MDX").string();
  ASSERT_TRUE(writeMdx(path, "sires", {kennelTag("REG_NAME", 65, 300), kennelTag("CALL_NAME", 25, 300)}).ok());
  const std::string intact = readBytes(path);
  // The fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 random(20261214);

  for (int round = 0; round < 2000; ++round) {
    // Starts from the intact image so that damage does not build up over the rounds.
    std::string bytes = intact;
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips; ++i) {
      // Half of the damage lands where the structure lives: the header page and the
      // first bytes of each block.
      std::size_t at = random() % bytes.size();
      // Rounds down to the start of a block: 5000 becomes 4096, and the byte hit is one of 4096 to
      // 4127.
      if (random() % 2 == 0) at = at / 1024 * 1024 + random() % 32;
      bytes[at] = static_cast<char>(random());
    }
    // About one round in ten also loses its tail; the new size runs from 0 to one byte less than
    // the full size, so an empty file can occur.
    if (random() % 10 == 0) bytes.resize(random() % bytes.size());
    writeBytes(path, bytes);

    Result<std::vector<MdxTag>> read = readMdx(path);
    // Success is allowed, because a changed key byte, or a random byte equal to the old one, may
    // leave a readable file. An error must at least name the file.
    if (!read.ok()) {
      EXPECT_NE(read.message().find(path), std::string::npos) << read.message();
    }
  }
}

}  // namespace
}  // namespace tobrin

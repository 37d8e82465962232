// Pack, empty, exclusive use and the index written beside the table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>

#include "data/check.h"
#include "data/mdx.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

class Maintenance : public testing::OpenPets {
 protected:
  // Each memo is built from its record's name, so a memo that ends up with the wrong record shows
  // in namesAndNotes().
  void addWithNotes(const std::vector<std::string>& names) {
    for (const std::string& n : names) addRecord(n, "notes of " + n);
  }
  void addRecord(const std::string& name, const std::string& notes) {
    ASSERT_TRUE(table.append().ok());
    ASSERT_TRUE(table.setText("NAME", name).ok());
    ASSERT_TRUE(table.setText("NOTES", notes).ok());
    ASSERT_TRUE(table.post().ok());
  }
  // Takes the numbers the records had when they were added: a delete leaves the other records'
  // numbers alone until a pack, so {3, 1} removes C and A from A to E.
  void deleteRecords(std::initializer_list<int64_t> recNos) {
    for (int64_t r : recNos) {
      ASSERT_TRUE(table.moveToRecNo(r));
      ASSERT_TRUE(table.deleteRecord().ok());
    }
  }
  // "NAME:NOTES" of every record in record-number order.
  std::vector<std::string> namesAndNotes() {
    std::vector<std::string> seen;
    // Counts on record numbers running from 1 without gaps, so call it after a pack. A deleted
    // record leaves recordCount() at once but the numbers close up only in the pack, and the loop
    // would stop short of the last records.
    for (int64_t r = 1; r <= table.recordCount(); ++r) {
      // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so do
      // not compile in a function that returns one.
      EXPECT_TRUE(table.moveToRecNo(r));
      seen.push_back(table.text("NAME") + ":" + table.text("NOTES"));
    }
    return seen;
  }
};

TEST_F(Maintenance, PackRenumbersContiguouslyAndKeepsMemos) {
  addWithNotes({"A", "B", "C", "D", "E"});
  deleteRecords({3, 1});
  Status s = table.pack();
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(namesAndNotes(), (std::vector<std::string>{"B:notes of B", "D:notes of D", "E:notes of E"}));
  const auto memoSize = testing::readFile(dir.file("pets.DBT")).size();
  EXPECT_EQ(memoSize, 4u * 512) << "header and one block per memo after compaction";
}

// Deleted records' memos and replaced memos leave blocks no record uses; pack reclaims them
// by moving memos, and every record keeps its own memo.
TEST_F(Maintenance, PackReclaimsUnusedMemoBlocksAndKeepsEachRecordsMemo) {
  // A memo's header takes 8 bytes of its first 512-byte block, so A needs 1508 bytes or three
  // blocks, D 3008 bytes or six, and B and E one each. F's empty memo takes no block, which is why
  // the size expected at the end leaves it out.
  const std::vector<std::pair<std::string, std::string>> records = {
      {"A", std::string(1500, 'a')}, {"B", "b"}, {"C", std::string(504, 'c')}, {"D", std::string(3000, 'd')},
      {"E", "e"}, {"F", ""}};
  for (const auto& [name, notes] : records) addRecord(name, notes);
  ASSERT_TRUE(table.moveToRecNo(5));
  ASSERT_TRUE(table.edit().ok());
  ASSERT_TRUE(table.setText("NOTES", "e, written again").ok());
  ASSERT_TRUE(table.post().ok());
  // Frees A's three blocks and D's six, on top of the block E's first memo held before it was
  // written again.
  deleteRecords({1, 4});
  Status s = table.pack();
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(namesAndNotes(), (std::vector<std::string>{"B:b", "C:" + std::string(504, 'c'), "E:e, written again", "F:"}));
  // Header, B, C (two blocks: its header and text fill the first exactly), E.
  EXPECT_EQ(testing::readFile(dir.file("pets.DBT")).size(), 5u * 512);
}

// Pack reclaims every unused memo block whatever the layout: the memos past the packed
// length move into freed blocks where they fit, and otherwise all memos after the first
// freed block move down. Each record keeps its own memo and the table checks clean.
struct MemoLayout {
  // Becomes the last part of the test's name, so gtest needs it unique and made of letters, digits
  // and underscores only.
  const char* name;
  std::vector<size_t> memoLengths;  // records A, B, C, ... in order, each with a memo this long
  std::vector<int64_t> rewritten;   // records whose memo is then written again, longer by one
  std::vector<int64_t> deleted;     // then deleted, in this order
  // Counts the file's header block too, so it is 1 when no memo is left. A memo of n characters
  // takes (n + 8) / 512 blocks, rounded down, plus one: 10 gives one, 504 gives two, 700 gives
  // two, 1500 gives three.
  size_t blocksAfter;               // the .DBT's length after pack, in blocks
};

class PackedMemos : public Maintenance, public ::testing::WithParamInterface<MemoLayout> {};

TEST_P(PackedMemos, EveryRecordKeepsItsMemoAndNoBlockIsLeftUnused) {
  const MemoLayout& layout = GetParam();
  // Keyed by name, and names are given out in record order, so walking the map yields the records
  // left in the order pack must keep them.
  std::map<std::string, std::string> memos;
  for (size_t i = 0; i < layout.memoLengths.size(); ++i) {
    const std::string name(1, static_cast<char>('A' + i));
    memos[name] = std::string(layout.memoLengths[i], static_cast<char>('a' + i));
    addRecord(name, memos[name]);
  }
  for (int64_t r : layout.rewritten) {
    ASSERT_TRUE(table.moveToRecNo(r));
    const std::string name = table.text("NAME");
    memos[name] += "+";
    ASSERT_TRUE(table.edit().ok());
    ASSERT_TRUE(table.setText("NOTES", memos[name]).ok());
    ASSERT_TRUE(table.post().ok());
  }
  std::vector<std::string> expected;
  for (int64_t r : layout.deleted) {
    ASSERT_TRUE(table.moveToRecNo(r));
    // The name has to be read before the delete, which moves the cursor off this record.
    memos.erase(table.text("NAME"));
    ASSERT_TRUE(table.deleteRecord().ok());
  }
  for (const auto& [name, notes] : memos) expected.push_back(name + ":" + notes);
  Status s = table.pack();
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(namesAndNotes(), expected);
  EXPECT_EQ(testing::readFile(dir.file("pets.DBT")).size(), layout.blocksAfter * 512);
  // The check reads the files from the folder, so the table is closed first. Opening it again
  // afterwards shows that the files hold the right memos, and not just the Table object that did
  // the packing.
  table.close();
  EXPECT_EQ(checkTable(dir.path(), testing::petsSpec()), std::vector<std::string>{});
  ASSERT_TRUE(table.open().ok());
  EXPECT_EQ(namesAndNotes(), expected);
}

// In memos_of_many_sizes, B is rewritten and then deleted, so both its old and its new block are
// free along with A's six. What stays is C with three blocks, D with two, E with one and F with
// two, which with the header makes 9. In last_memos_into_one_freed_run, A's three blocks take in B
// and C, leaving the header and two blocks.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PackedMemos,
    ::testing::Values(
        MemoLayout{"nothing_to_reclaim", {10, 10, 10}, {}, {}, 4},
        MemoLayout{"last_memo_into_a_freed_block", {10, 10, 10, 10, 10}, {}, {2}, 5},
        MemoLayout{"last_memos_into_one_freed_run", {1500, 10, 10}, {}, {1}, 3},
        MemoLayout{"a_rewritten_memo_into_its_old_blocks", {10, 10, 10}, {2}, {}, 4},
        MemoLayout{"the_last_memo_only_freed", {10, 10, 10}, {}, {3}, 3},
        // C takes two blocks (its header and text fill the first exactly), A's one freed block
        // cannot hold it: B and C move down together.
        MemoLayout{"a_memo_larger_than_any_freed_run", {10, 10, 504}, {}, {1}, 4},
        MemoLayout{"every_memo_deleted", {10, 10}, {}, {1, 2}, 1},
        MemoLayout{"memos_of_many_sizes", {3000, 10, 1500, 504, 10, 700}, {5, 2}, {1, 2}, 9}),
    [](const ::testing::TestParamInfo<MemoLayout>& info) { return std::string(info.param.name); });

TEST_F(Maintenance, PackAndEmptyRewriteTheIndex) {
  // Records 1 to 3 are c, a, b. Deleting record 2 and packing leaves c as 1 and b as 2, so the
  // index, sorted by key, must start with b pointing at record 2; an index not rewritten would
  // still say 3.
  testing::addNames(table, {"c", "a", "b"});
  ASSERT_TRUE(table.moveToRecNo(2));
  ASSERT_TRUE(table.deleteRecord().ok());
  ASSERT_TRUE(table.pack().ok());
  auto tags = readMdx(dir.file("pets.MDX"));
  ASSERT_TRUE(tags.ok()) << tags.message();
  ASSERT_EQ(tags->size(), 1u);
  ASSERT_EQ(tags->front().entries.size(), 2u);
  // Comparing the first character alone keeps the check independent of any padding up to the
  // field's 20 characters.
  EXPECT_EQ(tags->front().entries[0].key.substr(0, 1), "b");
  EXPECT_EQ(tags->front().entries[0].recNo, 2u);
  ASSERT_TRUE(table.empty().ok());
  EXPECT_EQ(table.recordCount(), 0);
  tags = readMdx(dir.file("pets.MDX"));
  ASSERT_TRUE(tags.ok());
  EXPECT_TRUE(tags->front().entries.empty());
  testing::addNames(table, {"z"});
  EXPECT_EQ(table.recNo(), 1) << "numbering restarts at 1";
}

TEST_F(Maintenance, PackKeepsTheHoldersAndTheSelectedTag) {
  // The fixture has opened this Table already, so this is its second holder, and the pack must
  // leave both counted.
  ASSERT_TRUE(table.open().ok());
  testing::addNames(table, {"b", "a"});
  ASSERT_TRUE(table.selectTag("NAME").ok());
  ASSERT_TRUE(table.pack().ok());
  EXPECT_EQ(table.openCount(), 2);
  EXPECT_EQ(table.selectedTag(), "NAME");
  // Record 1 is b, so a comes first only if the cursor still follows the NAME tag after the pack.
  table.first();
  EXPECT_EQ(table.text("NAME"), "a");
}

TEST_F(Maintenance, BatchWritesTheIndexOnceAtItsEnd) {
  ASSERT_TRUE(table.selectTag("NAME").ok());
  ASSERT_TRUE(table.beginBatch().ok());
  testing::addNames(table, {"c", "a", "b"});
  EXPECT_EQ(table.recordCount(), 3);
  EXPECT_TRUE(readMdx(dir.file("pets.MDX"))->front().entries.empty()) << "the index waits for the batch's end";
  ASSERT_TRUE(table.endBatch().ok());
  EXPECT_EQ(readMdx(dir.file("pets.MDX"))->front().entries.size(), 3u);
  EXPECT_EQ(testing::namesInOrder(table), (std::vector<std::string>{"a", "b", "c"}));

  ASSERT_TRUE(table.beginBatch().ok());
  testing::addNames(table, {"d", "e"});
  // Read while the batch is open, when d and e are already in the .DBF. The smaller size after
  // close() shows that their records were cut off again, not merely left out of the index.
  const std::string dbf = testing::readFile(dir.file("pets.DBF"));
  table.close();  // an unfinished batch is dropped
  EXPECT_EQ(readMdx(dir.file("pets.MDX"))->front().entries.size(), 3u);
  EXPECT_LT(testing::readFile(dir.file("pets.DBF")).size(), dbf.size());
  ASSERT_TRUE(table.open().ok());
  EXPECT_EQ(table.recordCount(), 3);
}

TEST_F(Maintenance, AbandonedBatchLeavesTheFilesAsTheyWere) {
  testing::addNames(table, {"a"});
  const std::string dbf = testing::readFile(dir.file("pets.DBF"));
  const std::string dbt = testing::readFile(dir.file("pets.DBT"));
  ASSERT_TRUE(table.beginBatch().ok());
  // At 700 characters each memo takes two blocks, so the .DBT comparison below covers memo blocks
  // as well as the records in the .DBF.
  for (const char* name : {"b", "c"}) addRecord(name, std::string(700, 'n'));
  EXPECT_EQ(table.recordCount(), 3);
  // Unlike close(), this leaves the table open, so the count and the cursor must be right again
  // straight away: the cursor cannot stay on a record that was dropped.
  table.abandonBatch();
  EXPECT_EQ(table.recordCount(), 1);
  EXPECT_EQ(table.text("NAME"), "a");
  EXPECT_EQ(testing::readFile(dir.file("pets.DBF")), dbf);
  EXPECT_EQ(testing::readFile(dir.file("pets.DBT")), dbt);
}

TEST_F(Maintenance, AnotherHolderOfTheFileBlocksPackEmptyAndExclusiveOpen) {
  testing::addNames(table, {"A", "B"});
  ASSERT_TRUE(table.moveToRecNo(1));
  ASSERT_TRUE(table.deleteRecord().ok());
  Table other(testing::petsSpec(), dir.path());  // a second open file description, as another program has
  ASSERT_TRUE(other.open().ok());
  const std::string busy = table.path() + " is in use by another program";
  Status s = table.pack();
  EXPECT_EQ(s.message(), busy);
  EXPECT_EQ(table.empty().message(), busy);
  // The one record counted is B. A was deleted before the refusals, and neither the refused pack
  // nor the refused empty took anything more.
  EXPECT_EQ(table.recordCount(), 1) << "nothing changed";
  Table third(testing::petsSpec(), dir.path());
  EXPECT_EQ(third.openExclusive().message(), busy);
  // Once this holder lets go, the pack succeeds although the third Table still exists: its refused
  // exclusive open left no hold on the file.
  other.close();
  EXPECT_TRUE(table.pack().ok());
}

TEST_F(Maintenance, AnotherProgramsFlockLockIsHonoured) {
  testing::addNames(table, {"A"});
  const int other = ::open(dir.file("pets.DBF").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(other, LOCK_SH), 0);
  const std::string busy = table.path() + " is in use by another program";
  EXPECT_EQ(table.pack().message(), busy);
  Table second(testing::petsSpec(), dir.path());
  EXPECT_TRUE(second.open().ok()) << "sharing is fine";
  second.close();
  // flock without LOCK_NB waits instead of failing, so both tables must let go of the file before
  // the exclusive lock is asked for; a shared lock still held by either would hang the test.
  table.close();
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_EQ(second.open().message(), busy);
  ::close(other);
  EXPECT_TRUE(second.openExclusive().ok());
}

TEST_F(Maintenance, ExclusiveOpenKeepsOthersOut) {
  // The fixture's open is one that others can share, so it is given up before the file is taken
  // exclusively.
  table.close();
  ASSERT_TRUE(table.openExclusive().ok());
  Table other(testing::petsSpec(), dir.path());
  Status s = other.open();
  EXPECT_EQ(s.message(), table.path() + " is in use by another program");
}

}  // namespace
}  // namespace tobrin

// The cursor rules the screens rely on: indicators, counts, tag order, locate.
#include <gtest/gtest.h>

#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

using Cursor = testing::OpenPets;

// Record number 0 stands for no record. Moving in any direction on an empty table must leave both
// indicators set.
TEST_F(Cursor, EmptyTableHasBothIndicatorsAndReadsEmpty) {
  EXPECT_TRUE(table.bof());
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.recordCount(), 0);
  EXPECT_EQ(table.recNo(), 0);
  table.next();
  table.prior();
  table.last();
  EXPECT_TRUE(table.bof() && table.eof());
  EXPECT_EQ(table.text("NAME"), "");
}

// A record was saved before the close, so the empty answers come from the table being closed and
// not from it having no data.
TEST_F(Cursor, ClosedTableReadsEmpty) {
  testing::addNames(table, {"Rex"});
  table.close();
  EXPECT_FALSE(table.isOpen());
  EXPECT_EQ(table.text("NAME"), "");
  EXPECT_EQ(table.recordCount(), 0);
  EXPECT_TRUE(table.bof() && table.eof());
}

// Walks three records to show that the two ends differ in how they are reached: first() and last()
// set their indicator at once, while next() sets eof only when it is called on the last record and
// cannot move.
TEST_F(Cursor, MovesSetAndClearIndicators) {
  testing::addNames(table, {"A", "B", "C"});
  table.first();
  EXPECT_TRUE(table.bof());
  EXPECT_FALSE(table.eof());
  EXPECT_EQ(table.recNo(), 1);
  table.prior();
  EXPECT_TRUE(table.bof());
  EXPECT_EQ(table.recNo(), 1) << "prior from the first stays";
  table.next();
  EXPECT_FALSE(table.bof());
  EXPECT_FALSE(table.eof());
  EXPECT_EQ(table.text("NAME"), "B");
  table.next();
  EXPECT_FALSE(table.eof()) << "landing on the last record is not the end yet";
  table.next();
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.recNo(), 3) << "next from the last stays";
  table.last();
  EXPECT_TRUE(table.eof());
  // Moving back off the end clears eof and goes to record 2, so the earlier refused next() did not
  // count as a step.
  table.prior();
  EXPECT_FALSE(table.eof());
  EXPECT_EQ(table.recNo(), 2);
}

// Deleting does not renumber: with record 2 gone, C is still 3 and D still 4. The reopen shows
// that the deletion was saved in the file, and number 2 stays refused.
TEST_F(Cursor, DeletedRecordsAreSkippedAndNotCounted) {
  testing::addNames(table, {"A", "B", "C", "D"});
  ASSERT_TRUE(table.moveToRecNo(2));
  ASSERT_TRUE(table.deleteRecord().ok());
  EXPECT_EQ(table.recordCount(), 3);
  EXPECT_EQ(table.recNo(), 3) << "the cursor moves to the next record";
  EXPECT_EQ(testing::namesInOrder(table), (std::vector<std::string>{"A", "C", "D"}));
  table.close();
  ASSERT_TRUE(table.open().ok());
  EXPECT_EQ(table.recordCount(), 3);
  EXPECT_FALSE(table.moveToRecNo(2));
}

// Keys compare byte by byte, so capitals (B is 0x42) come before small letters (a is 0x61) and
// "Bravo" and "bravo" are far apart. The tag itself is found whatever the case of its name.
TEST_F(Cursor, TagOrderFollowsRawKeyBytesWhileRecNoStaysPhysical) {
  testing::addNames(table, {"delta", "Bravo", "alpha", "Charlie", "bravo"});
  ASSERT_TRUE(table.selectTag("name").ok());
  EXPECT_EQ(testing::namesInOrder(table), (std::vector<std::string>{"Bravo", "Charlie", "alpha", "bravo", "delta"}));
  table.first();
  EXPECT_EQ(table.recNo(), 2);
  ASSERT_TRUE(table.append().ok());
  ASSERT_TRUE(table.setText("NAME", "Able").ok());
  ASSERT_TRUE(table.post().ok());
  // The new record is physically the sixth, although "Able" sorts ahead of all the others.
  EXPECT_EQ(table.recNo(), 6);
  table.first();
  EXPECT_EQ(table.text("NAME"), "Able");
  ASSERT_TRUE(table.selectTag("").ok());
  EXPECT_EQ(testing::namesInOrder(table).front(), "delta");
  EXPECT_FALSE(table.selectTag("NOPE").ok());
}

struct LocateCase {
  const char* value;
  bool caseInsensitive;
  bool partial;
  int64_t expectRecNo;  // 0: not found
};

class Locate : public Cursor, public ::testing::WithParamInterface<LocateCase> {};

// The records are Rexford 1, Max 2, rex 3, Rex 4 and Ärger 5. Starting on 2, which no case looks
// for, tells a failed search from a hit, and expecting 1 proves the search does not begin at the
// cursor.
TEST_P(Locate, FindsFirstMatchOrStaysPut) {
  testing::addNames(table, {"Rexford", "Max", "rex", "Rex", "Ärger"});
  ASSERT_TRUE(table.moveToRecNo(2));
  const LocateCase& c = GetParam();
  const bool found = table.locate("name", c.value, {c.caseInsensitive, c.partial});
  EXPECT_EQ(found, c.expectRecNo != 0);
  EXPECT_EQ(table.recNo(), c.expectRecNo ? c.expectRecNo : 2);
}

// "re" with case respected skips Rexford and finds rex, 3. "REX" as a whole value, ignoring case,
// also gives 3: Rexford is longer, and rex comes before Rex. "är" finding Ärger shows that case
// folding covers accented letters.
INSTANTIATE_TEST_SUITE_P(Cases, Locate,
                         ::testing::Values(LocateCase{"re", true, true, 1}, LocateCase{"re", false, true, 3},
                                           LocateCase{"Rex", false, false, 4}, LocateCase{"REX", true, false, 3},
                                           LocateCase{"rexf", true, true, 1}, LocateCase{"zed", true, true, 0},
                                           LocateCase{"är", true, true, 5}, LocateCase{"Rex 🐕", true, true, 0},
                                           LocateCase{"", true, true, 1}));

// In physical order Rexford, record 1, would match first. Under the tag the shorter Rex sorts
// ahead of it, so the answer is record 2.
TEST_F(Cursor, LocateFollowsTagOrder) {
  testing::addNames(table, {"Rexford", "Rex"});
  ASSERT_TRUE(table.selectTag("NAME").ok());
  ASSERT_TRUE(table.locate("NAME", "rex", {true, true}));
  EXPECT_EQ(table.recNo(), 2);
}

// Positions count from 0 in the order of the selected tag: Bravo 0, alpha 1, delta 2. Position 2
// is thus record 1.
TEST_F(Cursor, PositionsFollowTheReadOrder) {
  testing::addNames(table, {"delta", "Bravo", "alpha"});
  ASSERT_TRUE(table.selectTag("NAME").ok());
  ASSERT_TRUE(table.moveToPosition(2));
  EXPECT_EQ(table.text("NAME"), "delta");
  EXPECT_EQ(table.position(), 2);
  // Unlike last(), going to the final position directly does not set eof.
  EXPECT_FALSE(table.bof() || table.eof());
  EXPECT_FALSE(table.moveToPosition(3));
  EXPECT_FALSE(table.moveToPosition(-1));
  EXPECT_EQ(table.recNo(), 1) << "a refused move stays put";
  ASSERT_TRUE(table.append().ok());
  EXPECT_EQ(table.position(), -1) << "a new record has no place yet";
}

// textAt() takes a position and a field index and reads saved rows. The record being edited is at
// position 1, so reading it there must give the old name, while text() gives the unsaved one.
TEST_F(Cursor, TextAtReadsOtherRowsWithoutDisturbingAnEdit) {
  testing::addNames(table, {"Ace", "Bella", "Max"});
  const int name = table.fieldIndex("NAME");
  ASSERT_TRUE(table.moveToPosition(1));
  ASSERT_TRUE(table.edit().ok());
  ASSERT_TRUE(table.setText("NAME", "Belle").ok());
  EXPECT_EQ(table.textAt(0, name), "Ace");
  EXPECT_EQ(table.textAt(1, name), "Bella") << "the saved text, not the edit";
  // One past the last row reads as empty and is not an error.
  EXPECT_EQ(table.textAt(3, name), "");
  // Still in Edit: reading other rows neither posted nor cancelled the change.
  EXPECT_EQ(table.state(), Table::State::Edit);
  EXPECT_EQ(table.text("NAME"), "Belle");
  ASSERT_TRUE(table.post().ok());
  EXPECT_EQ(table.textAt(1, name), "Belle");
}

}  // namespace
}  // namespace tobrin

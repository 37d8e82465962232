// A range on an index key: the cursor sees the records of one key alone (a dam's seasons),
// through moves, counts, positions, locate, posts, deletes and packs, while every other
// record stays in the file untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

class Range : public testing::OpenPets {
 protected:
  // Rex at records 2, 4 and 6 among others, each with its record number as AGE so the
  // records can be told apart.
  void SetUp() override {
    // Must come first: it creates the files and opens the table that the lines below fill.
    OpenPets::SetUp();
    testing::addNames(table, {"Ann", "Rex", "Bob", "Rex", "Rexa", "Rex", "Zed"});
    for (int64_t r = 1; r <= 7; ++r) {
      ASSERT_TRUE(table.moveToRecNo(r));
      ASSERT_TRUE(table.edit().ok());
      ASSERT_TRUE(table.setNumber("AGE", double(r)).ok());
      ASSERT_TRUE(table.post().ok());
    }
  }

  std::vector<int64_t> recNosForward() {
    std::vector<int64_t> seen;
    for (table.first(); !table.eof(); table.next()) seen.push_back(table.recNo());
    return seen;
  }
  std::vector<int64_t> recNosBackward() {
    std::vector<int64_t> seen;
    // Reaching record 2 by prior() leaves bof() false, so 2 is still collected; the next prior()
    // stays there and turns bof() true, which ends the walk.
    for (table.last(); !table.bof(); table.prior()) seen.push_back(table.recNo());
    return seen;
  }
};

TEST_F(Range, TheCursorSeesTheKeysRecordsAlone) {
  // The tag is found whatever its case, and setRange also selects it, so no selectTag call is
  // needed before the range takes effect.
  ASSERT_TRUE(table.setRange("name", "Rex").ok());
  EXPECT_EQ(table.recNo(), 2) << "the range starts on its first record";
  EXPECT_EQ(table.recordCount(), 3);
  EXPECT_EQ(recNosForward(), (std::vector<int64_t>{2, 4, 6})) << "Rexa shares the prefix, not the key";
  EXPECT_EQ(recNosBackward(), (std::vector<int64_t>{6, 4, 2}));
  table.first();
  // first() sets bof() at once, unlike arriving at the same record by prior().
  EXPECT_TRUE(table.bof());
  table.prior();
  EXPECT_EQ(table.recNo(), 2) << "prior from the range's first stays";
  table.last();
  table.next();
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.recNo(), 6) << "next from the range's last stays";

  // Positions count from 0 within the range, not the file: record 6 is the third Rex, hence 2, and
  // position 1 is record 4.
  EXPECT_EQ(table.position(), 2);
  ASSERT_TRUE(table.moveToPosition(1));
  EXPECT_EQ(table.recNo(), 4);
  EXPECT_FALSE(table.moveToPosition(3));
  // textAt reads by position without moving the cursor, and gives an empty text past the range's
  // end. The cursor is still on record 4 below, after these reads, the refused moves and the
  // failed locate.
  EXPECT_EQ(table.textAt(0, table.fieldIndex("AGE")), "2");
  EXPECT_EQ(table.textAt(3, table.fieldIndex("AGE")), "");

  EXPECT_FALSE(table.moveToRecNo(3)) << "Bob lies outside the range";
  EXPECT_FALSE(table.locate("NAME", "Bob"));
  EXPECT_EQ(table.recNo(), 4);
  ASSERT_TRUE(table.locate("AGE", "6"));
  EXPECT_EQ(table.recNo(), 6);
}

TEST_F(Range, AKeyWithoutRecordsIsAnEmptyTable) {
  // A key that no record has is no error: the range is set and simply empty, with record number 0
  // and position -1 standing for no record.
  ASSERT_TRUE(table.setRange("name", "Max").ok());
  EXPECT_EQ(table.recordCount(), 0);
  EXPECT_TRUE(table.bof() && table.eof());
  EXPECT_EQ(table.recNo(), 0);
  EXPECT_EQ(table.position(), -1);
  EXPECT_EQ(table.text("NAME"), "");
  table.last();
  table.next();
  EXPECT_EQ(table.recNo(), 0);
}

TEST_F(Range, TheKeyIsMatchedAsTheFieldHoldsIt) {
  ASSERT_TRUE(table.setRange("NAME", "Rex   ").ok());
  EXPECT_EQ(table.recordCount(), 3) << "trailing blanks aside";
  // A new range replaces the one in force; no clearRange is needed between them.
  ASSERT_TRUE(table.setRange("NAME", "rex").ok());
  EXPECT_EQ(table.recordCount(), 0) << "case and all";
}

TEST_F(Range, PostsDeletesAndPacksKeepItAndTheOtherRecords) {
  ASSERT_TRUE(table.setRange("name", "Rex").ok());
  ASSERT_TRUE(table.append().ok());
  ASSERT_TRUE(table.setText("NAME", "Rex").ok());
  ASSERT_TRUE(table.post().ok());
  EXPECT_EQ(table.recNo(), 8);
  EXPECT_EQ(table.recordCount(), 4);

  // A record posted under another key leaves the range; the cursor stays within it.
  ASSERT_TRUE(table.append().ok());
  ASSERT_TRUE(table.setText("NAME", "Amy").ok());
  ASSERT_TRUE(table.post().ok());
  EXPECT_EQ(table.recordCount(), 4);
  EXPECT_EQ(table.text("NAME"), "Rex");

  ASSERT_TRUE(table.moveToRecNo(4));
  ASSERT_TRUE(table.deleteRecord().ok());
  EXPECT_EQ(table.recNo(), 6) << "on to the range's next record";
  // The last Rex is now record 8, posted above; equal keys follow record order.
  table.last();
  ASSERT_TRUE(table.deleteRecord().ok());
  EXPECT_EQ(table.recNo(), 6) << "the range's last deleted: back on the one before";
  ASSERT_TRUE(table.pack().ok());
  EXPECT_EQ(table.recordCount(), 2);
  // Records 4 and 8 are gone, so Rexa moves from 5 to 4 and the Rex at 6 becomes 5. The range
  // follows the new numbers.
  EXPECT_EQ(recNosForward(), (std::vector<int64_t>{2, 5})) << "renumbered by the pack";

  table.clearRange();
  // clearRange leaves the NAME tag selected, so all seven names come sorted; in record order Ann
  // would be first and Amy last.
  EXPECT_EQ(testing::namesInOrder(table), (std::vector<std::string>{"Amy", "Ann", "Bob", "Rex", "Rex", "Rexa", "Zed"}));
  table.close();
  ASSERT_TRUE(table.open().ok());
  EXPECT_EQ(table.recordCount(), 7) << "the packed file counts every record kept";
}

TEST_F(Range, ItHoldsWhileItsTagIsSelectedAndEndsWithTheLastClose) {
  ASSERT_TRUE(table.setRange("name", "Rex").ok());
  // An empty tag name returns to record order. The range is set aside rather than dropped, and
  // applies again once NAME is selected.
  ASSERT_TRUE(table.selectTag("").ok());
  EXPECT_EQ(table.recordCount(), 7);
  ASSERT_TRUE(table.selectTag("NAME").ok());
  EXPECT_EQ(table.recordCount(), 3);

  ASSERT_TRUE(table.open().ok());
  table.close();
  EXPECT_EQ(table.recordCount(), 3) << "another holder's close leaves it";
  table.close();
  ASSERT_TRUE(table.open().ok());
  // Selecting the tag again shows that the range is really gone, and not just waiting for its tag
  // as it did above.
  ASSERT_TRUE(table.selectTag("NAME").ok());
  EXPECT_EQ(table.recordCount(), 7);
  EXPECT_FALSE(table.hasRange());
}

TEST_F(Range, ARangeItCannotHoldIsRefused) {
  EXPECT_EQ(table.setRange("AGE", "2").message(), table.path() + ": the table has no index tag AGE");
  // NAME holds 20 characters, so 21 is the shortest key that is too long. It is refused rather
  // than cut to fit.
  EXPECT_EQ(table.setRange("NAME", std::string(21, 'x')).message(),
            table.path() + ": '" + std::string(21, 'x') + "' is longer than field NAME holds");
  EXPECT_FALSE(table.hasRange());
  EXPECT_EQ(table.recordCount(), 7);
}

}  // namespace
}  // namespace tobrin

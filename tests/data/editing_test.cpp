// Edit, append, post, cancel and the refusals of post.
#include <gtest/gtest.h>

#include "data/schema.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

using Editing = testing::OpenPets;

// With no record to change, edit() acts like append(): the state is Insert, and the post creates
// record 1.
TEST_F(Editing, EditOnAnEmptyTableStartsANewRecord) {
  ASSERT_TRUE(table.edit().ok());
  EXPECT_EQ(table.state(), Table::State::Insert);
  ASSERT_TRUE(table.setText("NAME", "First").ok());
  ASSERT_TRUE(table.post().ok());
  EXPECT_EQ(table.recordCount(), 1);
  EXPECT_EQ(table.recNo(), 1);
}

// The first post gives the memo a saved value to return to. During the second edit text() shows
// the unsaved values, so the checks before cancel() prove that there was something to undo.
TEST_F(Editing, CancelRestoresSavedValuesIncludingMemo) {
  testing::addNames(table, {"Rex"});
  ASSERT_TRUE(table.edit().ok());
  ASSERT_TRUE(table.setText("NOTES", "kept").ok());
  ASSERT_TRUE(table.post().ok());
  ASSERT_TRUE(table.edit().ok());
  ASSERT_TRUE(table.setText("NAME", "Max").ok());
  ASSERT_TRUE(table.setText("NOTES", "changed").ok());
  EXPECT_EQ(table.text("NAME"), "Max");
  EXPECT_EQ(table.text("NOTES"), "changed");
  table.cancel();
  EXPECT_EQ(table.text("NAME"), "Rex");
  EXPECT_EQ(table.text("NOTES"), "kept");
  EXPECT_EQ(table.state(), Table::State::Browse);
}

// The cursor is put on A first, since B was added last: ending on A shows that dropping the new
// record returns to where append() was called. Until it is posted, the new record has number 0.
TEST_F(Editing, CancelledAppendReturnsToThePreviousRecord) {
  testing::addNames(table, {"A", "B"});
  table.first();
  ASSERT_TRUE(table.append().ok());
  EXPECT_EQ(table.recNo(), 0);
  ASSERT_TRUE(table.setText("NAME", "C").ok());
  ASSERT_TRUE(table.deleteRecord().ok()) << "deleting a record being appended only drops it";
  EXPECT_EQ(table.recordCount(), 2);
  EXPECT_EQ(table.text("NAME"), "A");
}

// The refusal comes back as a Status with a message, and the saved value stays as it was.
TEST_F(Editing, WritesNeedEditOrInsert) {
  testing::addNames(table, {"A"});
  Status s = table.setText("NAME", "B");
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("not in edit or insert mode"), std::string::npos);
  EXPECT_EQ(table.text("NAME"), "A");
}

TEST_F(Editing, PostIsVisibleToAnotherOpenOfTheFile) {
  testing::addNames(table, {"A"});
  ASSERT_TRUE(table.edit().ok());
  ASSERT_TRUE(table.setText("PRICE", "19.99").ok());
  ASSERT_TRUE(table.setDate("BORN", Date{std::chrono::year(2020), std::chrono::month(5), std::chrono::day(7)}).ok());
  ASSERT_TRUE(table.post().ok());
  // Opened while the first table is still open, so the values must have reached the file with the
  // post and not wait for a close. The price "19.99" reads as 1999 cents.
  Table other(testing::petsSpec(), dir.path());
  ASSERT_TRUE(other.open().ok());
  EXPECT_EQ(other.cents("PRICE"), 1999);
  EXPECT_EQ(other.text("BORN"), "2020-05-07");
  EXPECT_EQ(other.number("PRICE"), 19.99);
}

// Memos are read through a mapping of the memo file made at the first read: memos written
// after it, by this open or another, lie past it and must still be read.
TEST_F(Editing, MemosWrittenAfterTheFirstReadAreRead) {
  ASSERT_TRUE(table.append().ok());
  ASSERT_TRUE(table.setText("NOTES", "first").ok());
  ASSERT_TRUE(table.post().ok());
  // This read makes the mapping that the later, longer memos lie beyond. Without it the test would
  // not reach the case it is for.
  EXPECT_EQ(table.text("NOTES"), "first");
  ASSERT_TRUE(table.edit().ok());
  ASSERT_TRUE(table.setText("NOTES", std::string(1500, 'b')).ok());
  ASSERT_TRUE(table.post().ok());
  EXPECT_EQ(table.text("NOTES"), std::string(1500, 'b'));

  Table other(testing::petsSpec(), dir.path());
  ASSERT_TRUE(other.open().ok());
  EXPECT_EQ(other.text("NOTES"), std::string(1500, 'b'));
  ASSERT_TRUE(other.append().ok());
  ASSERT_TRUE(other.setText("NOTES", std::string(3000, 'c')).ok());
  ASSERT_TRUE(other.post().ok());
  // The last record was appended through the other open. This table has to refresh before last()
  // can reach it.
  ASSERT_TRUE(table.refresh().ok());
  table.last();
  EXPECT_EQ(table.text("NOTES"), std::string(3000, 'c'));
}

// Leaves out one required field at a time, so each message must name the right one. A refused post
// keeps the record in Insert with its values, which lets the user fill the gap and post again;
// DATE is set only once here.
TEST(RequiredFields, PostRefusesAnEmptyRequiredFieldNamingIt) {
  TempFolder dir;
  const TableSpec& costs = *findTable("costs");
  testing::createTable(dir.path(), costs);
  Table t(costs, dir.path());
  ASSERT_TRUE(t.open().ok());
  ASSERT_TRUE(t.append().ok());
  ASSERT_TRUE(t.setText("VENDOR", "Feed Store").ok());
  Status s = t.post();
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("field DATE must have a value"), std::string::npos) << s.message();
  EXPECT_EQ(t.state(), Table::State::Insert);
  ASSERT_TRUE(t.setText("DATE", "2026-12-01").ok());
  ASSERT_TRUE(t.setText("VENDOR", "").ok());
  s = t.post();
  EXPECT_NE(s.message().find("field VENDOR must have a value"), std::string::npos) << s.message();
  EXPECT_EQ(t.recordCount(), 0) << "nothing written";
  ASSERT_TRUE(t.setText("VENDOR", "Vet").ok());
  EXPECT_TRUE(t.post().ok());
}

// The memo shrinks from 600 characters to 5 and then to none. Each text must come back exactly,
// with no tail of the longer one before it.
TEST_F(Editing, MemoChangesGoToFreshBlocks) {
  testing::addNames(table, {"A"});
  ASSERT_TRUE(table.edit().ok());
  ASSERT_TRUE(table.setText("NOTES", std::string(600, 'a')).ok());
  ASSERT_TRUE(table.post().ok());
  ASSERT_TRUE(table.edit().ok());
  ASSERT_TRUE(table.setText("NOTES", "short").ok());
  ASSERT_TRUE(table.post().ok());
  EXPECT_EQ(table.text("NOTES"), "short");
  ASSERT_TRUE(table.edit().ok());
  ASSERT_TRUE(table.setText("NOTES", "").ok());
  ASSERT_TRUE(table.post().ok());
  EXPECT_EQ(table.text("NOTES"), "");
}

}  // namespace
}  // namespace tobrin

// The data module's tables, counted opens, and a new database's starting content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/data_module.h"
#include "data/new_database.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

// Builds a complete new database in an empty folder for each test. The tables must exist before
// data.create() runs, because that call already opens one of them.
class NewDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = createMissingTables(dir.path(), {"/pics/placeholder.png", "/sounds/error.wav"});
    ASSERT_TRUE(created.ok()) << created.message();
    // The result names the tables that were created, and in an empty folder that is all of them.
    EXPECT_EQ(created->size(), allTables().size());
    ASSERT_TRUE(data.create().ok());
  }
  // Must be declared before data, whose initializer uses its path. The folder is then also
  // destroyed after the module.
  TempFolder dir;
  DataModule1 data{dir.path()};
};

// Of the tables read here only Dogsec is open already; Dogdef and Hdrs have to be opened first.
// The first path given to createMissingTables() lands in EXAMPLE, the second in both SOUND_NAME
// and DEFSOUND.
TEST_F(NewDatabase, StartingRecordsAreThere) {
  EXPECT_TRUE(data.Dogsec.isOpen()) << "sec opens with the module";
  EXPECT_EQ(data.Dogsec.text("SEC"), "n");
  EXPECT_EQ(data.Dogsec.text("AUTH"), "b");
  ASSERT_TRUE(data.Dogdef.open().ok());
  EXPECT_EQ(data.Dogdef.recordCount(), 1);
  EXPECT_EQ(data.Dogdef.number("GEST"), 63);
  EXPECT_EQ(data.Dogdef.text("START"), "y");
  EXPECT_EQ(data.Dogdef.text("STATUSBAR"), "y");
  EXPECT_EQ(data.Dogdef.text("REG_NAME"), "n");
  EXPECT_EQ(data.Dogdef.text("EXAMPLE"), "/pics/placeholder.png");
  EXPECT_EQ(data.Dogdef.text("SOUND_NAME"), "/sounds/error.wav");
  EXPECT_EQ(data.Dogdef.text("DEFSOUND"), "/sounds/error.wav");
  ASSERT_TRUE(data.Hdrs.open().ok());
  EXPECT_EQ(data.Hdrs.recordCount(), 0);
}

// The lists hold bare file names, so each is looked up inside the database folder. A name without
// a file would fail here.
TEST_F(NewDatabase, BackupListsNameEveryFileThatExists) {
  for (Table* list : {&data.DBFs, &data.DBTs, &data.MDXs}) {
    ASSERT_TRUE(list->open().ok());
    EXPECT_GT(list->recordCount(), 0);
    for (const std::string& name : testing::namesInOrder(*list, "FILENAME"))
      EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
  }
  data.MDXs.first();
  // The order is compared too, and it is not alphabetical. The seasons come last, the same place
  // they get when they are added to an older database.
  EXPECT_EQ(testing::namesInOrder(data.MDXs, "FILENAME"),
            (std::vector<std::string>{"dams.MDX", "sires.MDX", "obtained.MDX", "seasons.MDX"}));
}

// No test line selects a tag: opening this table does it. "Auction" is appended last but must be
// read first, and the tag must be selected again after a close and a reopen.
TEST_F(NewDatabase, ObtainedIsAlwaysInTagOrder) {
  ASSERT_TRUE(data.Obtained.open().ok());
  testing::addNames(data.Obtained, {});
  ASSERT_TRUE(data.Obtained.append().ok());
  ASSERT_TRUE(data.Obtained.setText("ACQ_LIST", "Auction").ok());
  ASSERT_TRUE(data.Obtained.post().ok());
  auto names = testing::namesInOrder(data.Obtained, "ACQ_LIST");
  // std::is_sorted compares strings by their bytes, so it would also catch an order that ignores
  // case.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << names.front();
  EXPECT_EQ(names.front(), "Auction");
  data.Obtained.close();
  ASSERT_TRUE(data.Obtained.open().ok());
  EXPECT_EQ(data.Obtained.selectedTag(), "ACQ_LIST");
}

// Two opens need two closes. The first close lowers the count and drops the pending edit, so the
// remaining holder sees the saved "Rex" in Browse state; the second one really closes the table.
TEST_F(NewDatabase, OpenAndCloseAreCountedPerHolder) {
  Table& dogs = data.Dogs;
  ASSERT_TRUE(dogs.open().ok());  // the parent screen
  testing::addNames(dogs, {"Rex"});
  ASSERT_TRUE(dogs.open().ok());  // a child screen
  ASSERT_TRUE(dogs.edit().ok());
  ASSERT_TRUE(dogs.setText("NAME", "unsaved").ok());
  dogs.close();  // the child leaves: its unsaved edit goes, the table stays open
  EXPECT_TRUE(dogs.isOpen());
  EXPECT_EQ(dogs.state(), Table::State::Browse);
  EXPECT_EQ(dogs.text("NAME"), "Rex");
  dogs.close();
  EXPECT_FALSE(dogs.isOpen());
  EXPECT_EQ(dogs.text("NAME"), "");
}

// Case does not matter, and either name will do: the object Wlists is found through its file name,
// wlist. An unknown name gives a null pointer, which callers have to check.
TEST_F(NewDatabase, TablesAreReachedByObjectOrFileName) {
  EXPECT_EQ(data.table("pens"), &data.pens);
  EXPECT_EQ(data.table("PENS"), &data.pens);
  EXPECT_EQ(data.table("wlist"), &data.Wlists);
  EXPECT_EQ(data.table("nothing"), nullptr);
}

// Removing the data and memo files of dogs makes it the one table to create again. The third call
// creates nothing, so repeating the call on a complete folder is harmless.
TEST(NewDatabaseCreation, OnlyMissingTablesAreCreated) {
  TempFolder dir;
  ASSERT_TRUE(createMissingTables(dir.path(), {}).ok());
  std::filesystem::remove(dir.file("dogs.DBF"));
  std::filesystem::remove(dir.file("dogs.DBT"));
  {
    Table dams(*findTable("dams"), dir.path());
    ASSERT_TRUE(dams.open().ok());
    testing::addNames(dams, {});
  }
  auto again = createMissingTables(dir.path(), {});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, (std::vector<std::string>{"dogs"}));
  EXPECT_TRUE(createMissingTables(dir.path(), {})->empty());
}

// DAM is as wide as the dams' REG_NAME, so any registered name fits without being cut. If one
// width changes, the other has to follow.
TEST_F(NewDatabase, SeasonsAreKeptInTheDamsNameOrder) {
  Table& seasons = data.Seasons;
  EXPECT_EQ(data.table("seasons"), &seasons);
  ASSERT_TRUE(seasons.open().ok());
  EXPECT_EQ(seasons.fieldIndex("DAM"), 0);
  EXPECT_EQ(seasons.fields()[0].width, findTable("dams")->field("REG_NAME")->width);
  // Added out of order as records 1, 2 and 3; under the DAM tag they must read as 2, 3, 1.
  for (const char* dam : {"Willow", "Amber", "Maple"}) {
    ASSERT_TRUE(seasons.append().ok());
    ASSERT_TRUE(seasons.setText("DAM", dam).ok());
    ASSERT_TRUE(seasons.setText("START", "2025-03-01").ok());
    ASSERT_TRUE(seasons.setText("NOTES", std::string("Season of ") + dam).ok());
    ASSERT_TRUE(seasons.post().ok());
  }
  ASSERT_TRUE(seasons.selectTag("DAM").ok());
  EXPECT_EQ(testing::namesInOrder(seasons, "DAM"), (std::vector<std::string>{"Amber", "Maple", "Willow"}));
  seasons.first();
  EXPECT_EQ(seasons.text("NOTES"), "Season of Amber");
  EXPECT_EQ(seasons.text("START"), "2025-03-01");
  // The new record has no DAM, so post() refuses it. It stays pending after the refusal, and
  // cancel() is what gets rid of it.
  ASSERT_TRUE(seasons.append().ok());
  EXPECT_FALSE(seasons.post().ok()) << "a season belongs to a dam";
  seasons.cancel();
  seasons.close();
}

// Posts the names one by one, so they are stored in the order given. The order matters to the
// tests that compare whole lists.
void appendFileNames(Table& list, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    ASSERT_TRUE(list.append().ok());
    ASSERT_TRUE(list.setText("FILENAME", name).ok());
    ASSERT_TRUE(list.post().ok());
  }
}

// A database made before the seasons were kept: its three backup lists name every file but
// the seasons'.
class OlderDatabase : public ::testing::Test {
 protected:
  // Starts from a complete new database and takes the seasons out again: their three files are
  // removed, and each list is emptied and refilled with its other names in the same order.
  void SetUp() override {
    ASSERT_TRUE(createMissingTables(dir.path(), {}).ok());
    for (const char* ext : {".DBF", ".DBT", ".MDX"}) std::filesystem::remove(dir.file(std::string("seasons") + ext));
    for (const char* list : {"DBFnames", "DBTnames", "MDXnames"}) {
      Table table(*findTable(list), dir.path());
      ASSERT_TRUE(table.openExclusive().ok());
      // The names have to be read before empty() removes the records they come from.
      std::vector<std::string> names = testing::namesInOrder(table, "FILENAME");
      std::erase_if(names, [](const std::string& n) { return n.starts_with("seasons."); });
      ASSERT_TRUE(table.empty().ok());
      appendFileNames(table, names);
      table.close();
    }
  }
  // Opens its own Table each time, so it reports what is in the file now. ASSERT cannot be used in
  // a function that returns a value, so a failed open comes back as a one-line list that matches
  // no expected one.
  std::vector<std::string> listed(const char* list) {
    Table table(*findTable(list), dir.path());
    if (!table.open().ok()) return {"cannot open " + std::string(list)};
    return testing::namesInOrder(table, "FILENAME");
  }
  TempFolder dir;
};

TEST_F(OlderDatabase, GainsTheSeasonsAndTheirPlaceInTheBackupLists) {
  const std::string dogsBefore = testing::readFile(dir.file("dogs.DBF"));
  // Taken before the upgrade. The expected result is each list as it was, plus one name at its
  // end, so a lost or reordered name would fail as well.
  std::vector<std::string> before[3] = {listed("DBFnames"), listed("DBTnames"), listed("MDXnames")};
  auto created = createMissingTables(dir.path(), {});
  ASSERT_TRUE(created.ok()) << created.message();
  EXPECT_EQ(*created, std::vector<std::string>{"seasons"});
  for (const char* ext : {".DBF", ".DBT", ".MDX"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("seasons") + ext))) << ext;
  const char* lists[3] = {"DBFnames", "DBTnames", "MDXnames"};
  const char* added[3] = {"seasons.DBF", "seasons.DBT", "seasons.MDX"};
  for (int k = 0; k < 3; ++k) {
    before[k].push_back(added[k]);
    EXPECT_EQ(listed(lists[k]), before[k]) << lists[k];
  }
  EXPECT_EQ(testing::readFile(dir.file("dogs.DBF")), dogsBefore) << "an existing table is left as it was";
  EXPECT_TRUE(createMissingTables(dir.path(), {})->empty());
  // A second run finds the seasons in place and must not list them twice.
  EXPECT_EQ(listed("DBFnames"), before[0]) << "a second opening adds nothing";
}

// Names in a list are matched without regard to case: "SEASONS.DBF" already covers the new file
// and keeps its spelling. Each list is judged by itself, so DBTnames, which lacks the name, still
// gains it.
TEST_F(OlderDatabase, AListThatNamesTheFileAlreadyKeepsItsName) {
  {
    Table table(*findTable("DBFnames"), dir.path());
    ASSERT_TRUE(table.open().ok());
    appendFileNames(table, {"SEASONS.DBF"});
  }
  ASSERT_TRUE(createMissingTables(dir.path(), {}).ok());
  const std::vector<std::string> names = listed("DBFnames");
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n == "SEASONS.DBF" || n == "seasons.DBF"; }),
            1);
  EXPECT_EQ(names.back(), "SEASONS.DBF");
  EXPECT_EQ(listed("DBTnames").back(), "seasons.DBT");
}

// The file is made with one field more than the built-in description has, then opened with that
// description. Finding NOTE shows that the field list comes from the file.
TEST(NewDatabaseCreation, DispKeepsExtraFieldsOfItsFile) {
  TempFolder dir;
  TableSpec wider = *findTable("disp");
  wider.fields.push_back({"NOTE", FieldType::Text, 30, {}, false});
  ASSERT_TRUE(createTable(dir.path(), wider).ok());
  Table disp(*findTable("disp"), dir.path());
  ASSERT_TRUE(disp.open().ok());
  EXPECT_TRUE(disp.hasField("NOTE"));
  EXPECT_TRUE(disp.hasField("status"));
}

}  // namespace
}  // namespace tobrin

// The data module's tables, counted opens, and a new database's starting content.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_module.h"
#include "data/new_database.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

class NewDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = createMissingTables(dir.path(), {"/pics/placeholder.png", "/sounds/error.wav"});
    ASSERT_TRUE(created.ok()) << created.message();
    EXPECT_EQ(created->size(), allTables().size());
    ASSERT_TRUE(data.create().ok());
  }
  TempFolder dir;
  DataModule1 data{dir.path()};
};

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

TEST_F(NewDatabase, BackupListsNameEveryFileThatExists) {
  for (Table* list : {&data.DBFs, &data.DBTs, &data.MDXs}) {
    ASSERT_TRUE(list->open().ok());
    EXPECT_GT(list->recordCount(), 0);
    for (const std::string& name : testing::namesInOrder(*list, "FILENAME"))
      EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
  }
  data.MDXs.first();
  EXPECT_EQ(testing::namesInOrder(data.MDXs, "FILENAME"),
            (std::vector<std::string>{"dams.MDX", "sires.MDX", "obtained.MDX"}));
}

TEST_F(NewDatabase, ObtainedIsAlwaysInTagOrder) {
  ASSERT_TRUE(data.Obtained.open().ok());
  testing::addNames(data.Obtained, {});
  ASSERT_TRUE(data.Obtained.append().ok());
  ASSERT_TRUE(data.Obtained.setText("ACQ_LIST", "Auction").ok());
  ASSERT_TRUE(data.Obtained.post().ok());
  auto names = testing::namesInOrder(data.Obtained, "ACQ_LIST");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << names.front();
  EXPECT_EQ(names.front(), "Auction");
  data.Obtained.close();
  ASSERT_TRUE(data.Obtained.open().ok());
  EXPECT_EQ(data.Obtained.selectedTag(), "ACQ_LIST");
}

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

TEST_F(NewDatabase, TablesAreReachedByObjectOrFileName) {
  EXPECT_EQ(data.table("pens"), &data.pens);
  EXPECT_EQ(data.table("PENS"), &data.pens);
  EXPECT_EQ(data.table("wlist"), &data.Wlists);
  EXPECT_EQ(data.table("nothing"), nullptr);
}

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

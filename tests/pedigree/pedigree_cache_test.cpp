// The registers kept for the screens: read once, read again when a register's file
// changes, and the trial mating the mating screen asks for.

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/new_database.h"
#include "data/pedigree/pedigree_cache.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

void add(Table& table, const std::string& name, const std::string& sire, const std::string& dam) {
  ASSERT_TRUE(table.open().ok());
  ASSERT_TRUE(table.append().ok());
  ASSERT_TRUE(table.setText("REG_NAME", name).ok());
  ASSERT_TRUE(table.setText("PAR_SIRE", sire).ok());
  ASSERT_TRUE(table.setText("PAR_DAM", dam).ok());
  ASSERT_TRUE(table.post().ok());
  table.close();
}

TEST(PedigreeCache, TrialMatingFollowsTheRegistersAsTheyChange) {
  testing::TempFolder dir;
  ASSERT_TRUE(createMissingTables(dir.path(), {}).ok());
  DataModule1 data(dir.path());
  ASSERT_TRUE(data.create().ok());
  add(data.Sires, "Tam", "Rab", "Jean");
  add(data.Dams, "Bess", "Rab", "Meg");

  PedigreeCache cache;
  auto halfSiblings = cache.trialMating(data, "Tam", "Bess");
  ASSERT_TRUE(halfSiblings.ok()) << halfSiblings.message();
  EXPECT_EQ(coiLine(*halfSiblings), "COI over 10 generations: 12.50 %");
  ASSERT_EQ(halfSiblings->common.size(), 1u);
  EXPECT_EQ(halfSiblings->common[0].name, "Rab");
  EXPECT_FALSE(data.Sires.isOpen() || data.Dams.isOpen() || data.Pups.isOpen() || data.Dogdef.isOpen());

  // Bess entered again with Tam's dam: now his full sister.
  add(data.Dams, "Bess", "Rab", "Jean");
  auto fullSiblings = cache.trialMating(data, "Tam", "Bess");
  ASSERT_TRUE(fullSiblings.ok());
  EXPECT_DOUBLE_EQ(fullSiblings->coefficient, 0.25);

  // An open table keeps its place.
  ASSERT_TRUE(data.Dams.open().ok());
  data.Dams.last();
  ASSERT_TRUE(cache.trialMating(data, "Tam", "Bess").ok());
  EXPECT_EQ(data.Dams.recNo(), 2);
  data.Dams.close();
}

}  // namespace
}  // namespace tobrin

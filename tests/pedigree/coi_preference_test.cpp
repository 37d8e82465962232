// The generations a coefficient counts, as the preferences keep them in dogdef.COI_GEN: what
// each stored value gives, and a preferences table from before the field existed.

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/new_database.h"
#include "data/pedigree/coi_preference.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

struct Stored {
  const char* text;
  int generations;
};

class CoiPreference : public ::testing::TestWithParam<Stored> {};

TEST_P(CoiPreference, TheStoredNumberOrTen) {
  testing::TempFolder dir;
  ASSERT_TRUE(createMissingTables(dir.path(), {}).ok());
  DataModule1 data(dir.path());
  ASSERT_TRUE(data.create().ok());
  ASSERT_TRUE(data.Dogdef.open().ok());
  ASSERT_TRUE(data.Dogdef.edit().ok());
  ASSERT_TRUE(data.Dogdef.setText("COI_GEN", GetParam().text).ok());
  ASSERT_TRUE(data.Dogdef.post().ok());
  data.Dogdef.close();

  EXPECT_EQ(preferredCoiGenerations(data.Dogdef), GetParam().generations);
  EXPECT_FALSE(data.Dogdef.isOpen());  // opened for the read, closed again

  ASSERT_TRUE(data.Dogdef.open().ok());
  EXPECT_EQ(preferredCoiGenerations(data.Dogdef), GetParam().generations);
  EXPECT_TRUE(data.Dogdef.isOpen());  // a table held open stays open
}

INSTANTIATE_TEST_SUITE_P(Values, CoiPreference,
                         ::testing::Values(Stored{"", kCoiGenerations}, Stored{"1", 1}, Stored{"25", 25},
                                           Stored{"60", 60}, Stored{"0", kCoiGenerations},
                                           Stored{"61", kCoiGenerations}, Stored{"-4", kCoiGenerations}));

TEST(CoiPreference, APreferencesTableWithoutTheFieldCountsTen) {
  testing::TempFolder dir;
  TableSpec older = *findTable("dogdef");
  std::erase_if(older.fields, [](const FieldSpec& f) { return f.name == "COI_GEN"; });
  testing::createTable(dir.path(), older);
  Table dogdef(older, dir.path());
  EXPECT_EQ(preferredCoiGenerations(dogdef), kCoiGenerations);
}

}  // namespace
}  // namespace tobrin

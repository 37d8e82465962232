// A litter number given to two matings: the other mating is found whichever of the two is
// asked about, the first in table order when several others carry it; an empty or unshared
// number finds none.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/kennel/litter_numbers.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/data/temp_folder.h"
#include "tests/tools/case_name.h"

namespace tobrin {
namespace {

// Each test fills an empty mating table in a temporary folder through the constructor below, one
// appended and posted record for each row. It then passes a litter number and the number of the
// asking record to otherMatingWithLitter. The answer is a result around an optional record, so a
// failed search and a search that finds nothing are checked apart. Record numbers follow the order
// of the rows and start at 1, which is what the expected numbers count on.
struct Matings {
  explicit Matings(const std::vector<std::map<std::string, std::string>>& rows) {
    testing::createTable(dir.path(), *findTable("mates"));
    if (!mates.open().ok()) ADD_FAILURE() << "cannot open the mating table";
    for (const auto& row : rows) {
      EXPECT_TRUE(mates.append().ok());
      for (const auto& [field, value] : row) EXPECT_TRUE(mates.setText(field, value).ok()) << field;
      EXPECT_TRUE(mates.post().ok());
    }
  }
  testing::TempFolder dir;
  // Declared after dir because members are built in this order: the folder must exist before the
  // table takes its path, and the table is destroyed first.
  Table mates{*findTable("mates"), dir.path()};
};

std::map<std::string, std::string> mating(const std::string& sire, const std::string& dam, const std::string& litter) {
  return {{"SIRE", sire}, {"DAM", dam}, {"LIT_NUMBER", litter}};
}

struct LitterRow {
  const char* name;
  const char* litter;
  int64_t asking;  // the record saved
  int64_t found;   // 0: none
};
class OtherMating : public ::testing::TestWithParam<LitterRow> {};

TEST_P(OtherMating, IsTheFirstOtherInTableOrder) {
  // L-7 is on records 1, 3 and 5, and L-8 on record 2 alone. Asked from 5, both 1 and 3 would
  // match, and the earlier one must win.
  Matings matings({mating("Ashby Blue", "Fenwick Grey", "L-7"), mating("Brook Star", "Cally Rose", "L-8"),
                   mating("Dun Rover", "Ely Belle", "L-7"), mating("Fen Piper", "Gale Dancer", ""),
                   mating("Hob Nob", "Ivy Lass", "L-7"), mating("Jay Boy", "Kit Kat", "")});
  const auto other = otherMatingWithLitter(matings.mates, GetParam().litter, GetParam().asking);
  ASSERT_TRUE(other.ok()) << other.message();
  // No record is numbered 0, so a match that should not be there cannot pass as none.
  EXPECT_EQ(other->has_value() ? (*other)->recNo : 0, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Matings, OtherMating,
                         ::testing::Values(LitterRow{"second_finds_first", "L-7", 3, 1},
                                           LitterRow{"first_finds_second", "L-7", 1, 3},
                                           LitterRow{"third_finds_first", "L-7", 5, 1},
                                           LitterRow{"unshared", "L-8", 2, 0},
                                           LitterRow{"empty_numbers_are_not_shared", "", 4, 0}),
                         testing::caseName<LitterRow>);

TEST(OtherMating, NamesItsParents) {
  Matings matings({mating("Ashby Blue", "Fenwick Grey", "L-7"), mating("Dun Rover", "Ely Belle", "L-7")});
  const auto other = otherMatingWithLitter(matings.mates, "L-7", 2);
  ASSERT_TRUE(other.ok() && other->has_value());
  EXPECT_EQ((*other)->sire, "Ashby Blue");
  EXPECT_EQ((*other)->dam, "Fenwick Grey");
}

}  // namespace
}  // namespace tobrin

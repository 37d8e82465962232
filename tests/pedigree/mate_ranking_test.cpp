// Mates ranked by the coefficient of their litters: each coefficient the one the trial
// mating gives for that pair, on random registers at every depth and with loops in them.

#include <gtest/gtest.h>

#include <random>

#include "data/pedigree/mate_ranking.h"
#include "tests/pedigree/random_registers.h"

namespace tobrin {
namespace {

// One random kennel and how deep to count in it. The seed fixes both the registers and the animals
// chosen from them, so a failing case repeats exactly.
struct RankingCase {
  uint32_t seed;
  bool loops;
  int generations;
};

// GoogleTest finds this overload through the argument's namespace and names a failing case with
// it, such as "seed 5 with loops over 10".
void PrintTo(const RankingCase& c, std::ostream* os) {
  *os << "seed " << c.seed << (c.loops ? " with loops" : "") << " over " << c.generations;
}

class RankingOnRandomRegisters : public ::testing::TestWithParam<RankingCase> {};

// Both ways round: the sires for a dam and the dams for a sire.
TEST_P(RankingOnRandomRegisters, GivesEachPairsOwnCoefficientLowestFirst) {
  const RankingCase& c = GetParam();
  const testing::RandomKennel k =
      testing::randomKennel({.sires = 150, .dams = 150, .pups = 0, .generations = 12, .seed = c.seed, .loops = c.loops});
  const NameMaps maps(k.registers, NameMode::Registered);
  std::mt19937 random(c.seed);
  int inbred = 0, problems = 0;
  for (int round = 0; round < 6; ++round) {
    // The register the mates come from. Even rounds rank the sires for a chosen dam, odd rounds
    // the dams for a chosen sire, so the chosen animal is drawn from the opposite register.
    const Register side = round % 2 ? Register::Dams : Register::Sires;
    const auto& chosenRows = k.registers.rows(side == Register::Sires ? Register::Dams : Register::Sires);
    const std::string chosen = chosenRows[random() % chosenRows.size()].regName;
    const MateRanking ranking = rankMates(k.registers, maps, side, chosen, c.generations);
    // Keeps the checks below from passing on a short or empty list. The bound is under the 150
    // rows asked for because a repeated name is listed once and an empty one not at all.
    EXPECT_GT(ranking.mates.size(), 140u);
    for (size_t i = 0; i < ranking.mates.size(); ++i) {
      const RankedMate& mate = ranking.mates[i];
      // kinshipCoi takes the sire first, so the pair is put back into its roles whichever side was
      // ranked.
      const std::string& sire = side == Register::Sires ? mate.name : chosen;
      const std::string& dam = side == Register::Sires ? chosen : mate.name;
      const Result<double> one = kinshipCoi(maps, sire, dam, c.generations);
      // Where the pair alone gives an error, the ranking must carry the same message, and there is
      // no coefficient to compare.
      if (!one.ok()) {
        EXPECT_EQ(mate.problem, one.message());
        ++problems;
        continue;
      }
      ASSERT_TRUE(mate.problem.empty()) << sire << " x " << dam << ": " << mate.problem;
      EXPECT_NEAR(mate.coefficient, *one, 1e-12) << sire << " x " << dam;
      inbred += mate.coefficient > 0;
      // This mate has a coefficient, so only the one before it can still hold a problem, and a
      // problem's coefficient has no place in the order.
      if (i > 0 && ranking.mates[i - 1].problem.empty()) {
        EXPECT_LE(ranking.mates[i - 1].coefficient, mate.coefficient);
      }
    }
    // Fails where a mate without a problem follows one with a problem.
    for (size_t i = 1; i < ranking.mates.size(); ++i)
      EXPECT_FALSE(ranking.mates[i].problem.empty() && !ranking.mates[i - 1].problem.empty()) << "problems come last";
  }
  // Summed over the six rounds, this shows that the comparisons were not all of nought with
  // nought. Limits of 1 and 2 are left out, as they count too few ancestors to promise it.
  if (c.generations >= 4) {
    EXPECT_GT(inbred, 50);
  }
  if (!c.loops) {
    EXPECT_EQ(problems, 0);
  }
}

// Seed 1 runs at two depths over the same registers. The limit of 60 reaches far past the 12
// generations generated.
INSTANTIATE_TEST_SUITE_P(Ranking, RankingOnRandomRegisters,
                         ::testing::Values(RankingCase{1, false, 1}, RankingCase{1, false, 2}, RankingCase{2, false, 4},
                                           RankingCase{3, false, 10}, RankingCase{4, false, 60}, RankingCase{5, true, 10},
                                           RankingCase{6, true, 60}));

// Rab and Jean are half siblings through Old, and Bess and Tam are both out of that pair, so their
// litters count Old as well as the nearer ancestors.
PedigreeRegisters smallKennel() {
  PedigreeRegisters r;
  const auto add = [](std::vector<RegisterRow>& rows, std::string name, std::string sire, std::string dam) {
    RegisterRow row;
    row.regName = std::move(name);
    row.sire = std::move(sire);
    row.dam = std::move(dam);
    // Taken before the row is added, so numbering starts at 1, and the repeated and unnamed rows
    // use up numbers too.
    row.recNo = static_cast<int64_t>(rows.size() + 1);
    rows.push_back(row);
  };
  add(r.sires, "Tam", "Rab", "Jean");
  add(r.sires, "Rab", "Old", "Nan");
  add(r.sires, "Tam", "Rab", "Jean");  // entered twice
  add(r.sires, "", "Rab", "Bess");     // no name
  add(r.sires, "Loopy", "Loopy", "Nan");
  add(r.sires, "Stranger", "", "");
  add(r.dams, "Bess", "Rab", "Jean");
  add(r.dams, "Jean", "Old", "Nan2");
  add(r.dams, "Nan", "", "");
  return r;
}

TEST(Ranking, ListsEachNamedMateOnceAndProblemsLast) {
  const PedigreeRegisters registers = smallKennel();
  const NameMaps maps(registers, NameMode::Registered);
  MateRanking ranking = rankMates(registers, maps, Register::Sires, "Bess");
  std::vector<std::pair<std::string, double>> order;
  for (const RankedMate& mate : ranking.mates) order.emplace_back(mate.name, mate.coefficient);
  // Rab to Bess is (1/2 + 1/8) / 2 = 0.3125; Tam to Bess, full siblings, is (1/2 + 1/8 + 1/8 +
  // 1/2) / 4, the same. Rab comes first in the tie although Tam's row is earlier. Loopy's 0 does
  // not put it beside Stranger, because its problem sends it last.
  EXPECT_EQ(order, (std::vector<std::pair<std::string, double>>{{"Stranger", 0}, {"Rab", 0.3125}, {"Tam", 0.3125}, {"Loopy", 0}}));
  EXPECT_EQ(ranking.mates.back().problem, "\"Loopy\" is recorded as its own ancestor: Loopy -> Loopy");
  EXPECT_EQ(ranking.generations, kCoiGenerations);
  // Fills in the litters of the first three mates only, which leaves Loopy, the fourth,
  // undescribed.
  describeMates(maps, ranking, 3);
  EXPECT_TRUE(ranking.mates[0].described);
  EXPECT_TRUE(ranking.mates[0].litter.common.empty());
  // Rab himself gives 1/4 and Old 1/16, together the 0.3125 above. For Tam the three are Rab and
  // Jean at 1/8 each and Old at 1/16.
  ASSERT_EQ(ranking.mates[1].litter.common.size(), 2u);
  EXPECT_EQ(ranking.mates[1].litter.common[0].name, "Rab");
  EXPECT_DOUBLE_EQ(ranking.mates[1].litter.common[0].share, 0.25);
  EXPECT_EQ(ranking.mates[2].litter.common.size(), 3u);
  EXPECT_FALSE(ranking.mates[3].described);
}

// Mates placed where the climb from a mate meets the dam's pedigree in each of its ways: one
// of her own ancestors (one at her pedigree's edge when G is 3), a son of hers, a sire whose
// side uncuts an animal at her pedigree's edge (S Great is two steps from her through Mother,
// one from S Uncutter), a loop above a mate, and a stranger.
class RankingByHand : public ::testing::TestWithParam<int> {};

TEST_P(RankingByHand, GivesEachPairsOwnCoefficient) {
  const int generations = GetParam();
  // The "S " prefix puts an animal in the sires' register; the rest are dams.
  const PedigreeRegisters registers = testing::kennel({
      {"Dam", "S Father", "Mother"},
      {"S Father", "S Grandsire", "Granddam"},
      {"S Grandsire", "S Great", "Great Dam"},
      {"Mother", "S Great", "Mother's Dam"},
      {"S Great", "S Top", "Top Dam"},
      {"S Top", "S Deep", ""},
      {"S Son", "S Father", "Dam"},
      {"S Uncutter", "S Great", "Outside"},
      {"S Tangled", "S Loop A", "Outside"},
      {"S Loop A", "S Loop B", ""},
      {"S Loop B", "S Loop A", ""},
      {"S Stranger", "", ""},
  });
  const NameMaps maps(registers, NameMode::Registered);
  const MateRanking ranking = rankMates(registers, maps, Register::Sires, "Dam", generations);
  // The ten sires with a row of their own. S Deep is only named as a parent, so he is no mate.
  EXPECT_EQ(ranking.mates.size(), 10u);
  int problems = 0;
  for (const RankedMate& mate : ranking.mates) {
    const Result<double> one = kinshipCoi(maps, mate.name, "Dam", generations);
    if (!one.ok()) {
      EXPECT_EQ(mate.problem, one.message()) << mate.name;
      ++problems;
      continue;
    }
    EXPECT_TRUE(mate.problem.empty()) << mate.name << ": " << mate.problem;
    EXPECT_NEAR(mate.coefficient, *one, 1e-12) << mate.name;
  }
  // Counted only at the deepest limit, since a shorter climb may stop before it closes the loop.
  // The messages are compared at each depth.
  if (generations == 10) {
    EXPECT_EQ(problems, 3) << "S Tangled and the loop's two";
  }
}

INSTANTIATE_TEST_SUITE_P(Ranking, RankingByHand, ::testing::Values(1, 2, 3, 4, 10));

TEST(Ranking, AnUnknownOrEmptyChosenNameRanksEveryMateAtNought) {
  const PedigreeRegisters registers = smallKennel();
  const NameMaps maps(registers, NameMode::Registered);
  for (const char* chosen : {"Nobody", ""}) {
    const MateRanking ranking = rankMates(registers, maps, Register::Dams, chosen);
    // Bess, Jean and Nan. A chosen name without a record has no known parents to share with them,
    // so each pair comes to 0 without a problem.
    ASSERT_EQ(ranking.mates.size(), 3u);
    for (const RankedMate& mate : ranking.mates) EXPECT_EQ(mate.coefficient, 0) << mate.name;
    EXPECT_EQ(ranking.mates.front().name, "Bess");
  }
}

}  // namespace
}  // namespace tobrin

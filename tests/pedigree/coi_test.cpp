// The coefficient of inbreeding: textbook matings, the two ways of computing it agreeing on
// random pedigrees, the generation limit, and loops reported instead of followed.

#include <gtest/gtest.h>

#include <random>

#include "data/pedigree/coi.h"
#include "data/pedigree/parent_lookup.h"
#include "tests/pedigree/random_registers.h"

namespace tobrin {
namespace {

using testing::kennel;

// Checks the coefficient of inbreeding of a litter, computed by trialMatingCoi from paths and by
// kinshipCoi from kinship. Both get the names of the two parents and read the registers through
// NameMaps. The results are held against known matings, against a recurrence for close-bred lines
// and against each other on random kennels. Coefficients and shares are fractions, 0.25 being 25
// %, and the shares of the common ancestors add up to the coefficient.
struct CoiCase {
  const char* mating;
  // Name, sire and dam of one animal. The sires named here have names that begin with "S ".
  std::vector<std::array<std::string, 3>> animals;
  std::string sire, dam;
  double coefficient;
  // The order counts too: where two shares are equal, the cases list the names alphabetically.
  std::vector<std::pair<std::string, double>> common;
};

// Lets GoogleTest print the mating in place of the raw bytes of the case.
void PrintTo(const CoiCase& c, std::ostream* os) { *os << c.mating; }

class TextbookMatings : public ::testing::TestWithParam<CoiCase> {};

TEST_P(TextbookMatings, GiveTheKnownCoefficient) {
  const CoiCase& c = GetParam();
  const PedigreeRegisters registers = kennel(c.animals);
  const NameMaps maps(registers, NameMode::Registered);
  auto litter = trialMatingCoi(maps, c.sire, c.dam);
  ASSERT_TRUE(litter.ok()) << litter.message();
  EXPECT_DOUBLE_EQ(litter->coefficient, c.coefficient);
  std::vector<std::pair<std::string, double>> common;
  for (const CommonAncestor& a : litter->common) common.emplace_back(a.name, a.share);
  // Compares the shares exactly, without a tolerance. That works because they are sums of powers
  // of two, such as 0.15625 = 5/32, which a double holds without rounding.
  EXPECT_EQ(common, c.common);
  // Kinship yields the coefficient alone, without a list of ancestors, so there is just the one
  // number to compare.
  auto kinship = kinshipCoi(maps, c.sire, c.dam);
  ASSERT_TRUE(kinship.ok());
  EXPECT_DOUBLE_EQ(*kinship, c.coefficient);
}

// A common ancestor n steps from the sire and m from the dam adds 0.5^(n + m + 1) * (1 + its own
// coefficient). Sire to daughter is 0 and 1 steps, so 0.25; full siblings have two ancestors at 1
// and 1, so 0.125 each; first cousins two at 2 and 2, so 0.03125 each. In the inbred case S Rab
// comes from a sire and his daughter, hence the factor 1.25. S Old is not listed there, because
// both sides reach him only through S Rab.
INSTANTIATE_TEST_SUITE_P(
    Coi, TextbookMatings,
    ::testing::Values(
        CoiCase{"unrelated", {{"S Tam", "S A", "B"}, {"Bess", "S C", "D"}}, "S Tam", "Bess", 0, {}},
        CoiCase{"sire to his daughter", {{"Bess", "S Tam", "Meg"}}, "S Tam", "Bess", 0.25, {{"S Tam", 0.25}}},
        CoiCase{"dam to her son", {{"S Tam", "S Rab", "Bess"}}, "S Tam", "Bess", 0.25, {{"Bess", 0.25}}},
        CoiCase{"full brother and sister", {{"S Tam", "S Rab", "Jean"}, {"Bess", "S Rab", "Jean"}}, "S Tam", "Bess", 0.25,
                {{"Jean", 0.125}, {"S Rab", 0.125}}},
        CoiCase{"half brother and sister", {{"S Tam", "S Rab", "Jean"}, {"Bess", "S Rab", "Meg"}}, "S Tam", "Bess", 0.125,
                {{"S Rab", 0.125}}},
        CoiCase{"first cousins",
                {{"S Tam", "S Rab", "Jean"}, {"Bess", "S Jock", "Meg"}, {"S Rab", "S Old", "Nan"}, {"S Jock", "S Old", "Nan"}},
                "S Tam", "Bess", 0.0625, {{"Nan", 0.03125}, {"S Old", 0.03125}}},
        CoiCase{"half siblings whose sire is inbred (1 + F_A)",
                {{"S Tam", "S Rab", "Jean"}, {"Bess", "S Rab", "Meg"}, {"S Rab", "S Old", "Old Dam"}, {"Old Dam", "S Old", "Nan"}},
                "S Tam", "Bess", 0.125 * 1.25, {{"S Rab", 0.15625}}},
        CoiCase{"unknown parents", {}, "S Nobody", "Nobody", 0, {}},
        CoiCase{"an empty name has no parents", {{"", "S Rab", "Jean"}, {"S ", "S Rab", "Jean"}}, "", "", 0, {}}));

TEST(Coi, OfASubjectUsesItsRecordedParents) {
  const PedigreeRegisters registers = kennel({{"Pup", "S Tam", "Bess"}, {"S Tam", "S Rab", "Jean"}, {"Bess", "S Rab", "Jean"}});
  auto pup = subjectCoi(NameMaps(registers, NameMode::Registered), "Pup");
  ASSERT_TRUE(pup.ok());
  EXPECT_DOUBLE_EQ(pup->coefficient, 0.25);
  // No limit was passed to subjectCoi, so the line also shows that the default is 10 generations.
  EXPECT_EQ(coiLine(*pup), "COI over 10 generations: 25.00 %");
}

TEST(Coi, AncestorsBeyondTheLimitCountAsUnknown) {
  // The common ancestor is three generations back from the litter.
  const PedigreeRegisters registers = kennel({{"S Tam", "S Rab", "Jean"}, {"Bess", "S Jock", "Meg"},
                                              {"S Rab", "S Old", "Nan"}, {"S Jock", "S Old", "Nan2"}});
  const NameMaps maps(registers, NameMode::Registered);
  // S Old is two steps above each parent: 0.5^(2 + 2 + 1) = 0.03125. The parents count as
  // generation 1 of the litter, so he is in generation 3 and a limit of 2 leaves him out. Nan and
  // Nan2 are different dams and add nothing.
  EXPECT_DOUBLE_EQ(trialMatingCoi(maps, "S Tam", "Bess", 3)->coefficient, 0.03125);
  EXPECT_DOUBLE_EQ(trialMatingCoi(maps, "S Tam", "Bess", 2)->coefficient, 0);
  EXPECT_EQ(coiLine(*trialMatingCoi(maps, "S Tam", "Bess", 2)), "COI over 2 generations: 0.00 %");
}

TEST(Coi, LoopsAreReportedNotFollowed) {
  // S Tam's sire S Rab has S Tam as his own sire, so a walk up this line would not end.
  const PedigreeRegisters registers = kennel({{"S Tam", "S Rab", "Jean"}, {"S Rab", "S Tam", "Nan"}, {"Bess", "S Rab", "Meg"}});
  const NameMaps maps(registers, NameMode::Registered);
  auto litter = trialMatingCoi(maps, "S Tam", "Bess");
  ASSERT_FALSE(litter.ok());
  EXPECT_NE(litter.message().find("is recorded as its own ancestor"), std::string::npos) << litter.message();
  EXPECT_NE(litter.message().find("S Tam"), std::string::npos);
  // The kinship way must refuse the same loop rather than return a number.
  EXPECT_FALSE(kinshipCoi(maps, "S Tam", "Bess").ok());
  // The subject itself among its ancestors.
  const PedigreeRegisters self = kennel({{"S Tam", "S Tam", "Jean"}});
  EXPECT_EQ(subjectCoi(NameMaps(self, NameMode::Registered), "S Tam").message(), "\"S Tam\" is recorded as its own ancestor");
}

TEST(Coi, PathCountAndKinshipAgreeOnRandomPedigrees) {
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    const testing::RandomKennel k = testing::randomKennel({.sires = 400, .dams = 400, .pups = 0, .generations = 14, .seed = seed});
    const NameMaps maps(k.registers, NameMode::Registered);
    // Seeded, and used with a plain remainder instead of a library distribution: the standard
    // fixes the output of mt19937 but not that of the distributions, so the choice of numbers is
    // the same everywhere.
    std::mt19937 random(seed);
    int inbred = 0;
    for (int i = 0; i < 60; ++i) {
      const auto& sire = k.registers.sires[random() % k.registers.sires.size()].regName;
      const auto& dam = k.registers.dams[random() % k.registers.dams.size()].regName;
      for (int generations : {4, 10}) {
        auto paths = trialMatingCoi(maps, sire, dam, generations);
        auto kinship = kinshipCoi(maps, sire, dam, generations);
        ASSERT_TRUE(paths.ok() && kinship.ok()) << paths.message();
        // The two ways add their terms in a different order, so the last digits may differ by
        // rounding.
        EXPECT_NEAR(paths->coefficient, *kinship, 1e-12) << sire << " x " << dam << " over " << generations;
        double shares = 0;
        for (const CommonAncestor& a : paths->common) shares += a.share;
        EXPECT_NEAR(shares, paths->coefficient, 1e-12);
        EXPECT_FALSE(paths->sharesEstimated) << "shares this few paths deep are counted";
        // Adds one for each pair and limit with a coefficient above zero, at most 120 for a seed.
        inbred += paths->coefficient > 0;
      }
    }
    // Without this the comparison could pass on nothing but zeros.
    EXPECT_GT(inbred, 10) << "the random registers should breed close now and then";
  }
}

// F_t = (1 + 2 F_{t-1} + F_{t-2}) / 4, F_0 = F_1 = 0: the coefficient of generation t of a
// line bred brother to sister, or each generation back to the younger parent, from two
// unrelated founders (generation 0).
std::vector<double> closeBredLine(int generations) {
  // Element t is generation t, hence one more element than generations. The first two stay zero.
  std::vector<double> f(static_cast<size_t>(generations) + 1, 0);
  // Gives 0.25, 0.375 and 0.5 for generations 2, 3 and 4; the last is (1 + 2 * 0.375 + 0.25) / 4.
  for (size_t t = 2; t < f.size(); ++t) f[t] = (1 + 2 * f[t - 1] + f[t - 2]) / 4;
  return f;
}

struct CloseBreeding {
  const char* name;
  // The registers of t generations and the parents of generation t + 1.
  PedigreeRegisters (*registers)(int t);
  // Sire first, then dam, the order trialMatingCoi takes them in.
  std::pair<std::string, std::string> (*parents)(int t);
};

void PrintTo(const CloseBreeding& c, std::ostream* os) { *os << c.name; }

// Brother and sister of each generation t, "S t" and "D t", are the litter of the pair before.
PedigreeRegisters fullSiblingLine(int t) {
  std::vector<std::array<std::string, 3>> animals;
  // S 0 and D 0 appear as parents but get no record of their own, which makes them the unrelated
  // founders.
  for (int g = 1; g <= t; ++g) {
    const std::string sire = "S " + std::to_string(g - 1), dam = "D " + std::to_string(g - 1);
    animals.push_back({"S " + std::to_string(g), sire, dam});
    animals.push_back({"D " + std::to_string(g), sire, dam});
  }
  return kennel(animals);
}

// X_0 a founder dam, X_1 the son of a founder sire and X_0; then X_g is the pup of X_{g-1}
// and X_{g-2}, sons and daughters by turns.
std::string lineAnimal(int g) { return (g % 2 ? "S X" : "D X") + std::to_string(g); }
// Odd numbers are the males, so the names run D X0, S X1, D X2, S X3.
PedigreeRegisters parentOffspringLine(int t) {
  std::vector<std::array<std::string, 3>> animals{{lineAnimal(1), "S Founder", lineAnimal(0)}};
  for (int g = 2; g <= t; ++g) {
    const bool son = g % 2;
    // The sire has to be the odd-numbered parent. X3 is a son with sire X1 and dam X2; X4 is a
    // daughter with sire X3 and dam X2.
    animals.push_back({lineAnimal(g), lineAnimal(son ? g - 2 : g - 1), lineAnimal(son ? g - 1 : g - 2)});
  }
  return kennel(animals);
}

class CloseBreedingLines : public ::testing::TestWithParam<CloseBreeding> {};

TEST_P(CloseBreedingLines, FollowTheClosedFormForFortyGenerations) {
  const CloseBreeding& c = GetParam();
  // The litter of generation t is generation t + 1, so the last round needs element 41.
  const std::vector<double> f = closeBredLine(41);
  // One register of 40 generations serves all rounds, since a mating at generation t looks only
  // upward and does not see the later animals.
  const PedigreeRegisters registers = c.registers(40);
  const NameMaps maps(registers, NameMode::Registered);
  for (int t = 1; t <= 40; ++t) {
    const auto [sire, dam] = c.parents(t);
    // The limit must reach back to the founders even in the last round; a shorter one would cut
    // ancestors off and give too low a coefficient.
    auto litter = trialMatingCoi(maps, sire, dam, kMostCoiGenerations);
    ASSERT_TRUE(litter.ok()) << litter.message();
    EXPECT_NEAR(litter->coefficient, f[static_cast<size_t>(t) + 1], 1e-4 * f[static_cast<size_t>(t) + 1]) << "generation " << t + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Coi, CloseBreedingLines,
    ::testing::Values(CloseBreeding{"full siblings", fullSiblingLine,
                                    [](int t) { return std::pair{"S " + std::to_string(t), "D " + std::to_string(t)}; }},
                      CloseBreeding{"parent and offspring", parentOffspringLine, [](int t) {
                                      // Keeps the male first: t = 1 mates S X1 with D X0, t = 2
                                      // mates S X1 with D X2.
                                      return t % 2 ? std::pair{lineAnimal(t), lineAnimal(t - 1)} : std::pair{lineAnimal(t - 1), lineAnimal(t)};
                                    }}));

TEST(Coi, TooManyPathsGiveEstimatedSharesBesideTheExactCoefficient) {
  const PedigreeRegisters registers = fullSiblingLine(30);
  const NameMaps maps(registers, NameMode::Registered);
  const std::vector<double> f = closeBredLine(31);
  // The limit of 40 is above the 30 generations on record, so it cuts nothing off.
  auto litter = trialMatingCoi(maps, "S 30", "D 30", 40);
  ASSERT_TRUE(litter.ok()) << litter.message();
  // Held to a rounding error: only the split into shares is estimated, not the coefficient.
  EXPECT_NEAR(litter->coefficient, f[31], 1e-12);
  ASSERT_TRUE(litter->sharesEstimated);
  double total = 0;
  for (const CommonAncestor& a : litter->common) total += a.share;
  EXPECT_NEAR(total, litter->coefficient, 1e-12);
  // The litter's grandparents are reached by one pair of paths each, two steps long: each
  // has the share (1 + F) / 8, F being that of generation 29.
  ASSERT_GE(litter->common.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // S 29 and D 29 have the largest shares and so come first, in either order.
    EXPECT_TRUE(litter->common[static_cast<size_t>(i)].name.ends_with(" 29")) << litter->common[static_cast<size_t>(i)].name;
    EXPECT_NEAR(litter->common[static_cast<size_t>(i)].share, (1 + f[29]) / 8, 0.03 * (1 + f[29]) / 8);
  }
  // The word "about" comes from the litter's sharesEstimated flag; the ancestor passed in is made
  // up for the check.
  EXPECT_EQ(shareText(*litter, CommonAncestor{"S 29", 0.0625}), "about 6.25 %");
  // Asked again, the same figures.
  auto again = trialMatingCoi(maps, "S 30", "D 30", 40);
  ASSERT_TRUE(again.ok());
  // Compared for exact equality, so nothing in the estimate may vary from one call to the next.
  EXPECT_EQ(again->common.front().share, litter->common.front().share);
}

TEST(Coi, CountedSharesAreNotMarked) {
  const PedigreeRegisters registers = fullSiblingLine(3);
  auto litter = trialMatingCoi(NameMaps(registers, NameMode::Registered), "S 3", "D 3");
  ASSERT_TRUE(litter.ok());
  EXPECT_FALSE(litter->sharesEstimated);
  EXPECT_EQ(shareText(*litter, litter->common.front()), percentText(litter->common.front().share));
}

TEST(Coi, PercentTextHasTwoDecimals) {
  EXPECT_EQ(percentText(0.0625), "6.25 %");
  EXPECT_EQ(percentText(0), "0.00 %");
  EXPECT_EQ(percentText(1.0 / 3), "33.33 %");
}

}  // namespace
}  // namespace tobrin

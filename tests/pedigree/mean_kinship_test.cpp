// The kennel's mean kinship: small pedigrees worked out by hand, the sums against kinships
// taken pair by pair on random registers, the generation limit and loops.

#include <gtest/gtest.h>

#include <map>

#include "data/pedigree/ancestor_loops.h"
#include "data/pedigree/kinship.h"
#include "data/pedigree/mean_kinship.h"
#include "data/pedigree/register_graph.h"
#include "tests/pedigree/random_registers.h"

namespace tobrin {
namespace {

using testing::kennel;

struct KinshipCase {
  const char* kennel;
  std::vector<std::array<std::string, 3>> animals;
  int generations;
  std::vector<std::pair<std::string, double>> means;  // lowest first
};

void PrintTo(const KinshipCase& c, std::ostream* os) { *os << c.kennel; }

class SmallKennels : public ::testing::TestWithParam<KinshipCase> {};

TEST_P(SmallKennels, GiveEachDogsMeanKinshipLowestFirst) {
  const KinshipCase& c = GetParam();
  const PedigreeRegisters registers = kennel(c.animals);
  const NameMaps maps(registers, NameMode::Registered);
  const Result<KennelKinship> result = meanKinships(registers, maps, c.generations);
  ASSERT_TRUE(result.ok()) << result.message();
  ASSERT_EQ(result->dogs.size(), c.means.size());
  for (size_t i = 0; i < c.means.size(); ++i) {
    EXPECT_EQ(result->dogs[i].name, c.means[i].first) << "place " << i;
    EXPECT_NEAR(result->dogs[i].mean, c.means[i].second, 1e-12) << c.means[i].first;
  }
}

// Parents named but not registered are founders: unrelated, not inbred.
INSTANTIATE_TEST_SUITE_P(
    MeanKinship, SmallKennels,
    ::testing::Values(
        // Each dog is kin only to itself: 1/2 over three dogs.
        KinshipCase{"unrelated dogs", {{"Bess", "", ""}, {"Meg", "", ""}, {"S Tam", "", ""}}, 10,
                    {{"Bess", 1.0 / 6}, {"Meg", 1.0 / 6}, {"S Tam", 1.0 / 6}}},
        // Full siblings are 1/4 kin: (1/2 + 1/4 + 1/4) / 3.
        KinshipCase{"full siblings",
                    {{"Bess", "S Rab", "Jean"}, {"Meg", "S Rab", "Jean"}, {"S Tam", "S Rab", "Jean"}}, 10,
                    {{"Bess", 1.0 / 3}, {"Meg", 1.0 / 3}, {"S Tam", 1.0 / 3}}},
        // Over one generation their parents are not counted, so they are unrelated.
        KinshipCase{"full siblings over one generation",
                    {{"Bess", "S Rab", "Jean"}, {"Meg", "S Rab", "Jean"}, {"S Tam", "S Rab", "Jean"}}, 1,
                    {{"Bess", 1.0 / 6}, {"Meg", 1.0 / 6}, {"S Tam", 1.0 / 6}}},
        // A parent and its child are 1/4 kin: (1/2 + 1/4) / 2; a registered parent is the
        // same dog as the child's recorded dam.
        KinshipCase{"a parent and its child", {{"Jean", "", ""}, {"S Tam", "S Rab", "Jean"}}, 10,
                    {{"Jean", 3.0 / 8}, {"S Tam", 3.0 / 8}}},
        // Flo, out of full siblings, is 1/4 inbred: kin to herself (1 + 1/4) / 2 = 5/8 and
        // 3/8 to each parent; her parents are 1/4 kin to each other.
        KinshipCase{"an inbred dog",
                    {{"Bess", "S Rab", "Jean"}, {"S Tam", "S Rab", "Jean"}, {"Flo", "S Tam", "Bess"}}, 10,
                    {{"Bess", (0.5 + 0.25 + 0.375) / 3}, {"S Tam", (0.5 + 0.25 + 0.375) / 3},
                     {"Flo", (0.625 + 0.375 + 0.375) / 3}}},
        // A name in both registers is two dogs; a name entered twice is one dog, its last
        // record giving its parents (here none: unrelated to the sibling it was first).
        KinshipCase{"names in both registers and twice in one",
                    {{"Bess", "S Rab", "Jean"}, {"Meg", "S Rab", "Jean"}, {"Meg", "", ""}, {"S Bess", "", ""}}, 10,
                    {{"Bess", 1.0 / 6}, {"Meg", 1.0 / 6}, {"S Bess", 1.0 / 6}}}));

TEST(MeanKinship, NoBreedingDogsGiveAnEmptyList) {
  const PedigreeRegisters registers = kennel({});
  const NameMaps maps(registers, NameMode::Registered);
  const Result<KennelKinship> result = meanKinships(registers, maps, 10);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result->dogs.empty());
}

TEST(MeanKinship, ALoopIsReportedNotFollowed) {
  const PedigreeRegisters registers = kennel({{"Bess", "S Tam", ""}, {"S Tam", "", "Bess"}});
  const NameMaps maps(registers, NameMode::Registered);
  const Result<KennelKinship> result = meanKinships(registers, maps, 10);
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.message() == "\"Bess\" is recorded as its own ancestor: Bess -> S Tam -> Bess" ||
              result.message() == "\"S Tam\" is recorded as its own ancestor: S Tam -> Bess -> S Tam")
      << result.message();
}

// Every pair worked out on its own by the memoised recursion over the whole registers
// (deep enough that no generation limit cuts them), a sire and a dam also by the trial
// mating's coefficient, then averaged.
TEST(MeanKinship, AgreesWithKinshipsTakenPairByPairOnRandomRegisters) {
  for (const uint32_t seed : {3u, 17u}) {
    const testing::RandomKennel k =
        testing::randomKennel({.sires = 60, .dams = 60, .pups = 0, .generations = 8, .seed = seed});
    const NameMaps maps(k.registers, NameMode::Registered);
    const Result<KennelKinship> result = meanKinships(k.registers, maps, 30);
    ASSERT_TRUE(result.ok()) << result.message();

    RegisterGraph graph(k.registers, maps);
    std::vector<int> dogs;
    for (const DogKinship& dog : result->dogs) dogs.push_back(graph.add(dog.side, dog.name));
    graph.resolve();
    ASSERT_TRUE(findLoops(graph.parents).empty());
    Kinship kinship(graph.parents);
    int sireDamPairs = 0;
    for (size_t a = 0; a < dogs.size(); ++a) {
      double sum = 0;
      for (size_t b = 0; b < dogs.size(); ++b) {
        const double phi = kinship.of(dogs[a], dogs[b]);
        sum += phi;
        const DogKinship& x = result->dogs[a];
        const DogKinship& y = result->dogs[b];
        if (x.side == Register::Sires && y.side == Register::Dams && sireDamPairs++ % 7 == 0) {
          const Result<double> litter = kinshipCoi(maps, x.name, y.name, 30);
          ASSERT_TRUE(litter.ok());
          EXPECT_NEAR(*litter, phi, 1e-12) << x.name << " x " << y.name;
        }
      }
      EXPECT_NEAR(result->dogs[a].mean, sum / static_cast<double>(dogs.size()), 1e-12) << result->dogs[a].name;
      if (a > 0) {
        EXPECT_LE(result->dogs[a - 1].mean, result->dogs[a].mean);
      }
    }
    EXPECT_GT(result->dogs.back().mean, result->dogs.front().mean) << "the random kennel is line bred";
  }
}

}  // namespace
}  // namespace tobrin

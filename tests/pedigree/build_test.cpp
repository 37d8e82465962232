// The pedigree build against the matching rules, each rule with a fixture of a few records,
// and against the slow reference on random registers.

#include <gtest/gtest.h>

#include <map>

#include "data/pedigree/parent_lookup.h"
#include "data/pedigree/pedigree_tree.h"
#include "tests/pedigree/random_registers.h"
#include "tests/pedigree/reference_pedigree.h"

namespace tobrin {
namespace {

// Checks which ancestor a pedigree build puts in each slot. A rule is a few records that
// registersOf sorts into the three registers; buildPedigree reads them through NameMaps, and the
// names are compared slot by slot and with referencePedigree. Random kennels repeat that
// comparison in both name modes, and the last test grows a fifth generation out of four. A tree is
// one flat list, generation after generation, in which the sire and dam of slot i stand at 2i + 1
// and 2i + 2.
struct Rec {
  Register where;
  std::string key;  // REG_NAME, or CALL_NAME (a pup's NAME) in call-name cases
  // An empty string is a parent that is not recorded; both are copied unchanged in either name
  // mode.
  std::string sire, dam;
};

// Keeps the order of the list within a register, so of two records with one name the later listed
// is the later row. The case of the two sire records depends on that.
PedigreeRegisters registersOf(const std::vector<Rec>& recs, NameMode mode) {
  PedigreeRegisters r;
  for (const Rec& rec : recs) {
    RegisterRow row;
    (mode == NameMode::Call ? row.callName : row.regName) = rec.key;
    // The other name field holds something else, so a case shows which one is matched.
    (mode == NameMode::Call ? row.regName : row.callName) = "other " + rec.key;
    row.sire = rec.sire;
    row.dam = rec.dam;
    auto& rows = rec.where == Register::Dams ? r.dams : rec.where == Register::Sires ? r.sires : r.pups;
    // Counted before the push, so the first row of a register gets 1. The registers count
    // separately: a dam, a sire and a dam become dam 1, sire 1 and dam 2.
    row.recNo = static_cast<int64_t>(rows.size() + 1);
    rows.push_back(row);
  }
  return r;
}

struct BuildCase {
  const char* rule;
  NameMode mode;
  std::vector<Rec> records;
  std::string subject;
  std::map<std::string, std::string> filled;  // field -> name; every other ancestor field empty
};

// GoogleTest finds this overload by the argument's type and prints the rule for a failing case
// instead of the bytes of the struct.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.rule; }

class BuildRules : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildRules, FillsExactlyTheseSlots) {
  const BuildCase& c = GetParam();
  const PedigreeRegisters registers = registersOf(c.records, c.mode);
  const PedigreeTree tree = buildPedigree(NameMaps(registers, c.mode), c.subject);
  // The subject and four generations: 1 + 2 + 4 + 8 + 16 = 31. It has to stop the test on failure,
  // because the loop below reads up to names[30].
  ASSERT_EQ(tree.names.size(), 31u);
  // The subject fills slot 0 even when it has no record or is empty.
  EXPECT_EQ(tree.names[0], c.subject);
  for (int i = 1; i < 31; ++i) {
    // A field the case does not list must be empty, so an ancestor too many fails the case just as
    // a missing one does.
    const auto want = c.filled.find(slotField(i));
    EXPECT_EQ(tree.names[static_cast<size_t>(i)], want == c.filled.end() ? "" : want->second) << slotField(i);
  }
  // The slow way gives the same tree.
  EXPECT_EQ(testing::referencePedigree(registers, c.mode, c.subject).names, tree.names);
}

// D, S and P name the register that holds a record. In a field name such as S2_1 the letter says
// sire or dam instead.
constexpr auto D = Register::Dams;
constexpr auto S = Register::Sires;
constexpr auto P = Register::Pups;
constexpr auto Reg = NameMode::Registered;
constexpr auto Call = NameMode::Call;

// To trace the first case: Dog's record gives A and B to S1_1 and D1_1. A is then sought among the
// sires, which puts C and D in S2_1 and D2_1, and B among the dams, which puts E and F in S2_2 and
// D2_2. The subject may stand in any register, a pup's record going before a sire's and a sire's
// before a dam's; an ancestor counts only in the register of its sex. In S4_3 the 4 is the number
// of pairs in that generation and the 3 is the pair.
INSTANTIATE_TEST_SUITE_P(
    Pedigree, BuildRules,
    ::testing::Values(
        BuildCase{"parents and grandparents from both registers", Reg,
                  {{D, "Dog", "A", "B"}, {S, "A", "C", "D"}, {D, "B", "E", "F"}}, "Dog",
                  {{"S1_1", "A"}, {"D1_1", "B"}, {"S2_1", "C"}, {"D2_1", "D"}, {"S2_2", "E"}, {"D2_2", "F"}}},
        BuildCase{"a pup's record before a dam record", Reg, {{P, "Dog", "PS", "PD"}, {D, "Dog", "A", "B"}}, "Dog",
                  {{"S1_1", "PS"}, {"D1_1", "PD"}}},
        BuildCase{"a sire record before a dam record", Reg, {{S, "Dog", "SS", "SD"}, {D, "Dog", "A", "B"}}, "Dog",
                  {{"S1_1", "SS"}, {"D1_1", "SD"}}},
        BuildCase{"a pup's record before a sire record", Reg, {{S, "Dog", "SS", "SD"}, {P, "Dog", "PS", "PD"}}, "Dog",
                  {{"S1_1", "PS"}, {"D1_1", "PD"}}},
        BuildCase{"the last of two sire records wins", Reg,
                  {{D, "Dog", "A", "B"}, {S, "A", "Old", "Older"}, {S, "A", "New", "Newer"}}, "Dog",
                  {{"S1_1", "A"}, {"D1_1", "B"}, {"S2_1", "New"}, {"D2_1", "Newer"}}},
        BuildCase{"names compared whole and in case", Reg,
                  {{D, "Dog", "A", "B"}, {S, "a", "C", "D"}, {S, "A Jr", "C", "D"}, {D, "b ", "E", "F"}}, "Dog",
                  {{"S1_1", "A"}, {"D1_1", "B"}}},
        BuildCase{"a subject whose name differs in case has no parents", Reg, {{D, "Dog", "A", "B"}}, "dog", {}},
        BuildCase{"a sire recorded only in the dam register has no parents", Reg,
                  {{D, "Dog", "A", "B"}, {D, "A", "C", "D"}}, "Dog", {{"S1_1", "A"}, {"D1_1", "B"}}},
        BuildCase{"a dam recorded only in the sire register has no parents", Reg,
                  {{D, "Dog", "A", "B"}, {S, "B", "C", "D"}}, "Dog", {{"S1_1", "A"}, {"D1_1", "B"}}},
        BuildCase{"an empty name has no parents, whatever a nameless record holds", Reg,
                  {{D, "Dog", "A", ""}, {S, "", "Ghost Sire", "Ghost Dam"}, {D, "", "Ghost Sire", "Ghost Dam"}}, "Dog",
                  {{"S1_1", "A"}}},
        BuildCase{"an empty subject has no parents", Reg, {{D, "", "Ghost Sire", "Ghost Dam"}}, "", {}},
        BuildCase{"a subject without a record: an empty tree", Reg, {{D, "Dog", "A", "B"}, {S, "A", "C", "D"}}, "Nobody", {}},
        BuildCase{"a dog that is its own sire is followed to the last generation", Reg, {{S, "X", "X", "M"}}, "X",
                  {{"S1_1", "X"}, {"D1_1", "M"}, {"S2_1", "X"}, {"D2_1", "M"}, {"S4_1", "X"}, {"D4_1", "M"},
                   {"S8_1", "X"}, {"D8_1", "M"}}},
        BuildCase{"line breeding: an ancestor in two places is followed in both", Reg,
                  {{D, "Dog", "Tam", "Bess"}, {S, "Tam", "Rab", "Jean"}, {D, "Bess", "Rab", "Meg"}, {S, "Rab", "Old Rab", "Nell"}},
                  "Dog",
                  {{"S1_1", "Tam"}, {"D1_1", "Bess"}, {"S2_1", "Rab"}, {"D2_1", "Jean"}, {"S2_2", "Rab"}, {"D2_2", "Meg"},
                   {"S4_1", "Old Rab"}, {"D4_1", "Nell"}, {"S4_3", "Old Rab"}, {"D4_3", "Nell"}}},
        BuildCase{"great-great-grandparents fill the last column in order", Reg,
                  {{D, "Dog", "S", "D"}, {S, "S", "SS", "SD"}, {D, "D", "DS", "DD"}, {S, "SS", "SSS", "SSD"},
                   {D, "DD", "DDS", "DDD"}, {S, "SSS", "g1", "g2"}, {D, "DDD", "g15", "g16"}},
                  "Dog",
                  {{"S1_1", "S"}, {"D1_1", "D"}, {"S2_1", "SS"}, {"D2_1", "SD"}, {"S2_2", "DS"}, {"D2_2", "DD"},
                   {"S4_1", "SSS"}, {"D4_1", "SSD"}, {"S4_4", "DDS"}, {"D4_4", "DDD"}, {"S8_1", "g1"}, {"D8_1", "g2"},
                   {"S8_8", "g15"}, {"D8_8", "g16"}}},
        BuildCase{"call names: a dog in the dam register", Call, {{D, "Bess", "Tam", "Meg"}}, "Bess",
                  {{"S1_1", "Tam"}, {"D1_1", "Meg"}}},
        BuildCase{"call names: a male dog in the sire register", Call, {{S, "Tam", "Rab", "Jean"}, {S, "Rab", "R1", "R2"}},
                  "Tam", {{"S1_1", "Rab"}, {"D1_1", "Jean"}, {"S2_1", "R1"}, {"D2_1", "R2"}}},
        BuildCase{"call names: a pup by its ID", Call, {{P, "ID-7", "Tam", "Bess"}, {D, "Bess", "Rab", "Meg"}}, "ID-7",
                  {{"S1_1", "Tam"}, {"D1_1", "Bess"}, {"S2_2", "Rab"}, {"D2_2", "Meg"}}},
        BuildCase{"registered names never match the call name field", Reg, {{D, "Dog", "A", "B"}}, "other Dog", {}}));

// The rule cases look up their expected names through slotField, so a change in its order would
// move their meaning too. The names are therefore written out here by hand.
TEST(PedigreeSlots, FieldsRunInTheWorkingRecordsOrder) {
  std::vector<std::string> fields;
  for (int i = 0; i < 31; ++i) fields.push_back(slotField(i));
  const std::vector<std::string> expected{
      "NAME", "S1_1", "D1_1", "S2_1", "D2_1", "S2_2", "D2_2", "S4_1", "D4_1", "S4_2", "D4_2",
      "S4_3", "D4_3", "S4_4", "D4_4", "S8_1", "D8_1", "S8_2", "D8_2", "S8_3", "D8_3", "S8_4",
      "D8_4", "S8_5", "D8_5", "S8_6", "D8_6", "S8_7", "D8_7", "S8_8", "D8_8"};
  EXPECT_EQ(fields, expected);
  // The first slot past a four-generation tree. The fifth generation has 16 pairs in slots 31 to
  // 62, so its last dam is D16_16.
  EXPECT_EQ(slotField(31), "S16_1");
  EXPECT_EQ(slotField(62), "D16_16");
}

class RandomRegisters : public ::testing::TestWithParam<NameMode> {};

TEST_P(RandomRegisters, TreesMatchTheSlowBuild) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    // Seeds 1 to 3 run with loops off and seed 4 with loops on. A failure prints the seed and the
    // subject, which together pick out the case.
    const testing::RandomKennel kennel = testing::randomKennel({.sires = 300, .dams = 300, .pups = 60, .seed = seed, .loops = seed == 4});
    // One set of maps serves all subjects of the kennel, while the reference is handed the plain
    // registers each time.
    const NameMaps maps(kennel.registers, GetParam());
    for (const std::string& subject : kennel.subjects)
      ASSERT_EQ(buildPedigree(maps, subject).names, testing::referencePedigree(kennel.registers, GetParam(), subject).names)
          << "seed " << seed << ", subject " << subject;
  }
}

INSTANTIATE_TEST_SUITE_P(Pedigree, RandomRegisters, ::testing::Values(NameMode::Registered, NameMode::Call));

// A fifth generation grown from the four the wizard holds: the same names a five-generation
// build gives, and behind a name corrected by hand the corrected animal's parents.
TEST(ExtendPedigree, GrowsAFifthGenerationFromTheKnownSlots) {
  constexpr Register S = Register::Sires, D = Register::Dams;
  // The sire line runs four deep: S in slot 1, SS in 3, SSS in 7, then SSSS and SSSD in 15 and 16.
  // Nothing descends from Fixed, so it enters a tree only when put there by hand.
  const PedigreeRegisters registers =
      registersOf({{D, "Dog", "S", "D"}, {S, "S", "SS", "SD"}, {S, "SS", "SSS", "SSD"}, {S, "SSS", "SSSS", "SSSD"},
                   {S, "SSSS", "g1", "g2"}, {D, "SSSD", "g3", "g4"}, {S, "Fixed", "f1", "f2"}},
                  NameMode::Registered);
  const NameMaps maps(registers, NameMode::Registered);
  const PedigreeTree four = buildPedigree(maps, "Dog");
  const PedigreeTree five = buildPedigree(maps, "Dog", 5);
  // The fifth generation adds 32 names to the 31.
  ASSERT_EQ(five.names.size(), 63u);
  EXPECT_EQ(extendPedigree(maps, four.names, 5).names, five.names);
  EXPECT_EQ(five.names[31], "g1");  // S16_1
  EXPECT_EQ(five.names[34], "g4");  // D16_2

  std::vector<std::string> corrected = four.names;
  corrected[15] = "Fixed";  // S8_1 typed over in the preview
  // New parents are looked up from the names handed in. Slot 15 now holds Fixed instead of SSSS,
  // so slots 31 and 32 (2 * 15 + 1 and 2 * 15 + 2) take f1 and f2 where g1 and g2 stood.
  const PedigreeTree grown = extendPedigree(maps, corrected, 5);
  EXPECT_EQ(grown.names[15], "Fixed");
  EXPECT_EQ(grown.names[31], "f1");
  EXPECT_EQ(grown.names[32], "f2");
  // Slot 33 belongs to SSSD in slot 16, which the correction did not touch.
  EXPECT_EQ(grown.names[33], "g3");
  EXPECT_EQ(grown.names[16], "SSSD");  // the known slots stay as given
}

}  // namespace
}  // namespace tobrin

// tobrin-db pedigree, coi and diagnose run as a program on a small kennel.

#include <gtest/gtest.h>

#include <algorithm>

#include "data/schema.h"
#include "data/table.h"
#include "tests/data/temp_folder.h"
#include "tests/tools/run_db.h"

namespace tobrin {
namespace {

using testing::Outcome;
using testing::runDb;

// Tam and Bess are full brother and sister, and their parents Rab and Jean half brother
// and sister by Old; Pup is Tam's and Bess's.
class PedigreeCommands : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share one database on disk and any test that
  // changes it must put it back.
  static void SetUpTestSuite() {
    home = new testing::TempFolder;
    db = home->file("kennel");
    ASSERT_EQ(runDb({"--database", db, "init"}).status, 0);
    const auto import = [](const std::string& table, const std::string& csv) {
      testing::writeFile(home->file(table + ".csv"), csv);
      const Outcome done = runDb({"--database", db, "import", table, home->file(table + ".csv")});
      ASSERT_EQ(done.status, 0) << done.err;
    };
    import("sires", "REG_NAME,PAR_SIRE,PAR_DAM\nTam,Rab,Jean\nRab,Old,Nan\n");
    import("dams", "REG_NAME,PAR_SIRE,PAR_DAM\nBess,Rab,Jean\nJean,Old,Nan2\nNan,,\n");
    import("pups", "REG_NAME,NAME,PAR_SIRE,PAR_DAM\nPup,Pup,Tam,Bess\n");
    import("dogs", "NAME\nTam\nStray\nBESS\n");
  }
  static void TearDownTestSuite() { delete home; }

  // Puts the shared database's option in front of the command, so the tests list only the command
  // and its own arguments.
  static Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--database", db});
    return runDb(args);
  }

  static inline testing::TempFolder* home = nullptr;
  static inline std::string db;
};

// Jean and Rab are each a parent of both Tam and Bess: (1/2)^3 = 12.5 %. Old is reached by two
// paths, through Rab on one side and Jean on the other and the reverse, each (1/2)^5 = 3.125 %.
// The shares add up to 31.25 %, and the equal ones are expected with Jean before Rab.
const char* const kPupCoi =
    "COI over 10 generations: 31.25 %\n"
    "common ancestor\tJean\t12.50 %\n"
    "common ancestor\tRab\t12.50 %\n"
    "common ancestor\tOld\t6.25 %\n";

// The boxes run generation by generation, the sire before the dam: S2_1 and D2_1 are the parents
// of S1_1, and S2_2 and D2_2 those of D1_1. Old, Nan and Nan2 have no recorded parents, so the
// whole S8 and D8 row is printed with empty names rather than left out.
TEST_F(PedigreeCommands, PedigreePrintsTheTreeAndItsCoefficient) {
  const Outcome out = run({"pedigree", "Pup"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out,
            "NAME\tPup\nS1_1\tTam\nD1_1\tBess\nS2_1\tRab\nD2_1\tJean\nS2_2\tRab\nD2_2\tJean\n"
            "S4_1\tOld\nD4_1\tNan\nS4_2\tOld\nD4_2\tNan2\nS4_3\tOld\nD4_3\tNan\nS4_4\tOld\nD4_4\tNan2\n"
            "S8_1\t\nD8_1\t\nS8_2\t\nD8_2\t\nS8_3\t\nD8_3\t\nS8_4\t\nD8_4\t\n"
            "S8_5\t\nD8_5\t\nS8_6\t\nD8_6\t\nS8_7\t\nD8_7\t\nS8_8\t\nD8_8\t\n" +
                std::string(kPupCoi));
}

TEST_F(PedigreeCommands, CoiOfATrialMatingIsTheLittersCoefficient) {
  const Outcome out = run({"coi", "Tam", "Bess"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, kPupCoi);
  // One generation takes in only Tam and Bess themselves. Their shared parents lie one step
  // further back, so the result is nought and no ancestor lines follow.
  EXPECT_EQ(run({"coi", "--generations", "1", "Tam", "Bess"}).out, "COI over 1 generations: 0.00 %\n");
}

// Without --generations the commands count as many generations as the preferences say.
TEST_F(PedigreeCommands, TheGenerationsComeFromThePreferencesUnlessGiven) {
  // Writes the preference straight into the dogdef table, as the commands read it from the
  // database on their next run.
  const auto setPreference = [](const std::string& generations) {
    Table dogdef(*findTable("dogdef"), db);
    ASSERT_TRUE(dogdef.open().ok());
    ASSERT_TRUE(dogdef.edit().ok());
    ASSERT_TRUE(dogdef.setText("COI_GEN", generations).ok());
    ASSERT_TRUE(dogdef.post().ok());
  };
  setPreference("1");
  EXPECT_EQ(run({"coi", "Tam", "Bess"}).out, "COI over 1 generations: 0.00 %\n");
  EXPECT_TRUE(run({"pedigree", "Pup"}).out.ends_with("COI over 1 generations: 0.00 %\n"));
  // An explicit option wins over the stored 1 and gives the ten-generation result again.
  EXPECT_EQ(run({"coi", "--generations", "10", "Tam", "Bess"}).out, kPupCoi);
  // Over one generation Rab counts only as the litter's sire. His second place, as Bess's sire, is
  // out of reach, so even this mating shows 0.0000 and no common ancestors.
  const Outcome ranked = run({"rank", "--dam", "Bess"});
  EXPECT_NE(ranked.out.find("\r\n1,Rab,0.0000,0,"), std::string::npos) << ranked.out;
  // An empty preference falls back to 10 generations. Clearing it also restores the shared
  // database, since the other tests expect ten.
  setPreference("");
  EXPECT_EQ(run({"coi", "Tam", "Bess"}).out, kPupCoi);
}

// Rab is Bess's sire and half brother to her dam; Tam her full brother: both litters 31.25 %.
TEST_F(PedigreeCommands, RankListsTheMatesLowestCoefficientFirst) {
  // The two litters tie, but their shares differ: Rab's own share is (1/2)^2 = 25 %, while Tam's
  // litter has Jean and Rab at 12.5 % each and names Jean. The CSV lines end in a carriage return
  // and a line feed, unlike the other commands' output.
  const Outcome sires = run({"rank", "--dam", "Bess"});
  ASSERT_EQ(sires.status, 0) << sires.err;
  EXPECT_EQ(sires.out,
            "rank,sire,coi_percent,common_ancestors,largest_share_percent,largest_share_ancestor,shares,problem\r\n"
            "1,Rab,31.2500,2,25.0000,Rab,counted,\r\n"
            "2,Tam,31.2500,3,12.5000,Jean,counted,\r\n");
  // Nan is the dam of Tam's sire Rab, so the litter reaches her as its dam and again three
  // generations back through Tam: (1/2)^3 = 12.5 %. Three generations are just enough to count
  // her. Bess and Jean would both stand at 31.25 %, and --top 1 cuts them off.
  const Outcome dams = run({"rank", "--top", "1", "--sire", "Tam", "--generations", "3"});
  ASSERT_EQ(dams.status, 0) << dams.err;
  EXPECT_EQ(dams.out,
            "rank,dam,coi_percent,common_ancestors,largest_share_percent,largest_share_ancestor,shares,problem\r\n"
            "1,Nan,12.5000,1,12.5000,Nan,counted,\r\n");
}

// An unknown name is no error: the command ends with status 0, repeats the name as given and
// leaves all the boxes empty.
TEST_F(PedigreeCommands, ANameInNoRegisterIsAnEmptyTree) {
  const Outcome out = run({"pedigree", "--call-names", "Nobody"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_TRUE(out.out.starts_with("NAME\tNobody\nS1_1\t\nD1_1\t\n")) << out.out;
  EXPECT_TRUE(out.out.ends_with("D8_8\t\nCOI over 10 generations: 0.00 %\n")) << out.out;
}

// Tam is registered and appears in no list. Stray matches no register, and BESS matches Bess only
// when case is ignored, so it goes to the last list instead of the first. Nan is the one
// registered dog with blank parents; Old and Nan2, named only as parents, are not reported.
TEST_F(PedigreeCommands, DiagnosePrintsTheFourLists) {
  const Outcome out = run({"diagnose"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out,
            "You Need to add a Male or Female Record for the Following dog(s).\nStray\n\n"
            "The Following Dogs  need the Sired by Field Filled in.\nNan\n\n"
            "The Following Dogs  need the Whelped by Field Filled in.\nNan\n\n"
            "The Following Records make a Pedigree Tree Wrong, not just Short.\n"
            "\"BESS\" counts as registered because of \"Bess\" in the dam register, but a pedigree finds only the exact name\n");
}

// Twenty-four generations of brother-to-sister matings: far too many paths to count, so the
// shares are estimates, but the coefficient is exact at any depth asked for.
TEST(PedigreeCommandsOnACloseBredLine, DeepCoefficientsAreGivenWithEstimatedShares) {
  testing::TempFolder home;
  const std::string db = home.file("kennel");
  ASSERT_EQ(runDb({"--database", db, "init"}).status, 0);
  // Both strings start with the same header line. Rab 0 and Jean 0 are named as parents but have
  // no row of their own, so they are the unrelated founders.
  std::string sires = "REG_NAME,PAR_SIRE,PAR_DAM\n", dams = sires;
  for (int g = 1; g <= 24; ++g) {
    const std::string parents = ",Rab " + std::to_string(g - 1) + ",Jean " + std::to_string(g - 1) + "\n";
    sires += "Rab " + std::to_string(g) + parents;
    dams += "Jean " + std::to_string(g) + parents;
  }
  for (const auto& [table, csv] : {std::pair{"sires", sires}, std::pair{"dams", dams}}) {
    testing::writeFile(home.file(std::string(table) + ".csv"), csv);
    ASSERT_EQ(runDb({"--database", db, "import", table, home.file(std::string(table) + ".csv")}).status, 0);
  }
  const Outcome deep = runDb({"--database", db, "coi", "--generations", "60", "Rab 24", "Jean 24"});
  ASSERT_EQ(deep.status, 0) << deep.err;
  // Each round follows F = (1 + 2F' + F'') / 4, with F' and F'' the coefficients one and two
  // rounds earlier. Mating Rab 1 to Jean 1 gives 25 %, the next pair 37.5 %, the third 50 %, and
  // the twenty-fourth 99.41 %.
  EXPECT_TRUE(deep.out.starts_with("COI over 60 generations: 99.41 %\n")) << deep.out;
  EXPECT_NE(deep.out.find("common ancestor\tJean 23\tabout "), std::string::npos) << deep.out;
  EXPECT_NE(deep.out.find("common ancestor\tRab 23\tabout "), std::string::npos) << deep.out;
  // Sixty is the last depth accepted, so 61 must be refused with a message and not quietly cut
  // down to 60.
  const Outcome tooDeep = runDb({"--database", db, "coi", "--generations", "61", "Rab 24", "Jean 24"});
  EXPECT_EQ(tooDeep.err, "tobrin-db: --generations takes a whole number from 1 to 60, not \"61\"\n");
}

// Another program may store what no screen can type; the output keeps one line per field.
TEST(PedigreeCommandsOnForeignNames, ControlCharactersArePrintedEscaped) {
  testing::TempFolder home;
  const std::string db = home.file("kennel");
  ASSERT_EQ(runDb({"--database", db, "init"}).status, 0);
  {
    // The row is written through Table, without a CSV file or the import command in between. The
    // inner block ends the table's life before the program opens the same database.
    Table sires(*findTable("sires"), db);
    ASSERT_TRUE(sires.open().ok());
    ASSERT_TRUE(sires.append().ok());
    ASSERT_TRUE(sires.setText("REG_NAME", "Tam").ok());
    ASSERT_TRUE(sires.setText("PAR_SIRE", "X\nY").ok());
    ASSERT_TRUE(sires.setText("PAR_DAM", "Tab\there \\ \x1b").ok());
    ASSERT_TRUE(sires.post().ok());
  }
  const Outcome out = runDb({"--database", db, "pedigree", "Tam"});
  ASSERT_EQ(out.status, 0) << out.err;
  // A newline becomes \n, a tab \t and the escape character \x1b. The backslash itself is doubled,
  // so a reader can tell a stored backslash from an escape.
  EXPECT_TRUE(out.out.starts_with("NAME\tTam\nS1_1\tX\\nY\nD1_1\tTab\\there \\\\ \\x1b\nS2_1\t\n")) << out.out;
  // One NAME line, 30 boxes and the coefficient line make 32; a newline printed raw would make it
  // 33.
  EXPECT_EQ(std::count(out.out.begin(), out.out.end(), '\n'), 32) << out.out;
}

// The arguments after the database option, and the whole text expected on the error stream,
// including its line end.
struct BadCall {
  std::vector<std::string> args;
  std::string message;
};

// Both --dam with --sire and neither of them give the same message, since rank needs exactly one.
// The two number cases try the value just below the lowest allowed, 1.
TEST_F(PedigreeCommands, BadCallsEndWithAMessage) {
  const BadCall calls[] = {
      {{"pedigree"}, "tobrin-db: pedigree takes one name (see tobrin-db --help)\n"},
      {{"coi", "Tam"}, "tobrin-db: coi takes a sire's and a dam's name (see tobrin-db --help)\n"},
      {{"pedigree", "--generations", "0", "Pup"}, "tobrin-db: --generations takes a whole number from 1 to 60, not \"0\"\n"},
      {{"coi", "--pup", "Tam", "Bess"}, "tobrin-db: unknown option \"--pup\" for coi (see tobrin-db --help)\n"},
      {{"diagnose", "x"}, "tobrin-db: diagnose takes no arguments (see tobrin-db --help)\n"},
      {{"rank", "Bess"}, "tobrin-db: unknown argument \"Bess\" for rank (see tobrin-db --help)\n"},
      {{"rank", "--dam", "Bess", "--sire", "Tam"}, "tobrin-db: rank takes one --dam or one --sire (see tobrin-db --help)\n"},
      {{"rank", "--generations", "3"}, "tobrin-db: rank takes one --dam or one --sire (see tobrin-db --help)\n"},
      {{"rank", "--dam"}, "tobrin-db: --dam needs a name\n"},
      {{"rank", "--dam", "Bess", "--top", "0"}, "tobrin-db: --top takes a whole number from 1 to 2147483647, not \"0\"\n"},
  };
  for (const BadCall& call : calls) {
    const Outcome out = run(call.args);
    EXPECT_EQ(out.status, 1) << call.args.front();
    EXPECT_EQ(out.err, call.message);
  }
}

// The folder exists but init was never run in it. Nothing may reach the standard output, so a
// script cannot take a failed run for an empty result; only the start of the message is checked.
TEST(PedigreeCommandsWithoutDatabase, AMissingTableIsAnError) {
  testing::TempFolder empty;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"pedigree", "Pup"}, {"coi", "A", "B"}, {"rank", "--dam", "B"}, {"diagnose"}}) {
    std::vector<std::string> full{"--database", empty.path()};
    full.insert(full.end(), args.begin(), args.end());
    const Outcome out = runDb(full);
    EXPECT_EQ(out.status, 1) << args.front();
    EXPECT_TRUE(out.out.empty());
    EXPECT_TRUE(out.err.starts_with("tobrin-db: ")) << out.err;
  }
}

}  // namespace
}  // namespace tobrin

// tobrin-db run as a process: a whole session from init to pack, and every kind of bad
// invocation ending with status 1 and one line on stderr, never a crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "data/csv.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/data/temp_folder.h"
#include "tests/tools/case_name.h"
#include "tests/tools/run_db.h"

namespace tobrin {
namespace {

using testing::Outcome;
using testing::runDb;
using testing::Stdout;
using testing::TempFolder;

// Each step works on the tables the step before left, so ASSERT guards what later steps build on
// and EXPECT the rest.
TEST(TobrinDb, InitCheckImportExportPack) {
  TempFolder home;
  const std::string db = home.file("kennel");

  const Outcome init = runDb({"--database", db, "init"});
  ASSERT_EQ(init.status, 0) << init.err;
  EXPECT_NE(init.out.find("created dogdef\n"), std::string::npos) << init.out;
  EXPECT_NE(init.out.find("created dams\n"), std::string::npos) << init.out;
  EXPECT_NE(init.out.find("created seasons\n"), std::string::npos) << init.out;
  // A second init finds nothing to do: its output is this one line, with no "created" among it.
  EXPECT_EQ(runDb({"--database", db, "init"}).out, db + ": every table is there already\n");
  {
    // The preferences name the placeholder picture and the error sound as files that exist.
    Table dogdef(*findTable("dogdef"), db);
    ASSERT_TRUE(dogdef.open().ok());
    EXPECT_TRUE(std::filesystem::exists(dogdef.text("EXAMPLE"))) << dogdef.text("EXAMPLE");
    EXPECT_TRUE(std::filesystem::exists(dogdef.text("DEFSOUND"))) << dogdef.text("DEFSOUND");
  }

  const Outcome clean = runDb({"check"}, {}, db);  // the folder from TOBRIN_DATABASE
  EXPECT_EQ(clean.status, 0) << clean.out;
  // The count is part of the expected text; if the number of tables changes, it has to change here
  // and in CheckRebuildsAWrongIndexWhateverItsDate.
  EXPECT_EQ(clean.out, db + ": 32 tables checked, no problems\n");

  // Between them the rows hold a comma inside quotes, a line break inside quotes, doubled quotes,
  // letters outside ASCII and empty fields.
  const std::string csv =
      "REG_NAME,BIRTH,MEMO\r\n"
      "\"Fido, Jr.\",2020-01-02,\"line one\nline \"\"two\"\"\"\r\n"
      "Zoë é€,,\r\n"
      "Bella,1999-12-31,plain\r\n";
  testing::writeFile(home.file("dams.csv"), csv);
  const Outcome imported = runDb({"--database", db, "import", "dams", home.file("dams.csv")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The text has five lines but three records: the first is the header, and the line break inside
  // the quoted memo starts no new record.
  EXPECT_EQ(imported.out, "added 3 records to dams\n");

  // Also tries the "--database=DIR" form and a table name in another letter case.
  const Outcome exported = runDb({"--database=" + db, "export", "Dams"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  auto rows = parseCsv(exported.out);
  ASSERT_TRUE(rows.ok()) << rows.message();
  ASSERT_EQ(rows->size(), 4u);
  const std::vector<std::string>& header = rows->front().cells;
  // Columns are found by name, so the test does not depend on the order export writes them in.
  auto column = [&](const char* name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
  EXPECT_EQ((*rows)[1].cells[column("REG_NAME")], "Fido, Jr.");
  // The doubled quotes come back single and the line break is still inside the cell.
  EXPECT_EQ((*rows)[1].cells[column("MEMO")], "line one\nline \"two\"");
  EXPECT_EQ((*rows)[2].cells[column("REG_NAME")], "Zoë é€");
  EXPECT_EQ((*rows)[3].cells[column("BIRTH")], "1999-12-31");

  // The export imports into an emptied table and exports the same again.
  {
    // Import adds to what a table holds, so the old records must go first; otherwise the second
    // export would list them twice. The block destroys `dams` before the next command opens the
    // table.
    Table dams(*findTable("dams"), db);
    ASSERT_TRUE(dams.openExclusive().ok());
    ASSERT_TRUE(dams.empty().ok());
  }
  testing::writeFile(home.file("again.csv"), exported.out);
  // "-" makes import read the CSV from its standard input, here the first export unchanged.
  ASSERT_EQ(runDb({"--database", db, "import", "dams", "-"}, exported.out).status, 0);
  EXPECT_EQ(runDb({"--database", db, "export", "dams"}).out, exported.out);

  {
    Table dams(*findTable("dams"), db);
    ASSERT_TRUE(dams.open().ok());
    // Record 2 is the "Zoë é€" row; with it gone, pack keeps 3 - 1 = 2.
    ASSERT_TRUE(dams.moveToRecNo(2));
    ASSERT_TRUE(dams.deleteRecord().ok());
  }
  const Outcome packed = runDb({"--database", db, "pack", "dams"});
  ASSERT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(packed.out, "packed dams: 2 records\n");
  const Outcome after = runDb({"--database", db, "check"});
  EXPECT_EQ(after.status, 0) << after.out;
}

TEST(TobrinDb, HelpGoesToStdout) {
  const Outcome help = runDb({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: tobrin-db [--database DIR] COMMAND\n")) << help.out;
  // Usage shown for a missing command goes to stderr with status 1 instead; see the first cases of
  // TobrinDbRefuses.
  EXPECT_EQ(help.err, "");
}

TEST(TobrinDb, CheckRecoversFirstThenListsProblemsAndFails) {
  TempFolder home;
  ASSERT_EQ(runDb({"--database", home.path(), "init"}).status, 0);
  // One loss of each sort: the index can be rebuilt from the records, the memo file cannot, as its
  // texts are stored nowhere else.
  std::remove(home.file("dams.MDX").c_str());
  std::remove(home.file("dogs.DBT").c_str());
  const Outcome check = runDb({"--database", home.path(), "check"});
  // One unrepaired problem is enough for status 1, even though the index was recovered.
  EXPECT_EQ(check.status, 1);
  // What was found goes to stdout and the summary to stderr, and the closing "tables checked" line
  // is absent.
  EXPECT_EQ(check.out, "recovered: dams.MDX: rebuilt, as it was missing\n"
                       "dogs.DBT: the memo file is missing\n");
  EXPECT_EQ(check.err, "tobrin-db: the database in " + home.path() + " has the problems listed above\n");
}

// Opening takes an index dated after its table as it stands; check compares it all the same.
TEST(TobrinDb, CheckRebuildsAWrongIndexWhateverItsDate) {
  TempFolder home;
  ASSERT_EQ(runDb({"--database", home.path(), "init"}).status, 0);
  // The index of a table without records, kept to be put back once there is one.
  const std::string emptyIndex = testing::readFile(home.file("dams.MDX"));
  {
    Table dams(*findTable("dams"), home.path());
    ASSERT_TRUE(dams.open().ok());
    ASSERT_TRUE(dams.append().ok() && dams.setText("REG_NAME", "Lady").ok() && dams.post().ok());
  }
  // Now the table holds Lady and its index knows nothing of her. The block above has destroyed
  // `dams` first, so no open table can write over the old index.
  testing::writeFile(home.file("dams.MDX"), emptyIndex);
  namespace fs = std::filesystem;
  // Dated five seconds after the table, the index gives opening no reason to rebuild it, so only
  // the comparison made by check can find the mismatch.
  fs::last_write_time(home.file("dams.MDX"), fs::last_write_time(home.file("dams.DBF")) + std::chrono::seconds(5));
  const Outcome check = runDb({"--database", home.path(), "check"});
  // A repaired index counts as recovered, not as a problem, so the status is 0.
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "recovered: dams.MDX: rebuilt, as it did not match the records\n" + home.path() +
                           ": 32 tables checked, no problems\n");
}

// In args and error, "DB" stands for the database folder, "FILE" for a file holding
// `input`, "BIG" for a CSV file holding a memo of 70 MB.
struct BadCall {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  // With a closing newline this is the whole of stderr, as the test also counts one line; without
  // one, it is only a prefix.
  std::string error;  // the start of stderr
  std::string untouched = "dogs.DBF";  // a table file the call must leave as it was
  bool lockedElsewhere = false;        // another program holds a flock(2) lock on it meanwhile
};

// One database for all the cases, none of which may change it. Its "dams" holds a record
// whose memo pointer is beyond 32 bits ("4444444444"), which is damage.
class TobrinDbRefuses : public ::testing::TestWithParam<BadCall> {
 protected:
  // Runs once, before the first case, and makes the damage in two steps: a sound record is written
  // through Table, then its memo pointer is overwritten in the raw file.
  static void SetUpTestSuite() {
    home = new TempFolder;
    ASSERT_EQ(runDb({"--database", home->path(), "init"}).status, 0);
    Table dams(*findTable("dams"), home->path());
    ASSERT_TRUE(dams.open().ok());
    ASSERT_TRUE(dams.append().ok());
    ASSERT_TRUE(dams.setText("REG_NAME", "Bella").ok());
    ASSERT_TRUE(dams.post().ok());
    const size_t pointer = dams.fields()[static_cast<size_t>(dams.fieldIndex("MEMO"))].offset;
    dams.close();
    std::string dbf = testing::readFile(home->file("dams.DBF"));
    // The header length stands in bytes 8 and 9 of a DBF file, low byte first: 0x41 and 0x01 give
    // 0x0141 = 321. The casts come first because char may be signed, and a byte from 0x80 up would
    // turn negative and spoil the result.
    const size_t headerLength = static_cast<uint8_t>(dbf[8]) | static_cast<uint8_t>(dbf[9]) << 8;
    // Header length plus field offset is the field in the first record. Ten digits replace ten
    // characters, so nothing after them moves; 4444444444 is above 4294967295, the largest 32-bit
    // number.
    dbf.replace(headerLength + pointer, 10, "4444444444");
    testing::writeFile(home->file("dams.DBF"), dbf);
    testing::writeFile(home->file("big.csv"), "NAME,COMMENT\nRex," + std::string(70 << 20, 'x') + "\n");
  }
  static void TearDownTestSuite() {
    delete home;
    home = nullptr;
  }
  static TempFolder* home;
};

TempFolder* TobrinDbRefuses::home = nullptr;

TEST_P(TobrinDbRefuses, ExitsOneWithAMessage) {
  // Written anew for each case, so a case without input gets an empty file.
  testing::writeFile(home->file("input.csv"), GetParam().input);
  // The stand-ins as whole arguments, "DB/" before a file name, and "FILE: " or "BIG: "
  // leading a message.
  const auto placed = [&](std::string text) {
    for (const auto& [token, path] : {std::pair{"FILE", home->file("input.csv")}, std::pair{"BIG", home->file("big.csv")},
                                      std::pair{"DB", home->path()}}) {
      if (text == token) return path;
      // Only "DB/" and "DB: " are replaced, never the bare letters: in "DB/dogs.DBT" the folder is
      // put in and the ending stays. The search goes on behind the inserted path, so that is not
      // searched for the same form again.
      for (const std::string& form : {std::string(token) + "/", std::string(token) + ": "})
        for (size_t at = 0; (at = text.find(form, at)) != std::string::npos; at += path.size())
          text.replace(at, std::strlen(token), path);
    }
    return text;
  };
  std::vector<std::string> args = GetParam().args;
  for (std::string& a : args) a = placed(a);
  const std::string untouched = home->file(GetParam().untouched);
  const std::string before = testing::readFile(untouched);
  const int lock = ::open(untouched.c_str(), O_RDONLY);
  if (GetParam().lockedElsewhere) {
    // A flock lock belongs to the open file it was taken through, so the command, which opens the
    // table itself, meets it as somebody else's. LOCK_NB makes a lock that cannot be had fail the
    // test instead of hanging it. The lock lasts until the close after the run.
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  }
  // runDb drops an inherited TOBRIN_DATABASE, so the cases without --database cannot reach a
  // database of the person running the tests.
  const Outcome outcome = runDb(args);
  ::close(lock);
  // A command ended by a signal has status -1, so a crash fails here too.
  EXPECT_EQ(outcome.status, 1) << "stdout: " << outcome.out << "stderr: " << outcome.err;
  EXPECT_TRUE(outcome.err.starts_with(placed(GetParam().error))) << outcome.err;
  // The usage text may take several lines; any other error has to be exactly one.
  if (!GetParam().error.starts_with("Usage")) {
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
  EXPECT_EQ(testing::readFile(untouched), before);
}

// The cases share one database and rely on each leaving its tables unchanged. Several numbers lie
// just outside the accepted ranges: 0 and 10000 for a year, 0 and 367 for days. /dev/zero has no
// end, so import has to stop at a NUL, not at the end of the file. The binary input is given with
// its length because it starts with a NUL, at which a plain literal would end. A closing `true`
// makes the test hold the lock on the table named before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TobrinDbRefuses,
    ::testing::Values(
        BadCall{"no arguments", {}, "", "Usage: tobrin-db"},
        BadCall{"no command", {"--database", "DB"}, "", "Usage: tobrin-db"},
        BadCall{"unknown command", {"frobnicate"}, "", "tobrin-db: unknown command \"frobnicate\""},
        BadCall{"unknown option", {"--verbose", "check"}, "", "tobrin-db: unknown option \"--verbose\""},
        BadCall{"database without folder", {"--database"}, "", "tobrin-db: --database needs a folder"},
        BadCall{"empty database folder", {"--database=", "check"}, "", "tobrin-db: the database folder name is empty"},
        BadCall{"export without table", {"--database", "DB", "export"}, "", "tobrin-db: export takes a table name"},
        BadCall{"check with argument", {"--database", "DB", "check", "dogs"}, "", "tobrin-db: check takes no arguments"},
        BadCall{"import without file", {"--database", "DB", "import", "dogs"}, "",
                "tobrin-db: import takes a table name and a CSV file"},
        BadCall{"unknown table", {"--database", "DB", "export", "cats"}, "", "tobrin-db: there is no table \"cats\""},
        BadCall{"missing database", {"--database", "DB/nowhere", "export", "dogs"}, "", "tobrin-db: "},
        BadCall{"damaged database", {"--database", "DB", "import", "dogs", "DB/dogs.DBT"}, "", "tobrin-db: "},
        BadCall{"unreadable file", {"--database", "DB", "import", "dogs", "DB/none.csv"}, "", "tobrin-db: "},
        BadCall{"folder as file", {"--database", "DB", "import", "dogs", "DB"}, "", "tobrin-db: "},
        BadCall{"unterminated quote", {"--database", "DB", "import", "dogs", "FILE"}, "NAME\nRex\n\"Max\n",
                "tobrin-db: "},
        BadCall{"unknown column", {"--database", "DB", "import", "Dogs", "FILE"}, "NAME,WINGS\nRex,2\n", "tobrin-db: "},
        BadCall{"binary file", {"--database", "DB", "import", "dogs", "FILE"}, std::string("\x00\xFF\xFE\x01", 4),
                "tobrin-db: "},
        BadCall{"empty file", {"--database", "DB", "import", "dogs", "FILE"}, "", "tobrin-db: "},
        BadCall{"memo pointer beyond 32 bits", {"--database", "DB", "export", "dams"}, "",
                "tobrin-db: DB/dams.DBF: the memo pointer \"4444444444\" is not a memo block number (field MEMO of "
                "record 1)\n", "dams.DBF"},
        BadCall{"pack with a memo pointer beyond 32 bits", {"--database", "DB", "pack", "dams"}, "",
                "tobrin-db: DB/dams.DBF: the memo pointer \"4444444444\" is not a memo block number (field MEMO of "
                "record 1); pack stops before changing anything\n", "dams.DBF"},
        BadCall{"memo longer than a memo may be", {"--database", "DB", "import", "dogs", "BIG"}, "",
                "tobrin-db: BIG: line 2, field COMMENT: the memo is 73400320 bytes long; a memo holds at most 64 MB\n"},
        BadCall{"date before year 1", {"--database", "DB", "import", "dams", "FILE"}, "REG_NAME,BIRTH\nRex,-001-01-01\n",
                "tobrin-db: FILE: line 2, field BIRTH: \"-001-01-01\" is not a date (YYYY-MM-DD)\n", "dams.DBF"},
        BadCall{"date after year 9999", {"--database", "DB", "import", "dams", "FILE"}, "REG_NAME,BIRTH\nRex,10000-01-01\n",
                "tobrin-db: FILE: line 2, field BIRTH: \"10000-01-01\" is not a date (YYYY-MM-DD)\n", "dams.DBF"},
        BadCall{"endless zeros", {"--database", "DB", "import", "dogs", "/dev/zero"}, "",
                "tobrin-db: /dev/zero: line 1: the text holds a NUL character, which CSV text never does\n"},
        BadCall{"import into a table another program holds with flock",
                {"--database", "DB", "import", "dogs", "FILE"}, "NAME\nRex\n",
                "tobrin-db: DB/dogs.DBF is in use by another program\n", "dogs.DBF", true},
        BadCall{"pack of a table another program holds with flock", {"--database", "DB", "pack", "breeds"}, "",
                "tobrin-db: DB/breeds.DBF is in use by another program\n", "breeds.DBF", true},
        BadCall{"expenses without options", {"--database", "DB", "expenses"}, "",
                "tobrin-db: expenses takes --year Y and --by month|vendor (see tobrin-db --help)\n", "costs.DBF"},
        BadCall{"expenses without by", {"--database", "DB", "expenses", "--year", "2026"}, "",
                "tobrin-db: expenses takes --year Y and --by month|vendor (see tobrin-db --help)\n", "costs.DBF"},
        BadCall{"expenses without year", {"--database", "DB", "expenses", "--by", "month"}, "",
                "tobrin-db: expenses takes --year Y and --by month|vendor (see tobrin-db --help)\n", "costs.DBF"},
        BadCall{"expenses year without value", {"--database", "DB", "expenses", "--by", "month", "--year"}, "",
                "tobrin-db: --year needs a year\n", "costs.DBF"},
        BadCall{"expenses by without value", {"--database", "DB", "expenses", "--year", "2026", "--by"}, "",
                "tobrin-db: --by needs month or vendor\n", "costs.DBF"},
        BadCall{"expenses by category", {"--database", "DB", "expenses", "--year", "2026", "--by", "category"}, "",
                "tobrin-db: --by takes month or vendor, not \"category\"\n", "costs.DBF"},
        BadCall{"expenses year as words", {"--database", "DB", "expenses", "--year", "last", "--by", "month"}, "",
                "tobrin-db: --year takes a year from 1 to 9999, not \"last\"\n", "costs.DBF"},
        BadCall{"expenses year 0", {"--database", "DB", "expenses", "--year", "0", "--by", "month"}, "",
                "tobrin-db: --year takes a year from 1 to 9999, not \"0\"\n", "costs.DBF"},
        BadCall{"expenses year 10000", {"--database", "DB", "expenses", "--year", "10000", "--by", "vendor"}, "",
                "tobrin-db: --year takes a year from 1 to 9999, not \"10000\"\n", "costs.DBF"},
        BadCall{"expenses year with trailing text", {"--database", "DB", "expenses", "--year", "2026x", "--by", "month"},
                "", "tobrin-db: --year takes a year from 1 to 9999, not \"2026x\"\n", "costs.DBF"},
        BadCall{"expenses year twice",
                {"--database", "DB", "expenses", "--year", "2026", "--year", "2025", "--by", "month"}, "",
                "tobrin-db: --year is given twice\n", "costs.DBF"},
        BadCall{"expenses unknown option", {"--database", "DB", "expenses", "--year", "2026", "--by", "month", "--pie"},
                "", "tobrin-db: unknown option \"--pie\" for expenses (see tobrin-db --help)\n", "costs.DBF"},
        BadCall{"expenses stray argument", {"--database", "DB", "expenses", "2026"}, "",
                "tobrin-db: unknown argument \"2026\" for expenses (see tobrin-db --help)\n", "costs.DBF"},
        BadCall{"expenses of a missing database", {"--database", "DB/nowhere", "expenses", "--year", "2026", "--by", "month"},
                "", "tobrin-db: DB/nowhere/costs.DBF", "costs.DBF"},
        BadCall{"expenses while another program holds the ledger with flock",
                {"--database", "DB", "expenses", "--year", "2026", "--by", "month"}, "",
                "tobrin-db: DB/costs.DBF is in use by another program\n", "costs.DBF", true},
        BadCall{"calendar days as words", {"--database", "DB", "calendar", "--days", "soon"}, "",
                "tobrin-db: --days takes a number of days from 1 to 366, not \"soon\"\n", "mates.DBF"},
        BadCall{"calendar of no days", {"--database", "DB", "calendar", "--days", "0"}, "",
                "tobrin-db: --days takes a number of days from 1 to 366, not \"0\"\n", "mates.DBF"},
        BadCall{"calendar of more than a year", {"--database", "DB", "calendar", "--days", "367"}, "",
                "tobrin-db: --days takes a number of days from 1 to 366, not \"367\"\n", "mates.DBF"},
        BadCall{"calendar days without value", {"--database", "DB", "calendar", "--days"}, "",
                "tobrin-db: --days needs a number of days\n", "mates.DBF"},
        BadCall{"calendar ics without file", {"--database", "DB", "calendar", "--ics"}, "",
                "tobrin-db: --ics needs a file name\n", "mates.DBF"},
        BadCall{"calendar today without value", {"--database", "DB", "calendar", "--days", "30", "--today"}, "",
                "tobrin-db: --today needs a date\n", "mates.DBF"},
        BadCall{"calendar today not a day", {"--database", "DB", "calendar", "--today", "2026-02-30"}, "",
                "tobrin-db: --today takes a date as YYYY-MM-DD, not \"2026-02-30\"\n", "mates.DBF"},
        BadCall{"calendar today in another form", {"--database", "DB", "calendar", "--today", "01/03/2026"}, "",
                "tobrin-db: --today takes a date as YYYY-MM-DD, not \"01/03/2026\"\n", "mates.DBF"},
        BadCall{"calendar days twice", {"--database", "DB", "calendar", "--days", "30", "--days", "60"}, "",
                "tobrin-db: --days is given twice\n", "mates.DBF"},
        BadCall{"calendar unknown option", {"--database", "DB", "calendar", "--weeks", "4"}, "",
                "tobrin-db: unknown option \"--weeks\" for calendar (see tobrin-db --help)\n", "mates.DBF"},
        BadCall{"calendar stray argument", {"--database", "DB", "calendar", "30"}, "",
                "tobrin-db: unknown argument \"30\" for calendar (see tobrin-db --help)\n", "mates.DBF"},
        BadCall{"calendar of a missing database", {"--database", "DB/nowhere", "calendar"}, "",
                "tobrin-db: DB/nowhere/mates.DBF", "mates.DBF"},
        BadCall{"calendar into a missing folder", {"--database", "DB", "calendar", "--ics", "DB/nowhere/kennel.ics"}, "",
                "tobrin-db: DB/nowhere/kennel.ics: cannot be written: No such file or directory\n", "mates.DBF"}),
    testing::caseName<BadCall>);

// A database written before the preferences gained their fields: a command brings it up to
// the schema first, as the program does when it opens it, keeping what was set; a database
// that has them all is only read, so the program holding its preferences locks out nothing.
TEST(TobrinDb, AnOlderDatabaseGainsTheFieldsTheSchemaAdded) {
  TempFolder home;
  const std::string db = home.file("kennel");
  ASSERT_EQ(runDb({"--database", db, "init"}).status, 0);
  TableSpec older = *findTable("dogdef");
  std::erase_if(older.fields, [](const FieldSpec& f) { return f.name == "COI_GEN" || f.name == "LETTER"; });
  // init made the table with every field, so it has to give way to one made from the shorter spec.
  ASSERT_TRUE(std::filesystem::remove(db + "/dogdef.DBF"));
  testing::createTable(db, older);
  {
    Table dogdef(older, db);
    ASSERT_TRUE(dogdef.open().ok());
    ASSERT_TRUE(dogdef.append().ok());
    ASSERT_TRUE(dogdef.setText("REG_NAME", "n").ok());
    ASSERT_TRUE(dogdef.post().ok());
  }
  // The command that sets off the upgrade. It reports 10 generations although no number was ever
  // set, which is what an empty COI_GEN leads to.
  const Outcome coi = runDb({"--database", db, "coi", "Tam", "Bess"});
  EXPECT_EQ(coi.status, 0) << coi.err;
  EXPECT_EQ(coi.out, "COI over 10 generations: 0.00 %\n");
  {
    // Opened with the full spec this time, to see that the old value was kept and that the added
    // field is there but empty.
    Table dogdef(*findTable("dogdef"), db);
    ASSERT_TRUE(dogdef.open().ok());
    EXPECT_EQ(dogdef.text("REG_NAME"), "n");
    EXPECT_EQ(dogdef.text("COI_GEN"), "");
  }
  const int lock = ::open((db + "/dogdef.DBF").c_str(), O_RDONLY);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_SH | LOCK_NB), 0);  // as the program holds an open table
  // The lock is held throughout: check passes only if it has nothing left to add to dogdef and can
  // read it beside another reader.
  const Outcome checked = runDb({"--database", db, "check"});
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  ::close(lock);
}

TEST(TobrinDb, ClosedStdoutFailsWithoutTouchingTheTables) {
  TempFolder home;
  ASSERT_EQ(runDb({"--database", home.path(), "init"}).status, 0);
  const std::string before = testing::readFile(home.file("dogs.DBF"));
  // With descriptor 1 closed at the start, the next file the program opens could be given number
  // 1, the lowest one free, and printed text would land in it. The comparison of dogs.DBF below
  // would show that.
  const Outcome outcome = runDb({"--database", home.path(), "export", "dogs"}, {}, {}, Stdout::Closed);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "tobrin-db: the standard output cannot be written\n");
  EXPECT_EQ(testing::readFile(home.file("dogs.DBF")), before);
}

// A database on a read-only medium: a read-only file system where the test may mount one,
// else files without write permission (which bind any user but root).
TEST(TobrinDb, ReadOnlyDatabaseExportsAndChecksButRefusesChanges) {
  TempFolder home;
  const std::string db = home.file("medium");
  std::filesystem::create_directory(db);
  // mount is tried only as root; it comes before init, so that the tables are created on the new
  // file system.
  const bool mounted = ::geteuid() == 0 && ::mount("tobrin-test", db.c_str(), "tmpfs", 0, "size=16m") == 0;
  if (!mounted && ::geteuid() == 0) GTEST_SKIP() << "root without the right to mount: nothing here is read-only to it";
  // Filled while still writable; the medium turns read-only only after this.
  ASSERT_EQ(runDb({"--database", db, "init"}).status, 0);
  ASSERT_EQ(runDb({"--database", db, "import", "dams", "-"}, "REG_NAME,MEMO\nBella,a memo\n").status, 0);
  std::string why = "it lies on a read-only file system";
  if (mounted) {
    // MS_REMOUNT changes the flags of the mount that is there and keeps its files.
    ASSERT_EQ(::mount(nullptr, db.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  } else {
    why = "there is no permission to write it";
    for (const auto& entry : std::filesystem::directory_iterator(db))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read);
  }
  const Outcome exported = runDb({"--database", db, "export", "dams"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("Bella"), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("a memo"), std::string::npos) << exported.out;
  const Outcome check = runDb({"--database", db, "check"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  const Outcome imported = runDb({"--database", db, "import", "dams", "-"}, "REG_NAME\nCora\n");
  EXPECT_EQ(imported.status, 1);
  // The reason in brackets differs between the two setups, hence `why`.
  EXPECT_EQ(imported.err, "tobrin-db: " + db + "/dams.DBF: the table is open for reading only (" + why +
                              "), so nothing in it can be changed\n");
  const Outcome packed = runDb({"--database", db, "pack", "dams"});
  EXPECT_EQ(packed.status, 1);
  // MNT_DETACH takes the mount out of the tree at once even if something still uses it, so the
  // temporary folder beneath can be removed. Without a mount, the files may stay read-only, since
  // deleting them needs write permission on the folder alone.
  if (mounted) ::umount2(db.c_str(), MNT_DETACH);
  else std::filesystem::permissions(db, std::filesystem::perms::owner_all);
}

TEST(TobrinDb, ImportErrorNamesFileLineAndField) {
  TempFolder home;
  ASSERT_EQ(runDb({"--database", home.path(), "init"}).status, 0);
  testing::writeFile(home.file("dogs.csv"), "NAME\nRex\n" + std::string(70, 'x') + "\n");
  const Outcome outcome = runDb({"--database", home.path(), "import", "dogs", home.file("dogs.csv")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "tobrin-db: " + home.file("dogs.csv") +
                             ": line 3, field NAME: the text is 70 characters long; the field holds 65\n");
}

}  // namespace
}  // namespace tobrin

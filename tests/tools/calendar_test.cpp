// tobrin-db calendar run as a process: the kennel's coming days as CSV from a small kennel on a
// fixed day, the span chosen, the gestation period of the preferences, and the iCalendar
// file written beside it with the same UIDs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/table.h"
#include "tests/data/temp_folder.h"
#include "tests/tools/run_db.h"

namespace tobrin {
namespace {

using testing::Outcome;
using testing::runDb;
using testing::TempFolder;

// Runs the calendar command as a process on one small kennel and compares its whole output with
// lines written out in full. The kennel is built once for the suite and shared through the static
// home, so a test must not change its tables. The expected dates follow from the records added at
// set-up, and each run passes --today, so the real date has no effect.
class TobrinDbCalendar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new TempFolder;
    // The database must be initialised before add() can open its tables.
    ASSERT_EQ(runDb({"--database", home->path(), "init"}).status, 0);
    // A gestation of 60 days moves the projected whelp date, while the whelping window doesn't
    // depend on it.
    add("dogdef", {{"GEST", "60"}}, true);
    add("mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-10"}, {"SUCCESSFUL", "y"}});
    add("mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Fenwick Dora"}, {"SUCCESSFUL", "y"}, {"WDATE", "2026-02-20"}});
    // The comma and the quotes in the dog's name are there to make the CSV output quote its field.
    add("pens", {{"NAME", "Ruth Kell"}, {"DOG_NAME", "Pip, \"the Pest\""}, {"DATE_IN", "2026-03-05"},
                 {"DATE_OUT", "2026-03-12"}});
    add("wlist", {{"NAME", "Jo Parry"}, {"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}});
    add("seasons", {{"DAM", "Fenwick Dora"}, {"START", "2025-09-05"}});
  }
  static void TearDownTestSuite() {
    delete home;
    home = nullptr;
  }
  // Appends a record to the table, or with `single` changes its one record.
  static void add(const char* file, const std::map<std::string, std::string>& fields, bool single = false) {
    Table table(*findTable(file), home->path());
    ASSERT_TRUE(table.open().ok());
    // Either way the record is opened for change first, then its fields are set, and post() stores
    // them.
    ASSERT_TRUE((single ? table.edit() : table.append()).ok());
    for (const auto& [field, value] : fields) ASSERT_TRUE(table.setText(field, value).ok());
    ASSERT_TRUE(table.post().ok());
  }
  static Outcome calendar(std::vector<std::string> options) {
    std::vector<std::string> args = {"--database", home->path(), "calendar"};
    args.insert(args.end(), options.begin(), options.end());
    return runDb(args);
  }
  static TempFolder* home;
};

TempFolder* TobrinDbCalendar::home = nullptr;

// The UIDs stand here in full: a calendar that imported them updates its events only while
// a later version makes the same ones.
const std::string kHeader = "date,end,kind,what,whom,note,table,record,uid\n";
// Mated on 10 January: 58 days later is 9 March and 68 days later is 19 March. The whelp date of
// the same record has the same UID ending, so the kind in front is what tells the two events
// apart.
const std::string kWindow =
    "2026-03-09,2026-03-19,whelping-window,Whelping window,Ashgrove Tam x Lowmoor Bess,,mates,1,"
    "whelping-window-70d2f0ba46e2f75a@tobrin\n";
// A CSV field that holds a comma or quotes is wrapped in quotes, and each quote inside it is
// doubled.
const std::string kArrives =
    "2026-03-05,,boarding-arrives,Boarder arrives,\"Pip, \"\"the Pest\"\" (Ruth Kell)\",,pens,1,"
    "boarding-arrives-1ab06c0c862e007a@tobrin\n";
const std::string kSeason =
    "2026-03-05,,season,Season foreseen,Fenwick Dora,six months after her only recorded season,seasons,1,"
    "season-d2f9e528a7076168@tobrin\n";
const std::string kLeaves =
    "2026-03-12,,boarding-leaves,Boarder leaves,\"Pip, \"\"the Pest\"\" (Ruth Kell)\",,pens,1,"
    "boarding-leaves-1ab06c0c862e007a@tobrin\n";
// 10 January plus the 60 days of GEST: 21 to the end of January, 28 for February, then 11 into
// March.
const std::string kWhelp =
    "2026-03-11,,whelp-date,Projected whelp date,Ashgrove Tam x Lowmoor Bess,,mates,1,"
    "whelp-date-70d2f0ba46e2f75a@tobrin\n";
// Falls on that same 11 March, because the buyer's sire and dam are those of the first mating.
const std::string kWaiting =
    "2026-03-11,,waiting-litter,Litter due for a waiting buyer,Jo Parry,wants a pup of Ashgrove Tam x Lowmoor Bess,"
    "wlist,1,waiting-litter-dc427ed599d8b6da@tobrin\n";
// 56 days after the WDATE of 20 February. That lies beyond 30 days from 1 March but within 60, so
// only the wider span lists it.
const std::string kEightWeeks =
    "2026-04-17,,eight-weeks,Pups 8 weeks old,Ashgrove Tam x Fenwick Dora,,mates,2,"
    "eight-weeks-4a10d10416641e2f@tobrin\n";

TEST_F(TobrinDbCalendar, PrintsTheNext30DaysInDateOrder) {
  const Outcome out = calendar({"--today", "2026-03-01"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.err, "");
  // Lines sharing a date have a fixed order too: the boarder before the season on 5 March, the
  // whelp date before the waiting buyer on 11 March.
  EXPECT_EQ(out.out, kHeader + kArrives + kSeason + kWindow + kWhelp + kWaiting + kLeaves);
}

TEST_F(TobrinDbCalendar, DaysWidensTheSpan) {
  const Outcome out = calendar({"--days", "60", "--today", "2026-03-01"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, kHeader + kArrives + kSeason + kWindow + kWhelp + kWaiting + kLeaves + kEightWeeks);
}

TEST_F(TobrinDbCalendar, ADayWithNothingComingPrintsTheHeaderAlone) {
  // The span reaches 1 April 2027, so it also shows that the foreseen season isn't repeated every
  // six months, which would put one on 5 March 2027.
  const Outcome out = calendar({"--today", "2027-01-01", "--days", "90"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, kHeader);
}

TEST_F(TobrinDbCalendar, IcsWritesAnEventPerLineWithItsUid) {
  const std::string ics = home->file("kennel.ics");
  const Outcome out = calendar({"--ics", ics, "--today", "2026-03-01", "--days", "60"});
  ASSERT_EQ(out.status, 0) << out.err;
  const std::string text = testing::readFile(ics);
  EXPECT_TRUE(text.starts_with("BEGIN:VCALENDAR\r\n")) << text;
  size_t events = 0;
  // Stepping one past each match keeps the same event from being found again.
  for (size_t at = 0; (at = text.find("BEGIN:VEVENT\r\n", at)) != std::string::npos; ++at) ++events;
  EXPECT_EQ(events, 7u);
  for (const std::string& line : {kArrives, kSeason, kWindow, kWhelp, kWaiting, kLeaves, kEightWeeks}) {
    // The UID is the last column: start after the last comma and leave out the closing newline.
    // For "a,b\n" that is substr(2, 1), or "b".
    const std::string uid = line.substr(line.rfind(',') + 1, line.size() - line.rfind(',') - 2);
    EXPECT_NE(text.find("UID:" + uid + "\r\n"), std::string::npos) << uid;
  }
}

TEST(TobrinDb, HelpNamesTheCalendarCommand) {
  const Outcome help = runDb({"--help"});
  // The leading spaces and the newline tie the match to the end of the help line, so an option
  // added after these would fail it.
  EXPECT_NE(help.out.find("  calendar [--days N] [--ics FILE] [--today YYYY-MM-DD]\n"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace tobrin

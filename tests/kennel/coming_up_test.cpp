// The kennel calendar's entries from a small kennel on a fixed day: what each kind of record
// brings into the next 30 days and what it leaves out, their order, and the UIDs that must
// survive a pack of the table.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/dbf_header.h"
#include "data/kennel/coming_up.h"
#include "tests/data/temp_folder.h"
#include "tests/kennel/small_kennel.h"
#include "tests/tools/case_name.h"

namespace tobrin {
namespace {

using testing::caseName;
using testing::SmallKennel;
using Records = SmallKennel::Records;

// Today is 1 March 2026; the 30 days run to 30 March.
constexpr const char* kToday = "2026-03-01";

// "date end kind whom table#record", end "-" for a single day.
std::string line(const ComingUpEntry& e) {
  // The date comes first and the record last, so a failed comparison shows at once which day moved
  // and which record brought the entry. An end is printed only when the entry has one.
  return dbf::isoDate(e.date) + " " + (e.end ? dbf::isoDate(*e.end) : "-") + " " + kindName(e.kind) + " " + e.whom +
         " " + e.table + "#" + std::to_string(e.recNo);
}

// Records go into an empty kennel in the order given and are numbered from 1 within their own
// table, so "mates#2" is the second mates record of the row, whatever stands between them. The
// expected lines are in calendar order.
struct EntriesRow {
  const char* name;
  Records records;
  std::vector<std::string> expected;
};

class ComingUpCase : public ::testing::TestWithParam<EntriesRow> {};

TEST_P(ComingUpCase, ListsWhatFallsInTheNext30Days) {
  SmallKennel kennel;
  kennel.add(GetParam().records);
  std::vector<std::string> lines;
  // Lines are compared as a whole list: an entry too many, one missing or two in the wrong order
  // all fail the row.
  for (const ComingUpEntry& e : kennel.entries(kToday, 30)) lines.push_back(line(e));
  EXPECT_EQ(lines, GetParam().expected);
}

// A window runs from 58 days after the earliest mating to 68 after the latest: matings from 1 to 5
// January give 28 February to 14 March. Without EST_WELP the whelp date is 63 days after mating,
// 10 January giving 14 March. Pups are 8 weeks old 56 days after WDATE, so 1 February gives 29
// March. A window counts if it touches the span, even when it began earlier or ends later; a
// single day must lie inside. A buyer needs both sire and dam to match, so Sam Ord, with no sire,
// brings nothing.
INSTANTIATE_TEST_SUITE_P(
    Calendar, ComingUpCase,
    ::testing::Values(
        EntriesRow{"successful mating not whelped: window and projected date",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-01"},
                               {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-03-05"}}}},
                   {"2026-02-28 2026-03-10 whelping-window Ashgrove Tam x Lowmoor Bess mates#1",
                    "2026-03-05 - whelp-date Ashgrove Tam x Lowmoor Bess mates#1"}},
        EntriesRow{"the window runs from the earliest mating to the latest",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-03"},
                               {"MATED_2", "2026-01-01"}, {"MATED_3", "2026-01-05"}, {"SUCCESSFUL", "y"},
                               {"EST_WELP", "2026-03-07"}}}},
                   {"2026-02-28 2026-03-14 whelping-window Ashgrove Tam x Lowmoor Bess mates#1",
                    "2026-03-07 - whelp-date Ashgrove Tam x Lowmoor Bess mates#1"}},
        EntriesRow{"a mating not marked successful brings nothing",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-01"},
                               {"SUCCESSFUL", "n"}, {"EST_WELP", "2026-03-05"}}}},
                   {}},
        EntriesRow{"without a stored projection: first mating plus the gestation period",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-10"},
                               {"SUCCESSFUL", "y"}}}},
                   {"2026-03-09 2026-03-19 whelping-window Ashgrove Tam x Lowmoor Bess mates#1",
                    "2026-03-14 - whelp-date Ashgrove Tam x Lowmoor Bess mates#1"}},
        EntriesRow{"a window under way since before today, its projected date past",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2025-12-20"},
                               {"MATED_2", "2025-12-23"}, {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-02-21"}}}},
                   {"2026-02-16 2026-03-01 whelping-window Ashgrove Tam x Lowmoor Bess mates#1"}},
        EntriesRow{"a window that starts after the 30 days",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-02-01"},
                               {"SUCCESSFUL", "y"}}}},
                   {}},
        EntriesRow{"a whelped litter: only its 8 weeks",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2025-11-30"},
                               {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-02-01"}, {"WDATE", "2026-02-01"}}}},
                   {"2026-03-29 - eight-weeks Ashgrove Tam x Lowmoor Bess mates#1"}},
        EntriesRow{"a litter 8 weeks old just after the 30 days",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"SUCCESSFUL", "y"},
                               {"WDATE", "2026-02-05"}}}},
                   {}},
        EntriesRow{"a boarder arriving; leaving the day after the 30 days",
                   {{"pens", {{"NAME", "Ruth Kell"}, {"DOG_NAME", "Pip"}, {"DATE_IN", "2026-03-10"},
                              {"DATE_OUT", "2026-03-31"}}}},
                   {"2026-03-10 - boarding-arrives Pip (Ruth Kell) pens#1"}},
        EntriesRow{"a boarder arrived before today leaving on the last day",
                   {{"pens", {{"NAME", "Ruth Kell"}, {"DOG_NAME", "Pip"}, {"DATE_IN", "2026-02-20"},
                              {"DATE_OUT", "2026-03-30"}}}},
                   {"2026-03-30 - boarding-leaves Pip (Ruth Kell) pens#1"}},
        EntriesRow{"a boarder in and out today",
                   {{"pens", {{"DOG_NAME", "Pip"}, {"DATE_IN", "2026-03-01"}, {"DATE_OUT", "2026-03-01"}}}},
                   {"2026-03-01 - boarding-arrives Pip pens#1", "2026-03-01 - boarding-leaves Pip pens#1"}},
        EntriesRow{"a dam's season foreseen from two: the record of her latest",
                   {{"seasons", {{"DAM", "Lowmoor Bess"}, {"START", "2025-09-10"}}},
                    {"seasons", {{"DAM", "Lowmoor Bess"}, {"START", "2025-03-10"}}}},
                   {"2026-03-13 - season Lowmoor Bess seasons#1"}},
        EntriesRow{"a dam in the register: her register record",
                   {{"dams", {{"REG_NAME", "Fenwick Dora"}}},
                    {"dams", {{"REG_NAME", "Lowmoor Bess"}}},
                    {"seasons", {{"DAM", "lowmoor bess"}, {"START", "2025-09-15"}}}},
                   {"2026-03-15 - season lowmoor bess dams#2"}},
        EntriesRow{"seasons of two dams, one foreseen after the 30 days",
                   {{"seasons", {{"DAM", "Lowmoor Bess"}, {"START", "2025-09-20"}}},
                    {"seasons", {{"DAM", "Fenwick Dora"}, {"START", "2025-10-01"}}}},
                   {"2026-03-20 - season Lowmoor Bess seasons#1"}},
        EntriesRow{"a waiting buyer of the pair whose litter is due, names in any case",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-25"},
                               {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-03-29"}}},
                    {"wlist", {{"NAME", "Jo Parry"}, {"SIRE", "ashgrove tam"}, {"DAM", "LOWMOOR BESS"}}},
                    {"wlist", {{"NAME", "Ann Lee"}, {"SIRE", "Ashgrove Tam"}, {"DAM", "Fenwick Dora"}}},
                    {"wlist", {{"NAME", "Sam Ord"}, {"DAM", "Lowmoor Bess"}}}},
                   {"2026-03-24 2026-04-03 whelping-window Ashgrove Tam x Lowmoor Bess mates#1",
                    "2026-03-29 - whelp-date Ashgrove Tam x Lowmoor Bess mates#1",
                    "2026-03-29 - waiting-litter Jo Parry wlist#1"}},
        EntriesRow{"a waiting buyer whose litter is due after the 30 days",
                   {{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-02-01"},
                               {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-04-05"}}},
                    {"wlist", {{"NAME", "Jo Parry"}, {"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}}}},
                   {}},
        EntriesRow{"every kind together, in date order",
                   {{"pens", {{"DOG_NAME", "Pip"}, {"DATE_IN", "2026-03-05"}, {"DATE_OUT", "2026-03-12"}}},
                    {"seasons", {{"DAM", "Fenwick Dora"}, {"START", "2025-09-05"}}},
                    {"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Fenwick Dora"}, {"SUCCESSFUL", "y"},
                               {"WDATE", "2026-01-10"}}},
                    {"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-05"},
                               {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-03-09"}}}},
                   {"2026-03-04 2026-03-14 whelping-window Ashgrove Tam x Lowmoor Bess mates#2",
                    "2026-03-05 - boarding-arrives Pip pens#1", "2026-03-05 - season Fenwick Dora seasons#1",
                    "2026-03-07 - eight-weeks Ashgrove Tam x Fenwick Dora mates#1",
                    "2026-03-09 - whelp-date Ashgrove Tam x Lowmoor Bess mates#2",
                    "2026-03-12 - boarding-leaves Pip pens#1"}}),
    caseName<EntriesRow>);

// With a span of n days the last one is today plus n - 1: 30 days reach 30 March and one day is
// today alone. An end reckoned as today plus n would let in Rue's leaving on 31 March.
TEST(ComingUp, TheSpanCountsTodayAsItsFirstDay) {
  SmallKennel kennel;
  // Pip's two dates are the first and last day of the span, Rue's lie one day outside at either
  // end. Rue is boarding through the whole span and still brings nothing, because only arrivals
  // and departures are entries, not the stay between them.
  kennel.add({{"pens", {{"DOG_NAME", "Pip"}, {"DATE_IN", "2026-03-01"}, {"DATE_OUT", "2026-03-30"}}},
              {"pens", {{"DOG_NAME", "Rue"}, {"DATE_IN", "2026-02-28"}, {"DATE_OUT", "2026-03-31"}}}});
  std::vector<std::string> one, thirty;
  for (const ComingUpEntry& e : kennel.entries(kToday, 1)) one.push_back(line(e));
  for (const ComingUpEntry& e : kennel.entries(kToday, 30)) thirty.push_back(line(e));
  // Pip leaves on 30 March, which a span of one day does not reach, so the arrival stands alone.
  EXPECT_EQ(one, std::vector<std::string>{"2026-03-01 - boarding-arrives Pip pens#1"});
  EXPECT_EQ(thirty, (std::vector<std::string>{"2026-03-01 - boarding-arrives Pip pens#1",
                                               "2026-03-30 - boarding-leaves Pip pens#1"}));
}

TEST(ComingUp, RefusesASpanOfNoDays) {
  SmallKennel kennel;
  // read hands back the status along with the entries, which this test needs to see the refusal
  // and its message. A span of 0 is an error rather than an empty calendar, so a caller has to
  // tell the two apart.
  const auto entries = kennel.read(kToday, 0);
  ASSERT_FALSE(entries.ok());
  EXPECT_EQ(entries.message(), "the calendar needs a span of at least one day");
}

TEST(ComingUp, TheTextsOfEachKind) {
  SmallKennel kennel;
  // The second mating has no SUCCESSFUL mark, yet its litter is listed at 8 weeks: a WDATE is
  // enough, while the window and the projected date need the mark. The two seasons of Lowmoor Bess
  // are added oldest first here and latest first in the table above, so the forecast must not lean
  // on the order of the records.
  kennel.add({{"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-25"},
                         {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-03-29"}}},
              {"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Fenwick Dora"}, {"WDATE", "2026-01-10"}}},
              {"wlist", {{"NAME", "Jo Parry"}, {"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}}},
              {"pens", {{"NAME", "Ruth Kell"}, {"DOG_NAME", "Pip"}, {"DATE_IN", "2026-03-05"}, {"DATE_OUT", "2026-03-12"}}},
              {"seasons", {{"DAM", "Fenwick Dora"}, {"START", "2025-09-05"}}},
              {"seasons", {{"DAM", "Lowmoor Bess"}, {"START", "2025-03-10"}}},
              {"seasons", {{"DAM", "Lowmoor Bess"}, {"START", "2025-09-10"}}}});
  std::vector<std::string> texts;
  // An entry without a note leaves the trailing " | " seen in the expected texts.
  for (const ComingUpEntry& e : kennel.entries(kToday, 30)) texts.push_back(e.what + " | " + e.whom + " | " + e.note);
  // The note tells how a season was foreseen. One recorded season is carried on by six months, 5
  // September to 5 March. With two, the gap between them is used: 10 March to 10 September is 184
  // days, and 184 days more lead to 13 March. On 29 March the whelp date comes before the buyer
  // who waits for that litter.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Boarder arrives | Pip (Ruth Kell) | ",
                       "Season foreseen | Fenwick Dora | six months after her only recorded season",
                       "Pups 8 weeks old | Ashgrove Tam x Fenwick Dora | ",
                       "Boarder leaves | Pip (Ruth Kell) | ",
                       "Season foreseen | Lowmoor Bess | every 184 days, her average",
                       "Whelping window | Ashgrove Tam x Lowmoor Bess | ",
                       "Projected whelp date | Ashgrove Tam x Lowmoor Bess | ",
                       "Litter due for a waiting buyer | Jo Parry | wants a pup of Ashgrove Tam x Lowmoor Bess",
                   }));
}

// A pack renumbers the records behind a deleted one; the UIDs, made from what each entry
// is, stay, so a calendar that imported the first export updates its events.
TEST(ComingUp, UidsSurviveAPackAndDifferBetweenEntries) {
  SmallKennel kennel;
  // Record 1 of mates is there to be deleted: it is not marked successful and has no whelping
  // date, so it brings no entry and its removal leaves the list the same length. The two matings
  // after it share a sire and lie a day apart, which makes their UIDs easy to confuse if too
  // little goes into them.
  kennel.add({{"mates", {{"SIRE", "Brackley Finn"}, {"DAM", "Fenwick Dora"}, {"MATED_1", "2025-06-01"}}},
              {"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-05"},
                         {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-03-09"}}},
              {"mates", {{"SIRE", "Ashgrove Tam"}, {"DAM", "Fenwick Dora"}, {"MATED_1", "2026-01-06"},
                         {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-03-10"}}},
              {"pens", {{"DOG_NAME", "Pip"}, {"DATE_IN", "2026-03-05"}, {"DATE_OUT", "2026-03-12"}}}});
  const std::vector<ComingUpEntry> before = kennel.entries(kToday, 30);
  std::set<std::string> distinct;
  for (const ComingUpEntry& e : before) distinct.insert(e.uid);
  // A set drops duplicates, so equal sizes mean no two entries share a UID. One mating brings both
  // a window and a whelp date, so the kind has to be part of what sets them apart.
  EXPECT_EQ(distinct.size(), before.size());
  // The first entry is the window that opens on 4 March, 58 days after the mating of 5 January;
  // its UID has to begin with the name of its kind.
  EXPECT_EQ(before.front().uid.find("whelping-window-"), 0u) << before.front().uid;
  EXPECT_TRUE(before.front().uid.ends_with("@tobrin")) << before.front().uid;

  // The entries in before are kept from before the pack and still hold the old record numbers, so
  // the calendar is read again to get the new ones.
  kennel.deleteAndPack("mates", 1);
  const std::vector<ComingUpEntry> after = kennel.entries(kToday, 30);
  // Stops the test on a different count, since the loop reads both lists by the same index.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].uid, before[i].uid) << line(after[i]);
    // Records 2 and 3 of mates become 1 and 2, while pens was not packed and keeps its numbers.
    // Checking this too proves that the pack really moved the records; otherwise unchanged UIDs
    // would show nothing.
    const int64_t renumbered = after[i].table == "mates" ? before[i].recNo - 1 : before[i].recNo;
    EXPECT_EQ(after[i].recNo, renumbered) << line(after[i]);
  }
}

}  // namespace
}  // namespace tobrin

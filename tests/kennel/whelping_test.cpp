// The breeding calendar: the projected whelp date across month and year ends and leap
// years, the whelping window over one to three mating dates, and the 8-week day.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/dbf_header.h"
#include "data/kennel/whelping.h"
#include "tests/tools/case_name.h"

namespace tobrin {
namespace {

using testing::caseName;

// Each table row gives its dates as ISO text. The two helpers here turn that text into optional
// dates for the calendar functions and turn the answers back into text, with none for a missing
// date. The three parameterized tests share this path, so a case is just a row of strings and a
// failure prints readable dates. The expected dates are written out by hand, not computed, so they
// check the day counts on their own.
std::optional<Date> day(const std::string& iso) { return dbf::parseIsoDate(iso); }

std::string iso(const std::optional<Date>& date) { return date ? dbf::isoDate(*date) : "none"; }

struct ProjectionRow {
  const char* name;
  const char* mated;
  // Days added to the mating date; 0 gives the mating date back.
  int gest;
  const char* expected;
};
class ProjectedWhelpDate : public ::testing::TestWithParam<ProjectionRow> {};

TEST_P(ProjectedWhelpDate, IsTheFirstMatingPlusTheGestation) {
  const ProjectionRow& row = GetParam();
  EXPECT_EQ(iso(projectedWhelpDate(day(row.mated), row.gest)), row.expected);
}

// From 1 March, 31 days reach 1 April, 30 more reach 1 May and the last 2 give 3 May. From 1
// January the same 63 days end on 4 March in a leap year and on 5 March otherwise, because
// February takes one day more or less.
INSTANTIATE_TEST_SUITE_P(Calendar, ProjectedWhelpDate,
                         ::testing::Values(ProjectionRow{"1 March + 63 = 3 May", "2025-03-01", 63, "2025-05-03"},
                                           ProjectionRow{"1 March of a leap year + 63 = 3 May", "2024-03-01", 63,
                                                         "2024-05-03"},
                                           ProjectionRow{"across February of a leap year", "2024-01-01", 63, "2024-03-04"},
                                           ProjectionRow{"across February of a common year", "2025-01-01", 63,
                                                         "2025-03-05"},
                                           ProjectionRow{"across the year end", "2025-11-15", 63, "2026-01-17"},
                                           ProjectionRow{"onto 29 February", "2023-12-28", 63, "2024-02-29"},
                                           ProjectionRow{"month end to month end", "2025-01-31", 28, "2025-02-28"},
                                           ProjectionRow{"century leap year 2000", "2000-02-01", 28, "2000-02-29"},
                                           ProjectionRow{"GEST empty counts 0", "2025-03-01", 0, "2025-03-01"},
                                           ProjectionRow{"no first mating date", "", 63, "none"}),
                         caseName<ProjectionRow>);

struct WindowRow {
  const char* name;
  const char* mated1;
  const char* mated2;
  const char* mated3;
  const char* from;
  const char* to;
};
class WhelpingWindowOf : public ::testing::TestWithParam<WindowRow> {};

TEST_P(WhelpingWindowOf, RunsFromTheEarliestMatingToTheLatest) {
  const WindowRow& row = GetParam();
  // The three dates are passed in the order of the boxes, gaps and all. The function has to find
  // the earliest and the latest itself.
  const std::optional<WhelpingWindow> window = whelpingWindow(day(row.mated1), day(row.mated2), day(row.mated3));
  EXPECT_EQ(window ? iso(window->from) : "none", row.from);
  EXPECT_EQ(window ? iso(window->to) : "none", row.to);
}

// The window opens 58 days after the earliest mating and closes 68 days after the latest. For
// matings on 1, 3 and 5 March, 1 March + 58 is 28 April and 5 March + 68 is 12 May. With one
// mating the same date serves both ends, which makes the window ten days long.
INSTANTIATE_TEST_SUITE_P(
    Calendar, WhelpingWindowOf,
    ::testing::Values(WindowRow{"one mating", "2025-03-01", "", "", "2025-04-28", "2025-05-08"},
                      WindowRow{"three matings", "2025-03-01", "2025-03-03", "2025-03-05", "2025-04-28", "2025-05-12"},
                      WindowRow{"second left empty", "2025-03-01", "", "2025-03-04", "2025-04-28", "2025-05-11"},
                      WindowRow{"dates out of order", "2025-03-05", "2025-03-01", "", "2025-04-28", "2025-05-12"},
                      WindowRow{"only a second date", "", "2025-03-01", "", "2025-04-28", "2025-05-08"},
                      WindowRow{"across the year end", "2025-11-20", "2025-11-22", "", "2026-01-17", "2026-01-29"},
                      WindowRow{"no mating date", "", "", "", "none", "none"}),
    caseName<WindowRow>);

struct EightWeeksRow {
  const char* name;
  const char* whelped;
  const char* expected;
};
class EightWeeksOld : public ::testing::TestWithParam<EightWeeksRow> {};

TEST_P(EightWeeksOld, Is56DaysAfterWhelping) {
  const EightWeeksRow& row = GetParam();
  EXPECT_EQ(iso(eightWeeksOld(day(row.whelped))), row.expected);
}

// From 10 January 2024, 22 days reach 1 February, 29 reach 1 March and 5 more give 6 March: 56 in
// all.
INSTANTIATE_TEST_SUITE_P(Calendar, EightWeeksOld,
                         ::testing::Values(EightWeeksRow{"within the year", "2025-05-03", "2025-06-28"},
                                           EightWeeksRow{"across the year end", "2025-11-20", "2026-01-15"},
                                           EightWeeksRow{"over 29 February", "2024-01-10", "2024-03-06"},
                                           EightWeeksRow{"not whelped yet", "", "none"}),
                         caseName<EightWeeksRow>);

}  // namespace
}  // namespace tobrin

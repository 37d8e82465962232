// A dam's next season foreseen from her recorded starts: the average interval over two or
// more starts in any order, six calendar months after a single one, nothing without one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/dbf_header.h"
#include "data/kennel/seasons.h"
#include "tests/tools/case_name.h"

namespace tobrin {
namespace {

using testing::caseName;

struct SeasonRow {
  const char* name;
  std::vector<std::string> starts;  // ISO dates; "bad" stands for a date that is not valid
  const char* expected;             // the foreseen start, or "none"
  int interval;                     // the interval assumed, days
};

Date seasonStart(const std::string& iso) {
  if (iso == "bad") return Date{std::chrono::year{2025}, std::chrono::month{2}, std::chrono::day{30}};
  return *dbf::parseIsoDate(iso);
}

class ForeseenSeasonCase : public ::testing::TestWithParam<SeasonRow> {};

TEST_P(ForeseenSeasonCase, IsTheLastStartPlusTheIntervalAssumed) {
  const SeasonRow& row = GetParam();
  std::vector<Date> starts;
  for (const std::string& s : row.starts) starts.push_back(seasonStart(s));
  const std::optional<ForeseenSeason> next = foreseenSeason(starts);
  EXPECT_EQ(next ? dbf::isoDate(next->start) : "none", row.expected);
  EXPECT_EQ(next ? next->intervalDays : 0, row.interval);
}

INSTANTIATE_TEST_SUITE_P(
    Seasons, ForeseenSeasonCase,
    ::testing::Values(
        SeasonRow{"no seasons", {}, "none", 0},
        SeasonRow{"only dates that are not valid", {"bad"}, "none", 0},
        SeasonRow{"one season: six months on", {"2025-01-15"}, "2025-07-15", 181},
        SeasonRow{"one season across the year end", {"2025-09-10"}, "2026-03-10", 181},
        SeasonRow{"one season on the 31st: the sixth month's last day", {"2025-08-31"}, "2026-02-28", 181},
        SeasonRow{"one season on 31 August before a leap February", {"2023-08-31"}, "2024-02-29", 182},
        SeasonRow{"two seasons: their interval again", {"2025-01-01", "2025-07-01"}, "2025-12-29", 181},
        SeasonRow{"three seasons: the average of 180 and 200", {"2024-01-01", "2024-06-29", "2025-01-15"},
                  "2025-07-24", 190},
        SeasonRow{"starts in any order", {"2025-01-15", "2024-01-01", "2024-06-29"}, "2025-07-24", 190},
        SeasonRow{"a start entered twice counts once", {"2025-01-01", "2025-07-01", "2025-07-01"}, "2025-12-29",
                  181},
        SeasonRow{"a date that is not valid is skipped", {"2025-01-01", "bad", "2025-07-01"}, "2025-12-29", 181},
        SeasonRow{"the average rounds to whole days", {"2024-01-01", "2024-07-01", "2025-01-01", "2025-07-02"},
                  "2026-01-01", 183},
        SeasonRow{"across February of a leap year", {"2023-09-01", "2024-01-01"}, "2024-05-02", 122}),
    caseName<SeasonRow>);

}  // namespace
}  // namespace tobrin

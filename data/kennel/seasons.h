#pragma once
// A dam's next season (heat) foreseen from the start dates of her recorded ones: her last
// start plus her average interval between starts, or six calendar months after her only one.

#include <optional>
#include <vector>

#include "data/file_field.h"

namespace tobrin {

inline constexpr int kSingleSeasonMonths = 6;

struct ForeseenSeason {
  Date start;
  int intervalDays = 0;  // the interval assumed: the average between starts, or the six months
  bool fromOneSeason = false;  // six months after her only season, not an average
};

// `starts` may come in any order; dates that are not valid are skipped and a date given
// twice counts once (a season entered twice is still one season). Nothing without a start.
// The average interval is rounded to whole days. Six months after a start on a day the
// sixth month lacks (31 August) is that month's last day.
std::optional<ForeseenSeason> foreseenSeason(std::vector<Date> starts);

}  // namespace tobrin

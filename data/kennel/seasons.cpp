/*
 * Turns a list of season starts into one forecast by calendar-month or whole-day arithmetic,
 * depending on how many distinct valid dates remain.
 */
#include "data/kennel/seasons.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tobrin {
namespace {

// The months are added to a year_month, which carries into the next year: 31 August 2023 gives
// February 2024, and the day drops to 29.
Date sixMonthsAfter(Date start) {
  const auto month = std::chrono::year_month{start.year(), start.month()} + std::chrono::months(kSingleSeasonMonths);
  const auto last = std::chrono::year_month_day_last{month.year(), std::chrono::month_day_last{month.month()}};
  return Date{month.year(), month.month(), std::min(start.day(), last.day())};
}

int daysBetween(Date from, Date to) {
  return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

}  // namespace

std::optional<ForeseenSeason> foreseenSeason(std::vector<Date> starts) {
  std::erase_if(starts, [](const Date& d) { return !d.ok(); });
  // Sorting puts equal dates side by side for unique and leaves the earliest start in front and
  // the latest at the back.
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  if (starts.empty()) return std::nullopt;
  const Date last = starts.back();
  if (starts.size() == 1) {
    const Date next = sixMonthsAfter(last);
    return ForeseenSeason{next, daysBetween(last, next), true};
  }
  // The gaps add up to the whole span, so only the two ends matter. Starts on 10 January 2023, 10
  // July 2023 and 10 January 2024 span 365 days over 2 gaps: 182.5 rounds to 183, giving 11 July
  // 2024.
  const double average = double(daysBetween(starts.front(), last)) / double(starts.size() - 1);
  const int interval = static_cast<int>(std::lround(average));
  return ForeseenSeason{Date{std::chrono::sys_days(last) + std::chrono::days(interval)}, interval};
}

}  // namespace tobrin

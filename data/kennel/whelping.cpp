/*
 * Derives the litter dates by adding whole days to recorded dates, with addDays passing a missing
 * or invalid date on as no result.
 */
#include "data/kennel/whelping.h"

#include <cmath>

#include "data/table.h"

namespace tobrin {
namespace {

std::optional<Date> addDays(const std::optional<Date>& date, int days) {
  if (!date || !date->ok()) return std::nullopt;
  return Date{std::chrono::sys_days(*date) + std::chrono::days(days)};
}

}  // namespace

std::optional<Date> projectedWhelpDate(const std::optional<Date>& firstMating, int gestationDays) {
  return addDays(firstMating, gestationDays);
}

int gestationDays(const Table& preferences) {
  // A GEST of 0 makes projectedWhelpDate return the mating date itself.
  return int(std::lround(preferences.number("GEST").value_or(0.0)));
}

std::optional<WhelpingWindow> whelpingWindow(const std::optional<Date>& mated1, const std::optional<Date>& mated2,
                                             const std::optional<Date>& mated3) {
  std::optional<Date> earliest, latest;
  for (const std::optional<Date>& date : {mated1, mated2, mated3}) {
    if (!date || !date->ok()) continue;
    // Both ends start from the first valid date, so they are either both set or both empty.
    if (!earliest || *date < *earliest) earliest = date;
    if (!latest || *date > *latest) latest = date;
  }
  if (!earliest) return std::nullopt;
  // The dereferences rely on both ends being valid dates. Matings on 1 and 3 March 2024 give 28
  // April to 10 May.
  return WhelpingWindow{*addDays(earliest, kEarliestWhelpDay), *addDays(latest, kLatestWhelpDay)};
}

std::optional<Date> eightWeeksOld(const std::optional<Date>& whelped) { return addDays(whelped, kEightWeeks); }

}  // namespace tobrin

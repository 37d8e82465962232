#pragma once
// The dates a breeder plans a litter by, counted in whole days on the calendar.
//
// The projected whelp date is the first mating date plus the gestation period (the
// preference GEST, 63 days in a new database). Around it lies the usual whelping window:
// a bitch whelps from about 58 days after her first mating to about 68 days after her last
// one. Pups are commonly ready to leave at 8 weeks, 56 days after whelping.

#include <optional>

#include "data/file_field.h"

namespace tobrin {

class Table;

inline constexpr int kEarliestWhelpDay = 58;  // days after the first mating
inline constexpr int kLatestWhelpDay = 68;    // days after the last mating
inline constexpr int kEightWeeks = 56;

// The first mating date plus gestationDays; nothing without a first mating date.
std::optional<Date> projectedWhelpDate(const std::optional<Date>& firstMating, int gestationDays);

// The gestation period as the preferences hold it: whole days, an empty value counting 0.
int gestationDays(const Table& preferences);

struct WhelpingWindow {
  Date from;
  Date to;
};

// From the earliest recorded mating date + 58 days to the latest + 68 days; nothing when no
// mating date is recorded. The dates may be given in any order and with gaps.
std::optional<WhelpingWindow> whelpingWindow(const std::optional<Date>& mated1, const std::optional<Date>& mated2,
                                             const std::optional<Date>& mated3);

// The day the pups of a litter whelped on `whelped` are 8 weeks old.
std::optional<Date> eightWeeksOld(const std::optional<Date>& whelped);

}  // namespace tobrin

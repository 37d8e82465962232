#pragma once
// What is coming up in the kennel over the next days: whelpings due, litters going home,
// boarders arriving and leaving, dams' seasons foreseen and the waiting-list buyers whose
// litter is due. One list in date order, read from the tables without moving their cursors,
// for the "Coming up" window, its iCalendar export and tobrin-db calendar.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/file_field.h"
#include "data/status.h"

namespace tobrin {

class Table;

enum class ComingUpKind {
  WhelpingWindow,  // a successful mating not yet whelped: from 58 days after the first mating
  WhelpDate,       // ... and its projected whelp date
  EightWeeks,      // the day a litter's pups are 8 weeks old
  BoardingArrives,
  BoardingLeaves,
  Season,          // a dam's next season foreseen from her recorded ones
  WaitingLitter,   // a waiting-list buyer's wanted sire and dam have a litter due
};

struct ComingUpEntry {
  Date date;
  std::optional<Date> end;  // the last day of a window; none for a single day
  ComingUpKind kind = ComingUpKind::WhelpDate;
  std::string what;
  std::string whom;
  std::string note;   // a further word (the interval a season was foreseen by), or ""
  std::string table;  // the file of the record the entry comes from: "mates", "pens", ...
  int64_t recNo = 0;  // that record's number now (it changes when the table is packed)
  // Made from what the entry is (kind and the record's identifying fields, never its
  // number), so the same event exported again keeps its UID.
  std::string uid;
};

// The open tables the calendar reads.
struct ComingUpTables {
  Table& mates;
  Table& boarding;     // "pens"
  Table& waitingList;  // "wlist"
  Table& seasons;
  Table& dams;         // a dam's season opens her register record when she has one
};

// The entries whose day falls in the `days` days from `today` on (today counts as the
// first), and the whelping windows that overlap them, sorted by date, then kind, then
// whom. A projected whelp date is the stored EST_WELP, else the first mating date plus
// gestationDays. A mating counts as successful when SUCCESSFUL is "y", as the mating screen
// shows its litter panel; it is whelped once WDATE holds a date. Names are matched without
// regard to case. days must be at least 1.
Result<std::vector<ComingUpEntry>> comingUp(const ComingUpTables& tables, int gestationDays, Date today, int days);

// "whelping-window", "whelp-date", ...: the kind as the CSV and the UIDs name it.
const char* kindName(ComingUpKind kind);

}  // namespace tobrin

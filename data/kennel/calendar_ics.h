#pragma once
// The kennel calendar as an iCalendar file (RFC 5545) that phone and desktop calendars
// import: one all-day VEVENT per entry, written by libical. Each event keeps the entry's
// UID, so importing a later export updates the events instead of adding them again.

#include <chrono>
#include <string>
#include <vector>

#include "data/kennel/coming_up.h"
#include "data/status.h"

namespace tobrin {

// The VCALENDAR text, lines ending CRLF. stamp is the DTSTAMP of every event (the moment
// of the export, UTC). A window's DTEND is the day after its last day, as all-day events
// end; a single day's DTEND is the next day.
std::string calendarIcs(const std::vector<ComingUpEntry>& entries, std::chrono::sys_seconds stamp);

// Writes calendarIcs to `path`, replacing the file; a failure names the file and the cause.
Status writeCalendarIcs(const std::string& path, const std::vector<ComingUpEntry>& entries,
                        std::chrono::sys_seconds stamp);

}  // namespace tobrin

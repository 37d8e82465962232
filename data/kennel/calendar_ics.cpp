/*
 * Builds a libical component tree from the calendar entries, turns it into text and writes that
 * text to disk. writeCalendarIcs gets the whole text from calendarIcs first, so the target is
 * truncated only once the text exists. Each entry becomes one event through event(), and the
 * events share one UTC stamp.
 */
#include "data/kennel/calendar_ics.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include <libical/ical.h>

namespace tobrin {
namespace {

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// Starts from libical's null date, which is marked as date only, so no time of day is written.
icaltimetype allDay(Date date) {
  icaltimetype t = icaltime_null_date();
  t.year = int(date.year());
  t.month = int(unsigned(date.month()));
  t.day = int(unsigned(date.day()));
  return t;
}

// Going through sys_days carries over month and year ends: 31 December gives 1 January.
Date dayAfter(Date date) { return Date{std::chrono::sys_days(date) + std::chrono::days(1)}; }

icalcomponent* event(const ComingUpEntry& entry, const icaltimetype& stamp) {
  icalcomponent* e = icalcomponent_new_vevent();
  const std::string summary = entry.what + ": " + entry.whom;
  const std::string description = entry.note.empty() ? summary : summary + " (" + entry.note + ")";
  icalcomponent_add_property(e, icalproperty_new_uid(entry.uid.c_str()));
  icalcomponent_add_property(e, icalproperty_new_dtstamp(stamp));
  icalcomponent_add_property(e, icalproperty_new_dtstart(allDay(entry.date)));
  icalcomponent_add_property(e, icalproperty_new_dtend(allDay(dayAfter(entry.end.value_or(entry.date)))));
  icalcomponent_add_property(e, icalproperty_new_summary(summary.c_str()));
  icalcomponent_add_property(e, icalproperty_new_description(description.c_str()));
  // A day to remember, not time taken: calendars do not show the day as busy.
  icalcomponent_add_property(e, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  return e;
}

}  // namespace

std::string calendarIcs(const std::vector<ComingUpEntry>& entries, std::chrono::sys_seconds stamp) {
  std::unique_ptr<icalcomponent, ComponentFree> calendar(icalcomponent_new_vcalendar());
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Tobrin//Kennel calendar//EN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
  const icaltimetype utcStamp =
      icaltime_from_timet_with_zone(stamp.time_since_epoch().count(), 0, icaltimezone_get_utc_timezone());
  // Adding an event hands it to the calendar, so freeing the calendar frees its events too.
  for (const ComingUpEntry& entry : entries) icalcomponent_add_component(calendar.get(), event(entry, utcStamp));
  // The _r variant returns a buffer the caller owns, hence the copy and the free.
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  std::string out(text ? text : "");
  std::free(text);
  return out;
}

Status writeCalendarIcs(const std::string& path, const std::vector<ComingUpEntry>& entries,
                        std::chrono::sys_seconds stamp) {
  const std::string text = calendarIcs(entries, stamp);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return Status::Error(path + ": cannot be written: " + std::strerror(errno));
  file.write(text.data(), std::streamsize(text.size()));
  // Closing flushes the buffered bytes, so a full disk may show only now; the check that follows
  // covers both the write and the close.
  file.close();
  if (!file) return Status::Error(path + ": cannot be written: " + std::strerror(errno));
  return Status::Ok();
}

}  // namespace tobrin

// The kennel calendar as an iCalendar file, read back by libical and by python3-icalendar (a
// calendar program's parser): one all-day event per entry with the entry's dates, texts and
// UID, and the same UIDs in a second export after the table was packed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <libical/ical.h>

#include "data/dbf_header.h"
#include "data/kennel/calendar_ics.h"
#include "tests/data/temp_folder.h"
#include "tests/kennel/small_kennel.h"

namespace tobrin {
namespace {

using testing::SmallKennel;

// 09:00 UTC, passed in rather than read from the clock, so that the DTSTAMP line can be compared
// as 20260301T090000Z.
const std::chrono::sys_seconds kStamp{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours(9)};

// A window with a comma and a semicolon in its names, a single day, and a season with a note.
void fill(SmallKennel& kennel) {
  // Mated on 5 January, the pair has a window from 4 to 14 March. The season of 5 September is
  // foreseen six months on, on 5 March, the day Pip arrives, so two events share a date and only
  // their texts and UIDs tell them apart.
  kennel.add({{"mates", {{"SIRE", "Ashgrove Tam; \"Tammy\""}, {"DAM", "Lowmoor Bess, Jr."}, {"MATED_1", "2026-01-05"},
                         {"SUCCESSFUL", "y"}, {"EST_WELP", "2026-03-09"}}},
              {"pens", {{"DOG_NAME", "Pip"}, {"DATE_IN", "2026-03-05"}}},
              {"seasons", {{"DAM", "Fenwick Dora"}, {"START", "2025-09-05"}}}});
}

// "UID DTSTART DTEND SUMMARY | DESCRIPTION" of every event, as libical reads the text.
std::vector<std::string> readWithLibical(const std::string& text, int* components) {
  std::vector<std::string> events;
  icalcomponent* calendar = icalparser_parse_string(text.c_str());
  // A text that does not parse gives no events and leaves *components as the caller set it.
  if (!calendar) return events;
  *components = icalcomponent_count_components(calendar, ICAL_ANY_COMPONENT);
  // The count above takes in components of every kind, this loop only the events; four of each
  // means the calendar holds nothing but events.
  for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
       e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    // is_date is set for a plain date and clear for a date with a time, so a timed event shows up
    // as "(time)" in the comparison.
    const icaltimetype start = icalcomponent_get_dtstart(e), end = icalcomponent_get_dtend(e);
    events.push_back(std::string(icalcomponent_get_uid(e)) + " " + icaltime_as_ical_string(start) +
                     (start.is_date ? "(date)" : "(time)") + " " + icaltime_as_ical_string(end) +
                     (end.is_date ? "(date)" : "(time)") + " " + icalcomponent_get_summary(e) + " | " +
                     icalcomponent_get_description(e));
  }
  // The summaries, UIDs and descriptions belong to the calendar and go with it; events holds
  // copies.
  icalcomponent_free(calendar);
  return events;
}

std::vector<std::string> expectedEvents(const std::vector<ComingUpEntry>& entries) {
  // The UIDs are taken from the entries themselves, so this checks that they reach the file
  // unchanged, not what they look like. A wrong count is reported here, and the resize below keeps
  // uids[0] to uids[3] valid because the test goes on.
  EXPECT_EQ(entries.size(), 4u);
  std::vector<std::string> uids;
  for (const ComingUpEntry& e : entries) uids.push_back(e.uid);
  uids.resize(4);
  // DTEND is the day after the last one: the window that ends on 14 March has 20260315, and a
  // single day, 5 March, ends on 20260306.
  return {uids[0] + " 20260304(date) 20260315(date) Whelping window: Ashgrove Tam; \"Tammy\" x Lowmoor Bess, Jr. | "
                    "Whelping window: Ashgrove Tam; \"Tammy\" x Lowmoor Bess, Jr.",
          uids[1] + " 20260305(date) 20260306(date) Boarder arrives: Pip | Boarder arrives: Pip",
          uids[2] + " 20260305(date) 20260306(date) Season foreseen: Fenwick Dora | Season foreseen: Fenwick Dora "
                    "(six months after her only recorded season)",
          uids[3] + " 20260309(date) 20260310(date) Projected whelp date: Ashgrove Tam; \"Tammy\" x Lowmoor Bess, "
                    "Jr. | Projected whelp date: Ashgrove Tam; \"Tammy\" x Lowmoor Bess, Jr."};
}

TEST(CalendarIcs, LibicalReadsOneAllDayEventPerEntry) {
  SmallKennel kennel;
  fill(kennel);
  const std::vector<ComingUpEntry> entries = kennel.entries("2026-03-01", 30);
  const std::string text = calendarIcs(entries, kStamp);
  int components = 0;
  EXPECT_EQ(readWithLibical(text, &components), expectedEvents(entries));
  EXPECT_EQ(components, 4);
  EXPECT_TRUE(text.starts_with("BEGIN:VCALENDAR\r\n")) << text;
  // Looked for in the raw text because a parser hides how a line was written, such as its CRLF
  // ending.
  for (const char* line : {"VERSION:2.0\r\n", "PRODID:-//Tobrin//Kennel calendar//EN\r\n", "METHOD:PUBLISH\r\n",
                           "DTSTART;VALUE=DATE:20260304\r\n", "DTEND;VALUE=DATE:20260315\r\n",
                           "DTSTAMP:20260301T090000Z\r\n", "TRANSP:TRANSPARENT\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(CalendarIcs, AnEmptyCalendarIsStillACalendar) {
  // Starts at -1 because a failed parse also yields no events; only a calendar that was read sets
  // it to 0.
  int components = -1;
  EXPECT_EQ(readWithLibical(calendarIcs({}, kStamp), &components), std::vector<std::string>{});
  EXPECT_EQ(components, 0);
}

TEST(CalendarIcs, PythonIcalendarReadsTheSameEvents) {
  SmallKennel kennel;
  fill(kennel);
  const std::vector<ComingUpEntry> entries = kennel.entries("2026-03-01", 30);
  const std::string path = kennel.folder() + "/coming up.ics";
  ASSERT_TRUE(writeCalendarIcs(path, entries, kStamp).ok());
  // Prints each event in the form readWithLibical builds, so both readers share one expected list.
  // A value with a time would print "(datetime)" instead of "(date)".
  const std::string script =
      "import sys, icalendar\n"
      "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
      "for e in cal.walk('VEVENT'):\n"
      "    s, t = e['DTSTART'].dt, e['DTEND'].dt\n"
      "    print(e['UID'], s.strftime('%Y%m%d') + '(' + type(s).__name__ + ')',\n"
      "          t.strftime('%Y%m%d') + '(' + type(t).__name__ + ')', e['SUMMARY'], '|', e['DESCRIPTION'])\n";
  testing::writeFile(kennel.folder() + "/read.py", script);
  // The quotes are needed for the space in "coming up.ics", and 2>&1 brings Python's own errors
  // into out, where the check of the exit status shows them.
  FILE* pipe = ::popen(("/usr/bin/python3 '" + kennel.folder() + "/read.py' '" + path + "' 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ASSERT_EQ(::pclose(pipe), 0) << out;
  std::string expected;
  for (const std::string& event : expectedEvents(entries)) expected += event + "\n";
  EXPECT_EQ(out, expected);
}

TEST(CalendarIcs, ASecondExportAfterAPackKeepsTheUids) {
  SmallKennel kennel;
  // This stay is long past and brings no entry, but it takes record 1 of pens and makes Pip record
  // 2. Packing it away moves Pip to record 1, so a UID built from the record number would change.
  kennel.add({{"pens", {{"DOG_NAME", "Gone Home"}, {"DATE_IN", "2025-01-01"}}}});
  fill(kennel);
  int components = 0;
  const std::vector<std::string> first = readWithLibical(calendarIcs(kennel.entries("2026-03-01", 30), kStamp), &components);
  kennel.deleteAndPack("pens", 1);
  const std::vector<std::string> second =
      readWithLibical(calendarIcs(kennel.entries("2026-03-01", 30), kStamp + std::chrono::hours(24)), &components);
  // Without this, two exports that both failed to parse would compare equal. The later stamp of
  // the second one is not part of the compared lines.
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(second, first);
}

TEST(CalendarIcs, WritingIntoAMissingFolderNamesTheFile) {
  const Status s = writeCalendarIcs("/nonexistent-folder/kennel.ics", {}, kStamp);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.message(), "/nonexistent-folder/kennel.ics: cannot be written: No such file or directory");
}

}  // namespace
}  // namespace tobrin

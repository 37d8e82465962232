/*
 * Turns the operands into options, opens six tables of the folder and has comingUp gather the
 * entries from a start date over a number of days. The operands are checked before a table is
 * opened, so a mistyped option costs no reading. The entries go to the iCalendar file first, when
 * a path was given, and then to `out` as CSV: if the file cannot be written nothing is printed,
 * while a failing `out` leaves the file already written.
 */
#include "tools/calendar_command.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <memory>
#include <optional>

#include "data/csv.h"
#include "data/dbf_header.h"
#include "data/kennel/calendar_ics.h"
#include "data/kennel/coming_up.h"
#include "data/kennel/whelping.h"
#include "data/schema.h"
#include "data/table.h"

namespace tobrin {

const char* const kCalendarUsage =
    "  calendar [--days N] [--ics FILE] [--today YYYY-MM-DD]\n"
    "                     what is coming up in the next N days (30 unless given, at most\n"
    "                     366) from today: whelpings, litters 8 weeks old, boarders, seasons,\n"
    "                     waiting buyers' litters; as CSV, and as an iCalendar file to FILE\n";

namespace {

constexpr int kDefaultDays = 30;
// The usage text above spells out both numbers, so a change here needs one there.
constexpr int kMostDays = 366;

struct CalendarOptions {
  int days = kDefaultDays;
  std::string icsPath;
  std::optional<Date> today;
};

// An option takes the next operand as its value whatever it looks like, so `--ics --days` names a
// file "--days" and does not count as a second option.
Result<CalendarOptions> parseCalendarOptions(const std::vector<std::string>& operands) {
  CalendarOptions options;
  std::vector<std::string> seen;
  for (size_t i = 0; i < operands.size(); ++i) {
    const std::string& a = operands[i];
    if (a != "--days" && a != "--ics" && a != "--today")
      return Status::Error("unknown " + std::string(a.starts_with("-") ? "option" : "argument") + " \"" + a +
                           "\" for calendar (see tobrin-db --help)");
    if (std::find(seen.begin(), seen.end(), a) != seen.end()) return Status::Error(a + " is given twice");
    seen.push_back(a);
    if (i + 1 == operands.size()) {
      const char* needs = a == "--days" ? " needs a number of days" : a == "--ics" ? " needs a file name" : " needs a date";
      return Status::Error(a + needs);
    }
    const std::string& value = operands[++i];
    if (a == "--ics") {
      if (value.empty()) return Status::Error("--ics needs a file name");
      options.icsPath = value;
    } else if (a == "--today") {
      options.today = dbf::parseIsoDate(value);
      if (!options.today || !options.today->ok())
        return Status::Error("--today takes a date as YYYY-MM-DD, not \"" + value + "\"");
    } else {
      // from_chars stops at the first character that is no digit, so "30x" parses as 30 and only
      // the test of `end` refuses it; "-5" and "400" parse whole and fail the range.
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.days);
      if (error != std::errc() || end != value.data() + value.size() || options.days < 1 || options.days > kMostDays)
        return Status::Error("--days takes a number of days from 1 to " + std::to_string(kMostDays) + ", not \"" +
                             value + "\"");
    }
  }
  return options;
}

Date localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 are January 2024.
  return Date{std::chrono::year{local.tm_year + 1900}, std::chrono::month{unsigned(local.tm_mon + 1)},
              std::chrono::day{unsigned(local.tm_mday)}};
}

std::string entriesCsv(const std::vector<ComingUpEntry>& entries) {
  std::string csv = "date,end,kind,what,whom,note,table,record,uid\n";
  for (const ComingUpEntry& e : entries) {
    // The seven text cells follow the header's order, and an entry with no end keeps an empty cell
    // so that the later columns stay in place.
    for (const std::string& cell : {dbf::isoDate(e.date), e.end ? dbf::isoDate(*e.end) : std::string(),
                                    std::string(kindName(e.kind)), e.what, e.whom, e.note, e.table}) {
      appendCsvCell(csv, cell);
      csv += ',';
    }
    csv += std::to_string(e.recNo) + ',';
    appendCsvCell(csv, e.uid);
    csv += '\n';
  }
  return csv;
}

}  // namespace

Status runCalendarCommand(const std::string& folder, const std::vector<std::string>& operands, std::ostream& out) {
  auto options = parseCalendarOptions(operands);
  if (!options.ok()) return options.status();
  std::vector<std::unique_ptr<Table>> tables;
  // The order matters: the tables are picked by position below, the first five for comingUp and
  // the sixth, dogdef, for the gestation days.
  for (const char* file : {"mates", "pens", "wlist", "seasons", "dams", "dogdef"}) {
    tables.push_back(std::make_unique<Table>(*findTable(file), folder));
    if (Status s = tables.back()->open(); !s.ok()) return s;
  }
  const ComingUpTables read{*tables[0], *tables[1], *tables[2], *tables[3], *tables[4]};
  auto entries = comingUp(read, gestationDays(*tables[5]), options->today.value_or(localToday()), options->days);
  if (!entries.ok()) return entries.status();
  if (!options->icsPath.empty()) {
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    if (Status s = writeCalendarIcs(options->icsPath, *entries, now); !s.ok()) return s;
  }
  out << entriesCsv(*entries);
  // A buffered stream may show a full disk or a closed output only when flushed, so the state is
  // tested after that.
  out.flush();
  if (!out) return Status::Error("the standard output cannot be written");
  return Status::Ok();
}

}  // namespace tobrin

/*
 * Prints one year's spending as CSV, by month or by vendor. The operands become a year and a
 * grouping, spendingTotals works out the sums from the costs table, and spendingCsv only lays them
 * out, choosing the rows by the grouping. The whole text is built before it is written, so a
 * failure in the options or the table leaves `out` untouched.
 */
#include "tools/expenses_command.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "data/csv.h"
#include "data/kennel/day_totals.h"
#include "data/kennel/spending_totals.h"
#include "data/schema.h"
#include "data/table.h"

namespace tobrin {

const char* const kExpensesUsage =
    "  expenses --year Y --by month|vendor\n"
    "                     the year's spending from the expense ledger as CSV: twelve months,\n"
    "                     or the ten largest vendors and \"others\"; then the year's total\n";

namespace {

enum class By { Month, Vendor };

struct ExpensesOptions {
  int year = 0;
  By by = By::Month;
};

// Neither option has a usable default: the initial year 0 lies outside the accepted range, and
// both flags must be set by the end, in whichever order the options came.
Result<ExpensesOptions> parseExpensesOptions(const std::vector<std::string>& operands) {
  ExpensesOptions options;
  bool haveYear = false, haveBy = false;
  for (size_t i = 0; i < operands.size(); ++i) {
    const std::string& a = operands[i];
    if (a != "--year" && a != "--by")
      return Status::Error("unknown " + std::string(a.starts_with("-") ? "option" : "argument") + " \"" + a +
                           "\" for expenses (see tobrin-db --help)");
    // A reference to the flag of the option at hand, so that one test and one assignment serve
    // both.
    bool& seen = a == "--year" ? haveYear : haveBy;
    if (seen) return Status::Error(a + " is given twice");
    seen = true;
    if (i + 1 == operands.size()) return Status::Error(a + (a == "--year" ? " needs a year" : " needs month or vendor"));
    const std::string& value = operands[++i];
    if (a == "--by") {
      if (value != "month" && value != "vendor")
        return Status::Error("--by takes month or vendor, not \"" + value + "\"");
      options.by = value == "month" ? By::Month : By::Vendor;
      continue;
    }
    // The whole value must be digits: "2024x" stops at the x and is refused, as is an empty value.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.year);
    if (error != std::errc() || end != value.data() + value.size() || options.year < 1 || options.year > 9999)
      return Status::Error("--year takes a year from 1 to 9999, not \"" + value + "\"");
  }
  if (!haveYear || !haveBy) return Status::Error("expenses takes --year Y and --by month|vendor (see tobrin-db --help)");
  return options;
}

void appendRow(std::string& csv, std::string_view label, int64_t cents) {
  appendCsvCell(csv, label);
  csv += ',';
  csv += plainAmount(cents);
  csv += '\n';
}

std::string spendingCsv(const SpendingTotals& totals, By by) {
  std::string csv = by == By::Month ? "month,total\n" : "vendor,total\n";
  if (by == By::Month) {
    for (size_t m = 0; m < totals.months.size(); ++m) {
      char label[8];
      // Months are counted from 0 and labelled from 1, so index 0 of 2024 gives "2024-01". That is
      // seven characters and the terminator, which fill the 8 bytes exactly; a longer label would
      // be cut short.
      std::snprintf(label, sizeof label, "%04d-%02zu", totals.year, m + 1);
      appendRow(csv, label, totals.months[m]);
    }
  } else {
    // The rows keep the order spendingTotals gave them.
    for (const VendorSpending& v : totals.vendors) appendRow(csv, v.vendor, v.cents);
  }
  // The total is the one spendingTotals returned, not a sum of the rows above, and is the last row
  // in both groupings.
  appendRow(csv, "total", totals.total);
  return csv;
}

}  // namespace

Status runExpensesCommand(const std::string& folder, const std::vector<std::string>& operands, std::ostream& out) {
  auto options = parseExpensesOptions(operands);
  if (!options.ok()) return options.status();
  Table costs(*findTable("costs"), folder);
  if (Status s = costs.open(); !s.ok()) return s;
  auto totals = spendingTotals(costs, options->year);
  if (!totals.ok()) return totals.status();
  out << spendingCsv(*totals, options->by);
  // Flushed before the test, since a write error may not show while the text sits in the buffer.
  out.flush();
  if (!out) return Status::Error("the standard output cannot be written");
  return Status::Ok();
}

}  // namespace tobrin

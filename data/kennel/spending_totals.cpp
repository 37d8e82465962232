/*
 * Sums the expense table in integer cents. Each accepted record adds the same amount to its month,
 * its vendor and the year, so the three views agree. The vendors are gathered in a hash map during
 * the pass, then sorted and cut down to the named rows once the sums are final.
 */
#include "data/kennel/spending_totals.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "data/table.h"

namespace tobrin {

// The fields are looked up by name before the pass, so a table lacking one fails before any record
// is read.
Result<SpendingTotals> spendingTotals(Table& costs, int year) {
  if (year < 1 || year > 9999) return Status::Error("the year must be from 1 to 9999, not " + std::to_string(year));
  const int date = costs.fieldIndex("DATE");
  const int amount = costs.fieldIndex("D_SUBTOT");
  const int vendor = costs.fieldIndex("VENDOR");
  if (date < 0 || amount < 0 || vendor < 0)
    return Status::Error(costs.path() + ": the expense table has no DATE, D_SUBTOT or VENDOR field.");

  SpendingTotals totals;
  totals.year = year;
  std::unordered_map<std::string, int64_t> byVendor;
  std::string name;
  Status read = costs.forEachRecord([&](int64_t recNo, std::string_view record) {
    const std::optional<Date> day = costs.dateIn(date, record);
    if (!day || !day->ok() || int(day->year()) != year) return Status::Ok();
    // Exact for the N(14,2) of a currency field; a number written some other way (a float
    // field, an exponent) is rounded to the cent, as the day totals round it.
    std::optional<int64_t> cents = costs.centsIn(amount, record);
    // A value read as 150.0 becomes 15000 cents; llround keeps a product such as 1998.9999 from
    // being cut to 1998.
    if (!cents) cents = std::llround(costs.numberIn(amount, record).value_or(0.0) * 100.0);
    name.clear();
    if (Status s = costs.appendText(vendor, recNo, record, name); !s.ok()) return s;
    totals.months[unsigned(day->month()) - 1] += *cents;
    // A vendor's first purchase creates its entry at 0. Names are matched exactly, so a different
    // spelling or case makes a separate row.
    byVendor[name] += *cents;
    totals.total += *cents;
    return Status::Ok();
  });
  if (!read.ok()) return read;

  totals.vendors.reserve(byVendor.size());
  for (auto& [vendorName, cents] : byVendor) totals.vendors.push_back({vendorName, cents});
  // The map yields its entries in no fixed order; the tie on names makes the result the same from
  // run to run.
  std::sort(totals.vendors.begin(), totals.vendors.end(), [](const VendorSpending& a, const VendorSpending& b) {
    return a.cents != b.cents ? a.cents > b.cents : a.vendor < b.vendor;
  });
  // Thirteen vendors become ten named rows and one row summing the last three; exactly ten get no
  // extra row.
  if (totals.vendors.size() > SpendingTotals::kNamedVendors) {
    VendorSpending others{SpendingTotals::kOtherVendors, 0};
    // The tail has to be summed before resize drops it.
    for (auto it = totals.vendors.begin() + SpendingTotals::kNamedVendors; it != totals.vendors.end(); ++it)
      others.cents += it->cents;
    totals.vendors.resize(SpendingTotals::kNamedVendors);
    totals.vendors.push_back(std::move(others));
  }
  return totals;
}

Result<std::vector<int>> spendingYears(Table& costs) {
  const int date = costs.fieldIndex("DATE");
  if (date < 0) return Status::Error(costs.path() + ": the expense table has no DATE field.");
  std::vector<int> years;
  Status read = costs.forEachRecord([&](int64_t, std::string_view record) {
    if (const std::optional<Date> day = costs.dateIn(date, record); day && day->ok()) years.push_back(int(day->year()));
    return Status::Ok();
  });
  if (!read.ok()) return read;
  // unique only removes neighbours that are equal, so the sort must come first; 2023, 2024, 2023
  // becomes 2024, 2023.
  std::sort(years.begin(), years.end(), std::greater<>());
  years.erase(std::unique(years.begin(), years.end()), years.end());
  return years;
}

}  // namespace tobrin

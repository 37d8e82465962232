#pragma once
// Where the kennel's money went in a year: the expense ledger's purchases of that year summed
// by month and by vendor, in one pass over the records (read in large blocks, the cursor left
// alone), exact to the cent. The amount of a purchase is D_SUBTOT, the figure the ledger shows
// as its "Total" and sums into the day totals; the month is that of its DATE.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"

namespace tobrin {

class Table;

struct VendorSpending {
  std::string vendor;  // as written in the purchase, trailing blanks trimmed
  int64_t cents = 0;
};

struct SpendingTotals {
  // How many vendors are listed by name; the rest share one row, kOtherVendors.
  static constexpr std::size_t kNamedVendors = 10;
  static constexpr const char* kOtherVendors = "others";

  int year = 0;
  std::array<int64_t, 12> months{};  // January first, in cents; a month without purchases is 0
  // The largest first, vendors of equal spending by name; at most kNamedVendors by name,
  // then, when more vendors spent that year, one kOtherVendors row with the rest of the total.
  std::vector<VendorSpending> vendors;
  int64_t total = 0;  // the year's, in cents: the sum of the months and of the vendor rows
};

// The totals of `year` (1 to 9999) over `costs`, which must be open. Purchases without a date
// belong to no year; an empty D_SUBTOT counts as 0.
Result<SpendingTotals> spendingTotals(Table& costs, int year);

// The years in which `costs` (open) holds a dated purchase, the latest first, each once.
Result<std::vector<int>> spendingYears(Table& costs);

}  // namespace tobrin

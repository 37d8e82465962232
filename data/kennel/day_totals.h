#pragma once
// The expense ledger's day totals: for every date, the sum of D_SUBTOT over the expense
// records of that date, which the ledger shows as "Day Total=$" beside the record of that
// date. They are worked out once per opening of the ledger, in one pass over the records
// (read in large blocks, the cursor left alone) into a map from date to cents, so a ledger
// of 100,000 purchases opens at once and the totals are exact (0.10 and 0.20 make 0.30).
// The ledger builds them again after each save and delete, so the total shown follows them.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/file_field.h"
#include "data/status.h"

namespace tobrin {

class Table;

class DayTotals {
 public:
  // Reads every record of `costs`, which must be open; the cursor does not move. An empty
  // D_SUBTOT counts as 0.
  Status build(Table& costs);

  // The total of the records of that date when the totals were built, in cents, or nullopt
  // when no record carried the date. Records without a date share a total of their own.
  std::optional<int64_t> find(const std::optional<Date>& date) const;
  std::size_t days() const { return cents_.size(); }

 private:
  std::unordered_map<int64_t, int64_t> cents_;  // key: days since 1970-01-01, or kNoDate
};

// An amount in cents as plain number text with two decimals, without a currency symbol:
// "25.00", "25.50", "0.30", "-4.05".
std::string plainAmount(int64_t cents);

}  // namespace tobrin

#include "data/kennel/day_totals.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "data/table.h"

namespace tobrin {
namespace {

// The key of records without a date: no calendar day maps to it.
constexpr int64_t kNoDate = std::numeric_limits<int64_t>::min();

int64_t dayKey(const std::optional<Date>& date) {
  if (!date || !date->ok()) return kNoDate;
  return std::chrono::sys_days(*date).time_since_epoch().count();
}

}  // namespace

Status DayTotals::build(Table& costs) {
  cents_.clear();
  const int date = costs.fieldIndex("DATE");
  const int total = costs.fieldIndex("D_SUBTOT");
  if (date < 0 || total < 0)
    return Status::Error(costs.path() + ": the expense table has no DATE or no D_SUBTOT field.");
  return costs.forEachRecord([&](int64_t, std::string_view record) {
    // Exact for the N(14,2) of a currency field; a number written some other way (a float
    // field, an exponent) is rounded to the cent.
    std::optional<int64_t> cents = costs.centsIn(total, record);
    if (!cents) cents = std::llround(costs.numberIn(total, record).value_or(0.0) * 100.0);
    cents_[dayKey(costs.dateIn(date, record))] += *cents;
    return Status::Ok();
  });
}

std::optional<int64_t> DayTotals::find(const std::optional<Date>& date) const {
  const auto it = cents_.find(dayKey(date));
  if (it == cents_.end()) return std::nullopt;
  return it->second;
}

std::string plainAmount(int64_t cents) {
  const bool negative = cents < 0;
  const uint64_t magnitude = negative ? uint64_t(-(cents + 1)) + 1 : uint64_t(cents);
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
  const unsigned fraction = unsigned(magnitude % 100);
  text += '.';
  text += char('0' + fraction / 10);
  text += char('0' + fraction % 10);
  return text;
}

}  // namespace tobrin

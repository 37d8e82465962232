#include "screens/cost/day_totals.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "data/dbf_header.h"

namespace tobrin {
namespace {

// The key of records without a date: no calendar day maps to it.
constexpr int64_t kNoDate = std::numeric_limits<int64_t>::min();

int64_t dayKey(const std::optional<Date>& date) {
  if (!date || !date->ok()) return kNoDate;
  return std::chrono::sys_days(*date).time_since_epoch().count();
}

// A number field's bytes in cents: exact for the N(14,2) of a currency field, rounded to
// the cent for a number written some other way (a float field, an exponent).
int64_t centsOfBytes(std::string_view raw) {
  if (const std::optional<int64_t> cents = dbf::centsOf(raw)) return *cents;
  return std::llround(dbf::numberOf(raw).value_or(0.0) * 100.0);
}

}  // namespace

Status DayTotals::build(Table& costs) {
  cents_.clear();
  const int dateIndex = costs.fieldIndex("DATE");
  const int totalIndex = costs.fieldIndex("D_SUBTOT");
  if (dateIndex < 0 || totalIndex < 0)
    return Status::Error(costs.path() + ": the expense table has no DATE or no D_SUBTOT field.");
  const FileField date = costs.fields()[std::size_t(dateIndex)];
  const FileField total = costs.fields()[std::size_t(totalIndex)];
  return costs.forEachRecord([&](int64_t, std::string_view record) {
    const std::string_view dateBytes = record.substr(std::size_t(date.offset), std::size_t(date.width));
    const std::string_view totalBytes = record.substr(std::size_t(total.offset), std::size_t(total.width));
    cents_[dayKey(dbf::dateOf(dateBytes))] += centsOfBytes(totalBytes);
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
  if (fraction != 0) {
    text += '.';
    text += char('0' + fraction / 10);
    if (fraction % 10 != 0) text += char('0' + fraction % 10);
  }
  return text;
}

}  // namespace tobrin

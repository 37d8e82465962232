#include "data/kennel/boarding_charges.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "data/kennel/amounts.h"
#include "data/table.h"

namespace tobrin {
namespace {

// A decimal number as a whole mantissa and a count of decimals ("2.5" is 25 and 1), or
// nullopt for text that is not a plain decimal (an exponent, letters, too many digits).
struct Decimal {
  int64_t mantissa;
  int decimals;
};
std::optional<Decimal> plainDecimal(std::string_view digits) {
  Decimal d{0, 0};
  bool point = false, any = false;
  for (char c : digits) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9' || d.mantissa > 100'000'000'000'000LL) return std::nullopt;
    d.mantissa = d.mantissa * 10 + (c - '0');
    any = true;
    if (point) ++d.decimals;
  }
  if (!any || d.decimals > 9) return std::nullopt;
  return d;
}

// cents × decimal, rounded half away from zero, without passing through binary fractions.
int64_t centsTimes(int64_t cents, const Decimal& factor) {
  __int128 scale = 1;
  for (int i = 0; i < factor.decimals; ++i) scale *= 10;
  const __int128 product = static_cast<__int128>(cents) * factor.mantissa;
  const __int128 magnitude = product < 0 ? -product : product;
  const __int128 rounded = (magnitude + scale / 2) / scale;
  return static_cast<int64_t>(product < 0 ? -rounded : rounded);
}

// rate × the length of the stay as written: a plain decimal exactly; any other number (an
// exponent, as a float field may be written) through a double, rounded to the cent; text
// that is no number counts as 0.
int64_t costOfStay(int64_t rate, std::string_view stay) {
  while (!stay.empty() && stay.front() == ' ') stay.remove_prefix(1);
  while (!stay.empty() && stay.back() == ' ') stay.remove_suffix(1);
  bool negative = false;
  if (!stay.empty() && (stay.front() == '-' || stay.front() == '+')) {
    negative = stay.front() == '-';
    stay.remove_prefix(1);
  }
  const int64_t signedRate = negative ? -rate : rate;
  if (const std::optional<Decimal> days = plainDecimal(stay)) return centsTimes(signedRate, *days);
  if (stay.empty() || stay.front() == '-' || stay.front() == '+') return 0;
  double days = 0;
  const auto [end, error] = std::from_chars(stay.data(), stay.data() + stay.size(), days);
  if (error != std::errc() || end != stay.data() + stay.size()) return 0;
  return std::llround(double(signedRate) * days);
}

}  // namespace

StayCharges stayCharges(int64_t rate, std::string_view stay, int64_t deposit, int64_t balancePaid) {
  StayCharges charges;
  charges.cost = costOfStay(rate, stay);
  charges.balanceDue = charges.cost - deposit;
  charges.total = deposit + balancePaid;
  return charges;
}

Status computeStayCharges(Table& pens) {
  const StayCharges charges = stayCharges(centsOrZero(pens, "RATE"), pens.text("STAY"), centsOrZero(pens, "DEPOSIT"),
                                          centsOrZero(pens, "BAL_PAID"));
  if (Status s = setAmount(pens, "COST", charges.cost); !s.ok()) return s;
  if (Status s = setAmount(pens, "BAL_DUE", charges.balanceDue); !s.ok()) return s;
  return setAmount(pens, "TOTAL", charges.total);
}

}  // namespace tobrin

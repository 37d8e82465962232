/*
 * Works out what a boarding stay costs, what is still due and what has been paid, all in whole
 * cents. computeStayCharges reads the record, passes plain values to stayCharges, which touches no
 * table, and writes the three results back. The length of stay arrives as text so that it can be
 * multiplied as an exact decimal.
 */
#include "screens/board/charges.h"

#include <cmath>
#include <optional>
#include <string>

#include "data/dbf_header.h"
#include "data/table.h"
#include "screens/computed_fields.h"

namespace tobrin {
namespace {

// A decimal number as a whole mantissa and a count of decimals ("2.5" is 25 and 1), or
// nullopt for text that is not a plain decimal (an exponent, letters, too many digits).
struct Decimal {
  int64_t mantissa;
  int decimals;
};
std::optional<Decimal> plainDecimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  Decimal d{0, 0};
  bool point = false, digits = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // The size is tested before the digit is added, so the mantissa never passes about 10^15 and
    // cannot overflow. A second point also ends here, not being a digit.
    if (c < '0' || c > '9' || d.mantissa > 100'000'000'000'000LL) return std::nullopt;
    d.mantissa = d.mantissa * 10 + (c - '0');
    digits = true;
    if (point) ++d.decimals;
  }
  if (!digits || d.decimals > 9) return std::nullopt;
  if (negative) d.mantissa = -d.mantissa;
  return d;
}

// cents × decimal, rounded half away from zero, without passing through binary fractions.
int64_t centsTimes(int64_t cents, const Decimal& factor) {
  __int128 scale = 1;
  for (int i = 0; i < factor.decimals; ++i) scale *= 10;
  const __int128 product = static_cast<__int128>(cents) * factor.mantissa;
  const __int128 magnitude = product < 0 ? -product : product;
  // Adding half the scale to the magnitude rounds halves away from zero on both sides: 1999 cents
  // × 2.5 is 49975 at scale 10, and (49975 + 5) / 10 gives 4998.
  const __int128 rounded = (magnitude + scale / 2) / scale;
  return static_cast<int64_t>(product < 0 ? -rounded : rounded);
}

}  // namespace

StayCharges stayCharges(int64_t rate, std::string_view stay, int64_t deposit, int64_t balancePaid) {
  StayCharges charges;
  if (const std::optional<Decimal> days = plainDecimal(stay)) {
    charges.cost = centsTimes(rate, *days);
  } else if (const std::optional<double> number = dbf::numberOf(stay)) {
    // Text that plainDecimal refuses but numberOf can read goes through a double, and is brought
    // back to whole cents here.
    charges.cost = std::llround(double(rate) * *number);
  }
  charges.balanceDue = charges.cost - deposit;
  charges.total = deposit + balancePaid;
  return charges;
}

Status computeStayCharges(Table& pens) {
  const StayCharges charges = stayCharges(centsOrZero(pens, "RATE"), pens.text("STAY"), centsOrZero(pens, "DEPOSIT"),
                                          centsOrZero(pens, "BAL_PAID"));
  // A failed write stops the rest, so the fields before it may already hold new amounts.
  if (Status s = setAmount(pens, "COST", charges.cost); !s.ok()) return s;
  if (Status s = setAmount(pens, "BAL_DUE", charges.balanceDue); !s.ok()) return s;
  return setAmount(pens, "TOTAL", charges.total);
}

}  // namespace tobrin

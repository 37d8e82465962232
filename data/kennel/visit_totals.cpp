/*
 * Recalculates the two totals of the visit record in integer cents.
 */
#include "data/kennel/visit_totals.h"

#include "data/kennel/amounts.h"

namespace tobrin {

// Keep this in step with the amounts computeVisitTotals reads, or a changed amount could leave the
// totals stale.
const std::vector<std::string>& visitAmountFields() {
  static const std::vector<std::string> fields = {"RX1_P", "RX2_P", "RX3_P", "RX4_P", "RX5_P",
                                                  "FEE",   "INS",   "XRAY_COST"};
  return fields;
}

Status computeVisitTotals(Table& meds) {
  int64_t medicine = 0;
  for (const char* price : {"RX1_P", "RX2_P", "RX3_P", "RX4_P", "RX5_P"}) medicine += centsOrZero(meds, price);
  // A failure here returns before BAL is touched.
  if (Status s = setAmount(meds, "RX_TOT", medicine); !s.ok()) return s;
  // 4000 + 2550 + 0 - 5000 gives 1550 cents; insurance above the charges makes the balance
  // negative.
  const int64_t balance = centsOrZero(meds, "FEE") + medicine + centsOrZero(meds, "XRAY_COST") - centsOrZero(meds, "INS");
  return setAmount(meds, "BAL", balance);
}

}  // namespace tobrin

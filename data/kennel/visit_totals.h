#pragma once
// What a vet visit comes to, in exact cents: the medicine total is the sum of the five
// prices; the balance due is the office call, the medicine and the X-ray together, less
// what insurance paid.

#include <string>
#include <vector>

#include "data/status.h"

namespace tobrin {

class Table;

// The fields whose change the totals follow: the five prices, the office call, the
// insurance and the X-ray.
const std::vector<std::string>& visitAmountFields();

// Reads the amounts of the visit being edited (an empty field counts as 0) and writes
// RX_TOT and BAL.
Status computeVisitTotals(Table& meds);

}  // namespace tobrin

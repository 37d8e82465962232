#pragma once
// What a boarding stay costs, in exact cents: the cost of the stay is the daily rate times
// the length of the stay (a plain number of days such as 2.5, not a count), rounded to the
// cent; the balance due is the cost less the deposit; the total is what the customer has
// paid, the deposit and the balance paid together.

#include <cstdint>
#include <string_view>

#include "data/status.h"

namespace tobrin {

class Table;

struct StayCharges {
  int64_t cost = 0;        // COST
  int64_t balanceDue = 0;  // BAL_DUE
  int64_t total = 0;       // TOTAL
};

// `stay` is the text of the length of the stay as stored ("2.5"); an empty or unreadable
// stay counts as 0. A product exactly halfway between two cents rounds away from zero.
StayCharges stayCharges(int64_t rate, std::string_view stay, int64_t deposit, int64_t balancePaid);

// Reads RATE, STAY, DEPOSIT and BAL_PAID of the stay being edited (an empty field counts as
// 0) and writes COST, BAL_DUE and TOTAL.
Status computeStayCharges(Table& pens);

}  // namespace tobrin

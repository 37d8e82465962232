// What a boarding stay comes to, in exact cents.
#include <gtest/gtest.h>

#include "data/kennel/boarding_charges.h"
#include "tests/tools/case_name.h"

namespace tobrin {
namespace {

// Money is in whole cents and the stay is text, in days. The balance due is the cost less the
// deposit, and what was paid does not lower it: in the first row 10000 - 3000 = 7000, although
// 7000 was paid. The total is deposit plus paid, 3000 + 7000.
struct ChargesRow {
  const char* name;
  int64_t rate;
  const char* stay;
  int64_t deposit;
  int64_t paid;
  int64_t cost;
  int64_t due;
  int64_t total;
};
class StayChargesInCents : public ::testing::TestWithParam<ChargesRow> {};

TEST_P(StayChargesInCents, AreTheCostTheBalanceDueAndThePaidTotal) {
  const ChargesRow& row = GetParam();
  const StayCharges charges = stayCharges(row.rate, row.stay, row.deposit, row.paid);
  EXPECT_EQ(charges.cost, row.cost);
  EXPECT_EQ(charges.balanceDue, row.due);
  EXPECT_EQ(charges.total, row.total);
}

// Half a cent goes up: 5 cents for 2.5 days is 12.5, so 13. An empty stay costs 0, which leaves
// the balance at minus the deposit.
INSTANTIATE_TEST_SUITE_P(
    Boarding, StayChargesInCents,
    ::testing::Values(ChargesRow{"rate 25, 4 days, deposit 30, paid 70", 2500, "4", 3000, 7000, 10000, 7000, 10000},
                      ChargesRow{"2.5 days at 20", 2000, "2.5", 0, 0, 5000, 5000, 0},
                      ChargesRow{"a third of a day", 3000, "0.333", 0, 0, 999, 999, 0},
                      ChargesRow{"half a cent rounds up", 5, "2.5", 0, 0, 13, 13, 0},
                      ChargesRow{"decimal stay, no binary drift", 10, "1.15", 0, 0, 12, 12, 0},
                      ChargesRow{"no stay typed", 2500, "", 1000, 0, 0, -1000, 1000},
                      ChargesRow{"stay as a float field writes it", 2000, "2.50000", 0, 0, 5000, 5000, 0}),
    testing::caseName<ChargesRow>);

}  // namespace
}  // namespace tobrin

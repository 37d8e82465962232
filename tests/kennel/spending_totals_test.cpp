// A year's spending from the expense ledger: by month and by vendor, exact to the cent, from
// one pass over the records, checked against sums the test makes itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/kennel/spending_totals.h"
#include "tests/kennel/ledger.h"
#include "tests/tools/case_name.h"

namespace tobrin {
namespace {

using testing::Ledger;
using testing::LedgerRows;

// The tests write purchases into a ledger as text and compare what spendingTotals and
// spendingYears return with sums made here from the same list. Each purchase carries its amount
// twice, once as the text that goes into the ledger and once in whole cents for the expected sums,
// so a slip in reading or adding amounts shows as a difference. Sums stay in integers throughout,
// which lets the checks ask for equality to the cent. Most of the cases share one list of edge
// dates; vendor ranking and grouping use lists built for them.
struct Purchase {
  std::string date;  // YYYY-MM-DD
  std::string vendor;
  std::string amount;  // as typed into the ledger
  int64_t cents;       // the same amount, for the test's own sums
};

// Only the date, vendor and typed amount go into the ledger. The cents stay behind, so the code
// under test has to work them out from the text.
LedgerRows rowsOf(const std::vector<Purchase>& purchases) {
  LedgerRows rows;
  for (const Purchase& p : purchases) rows.push_back({{"DATE", p.date}, {"VENDOR", p.vendor}, {"D_SUBTOT", p.amount}});
  return rows;
}

// The month totals of `year` summed here, from the purchases' own date text.
std::array<int64_t, 12> monthsOf(const std::vector<Purchase>& purchases, int year) {
  // The braces set all twelve months to zero, so a month without purchases compares as 0.
  std::array<int64_t, 12> months{};
  // The date has fixed positions: characters 0 to 3 are the year and 5 to 6 the month. For
  // 2026-12-31 the month 12 less 1 gives index 11.
  for (const Purchase& p : purchases)
    if (std::stoi(p.date.substr(0, 4)) == year) months[std::stoi(p.date.substr(5, 2)) - 1] += p.cents;
  return months;
}

// Purchases at the edges of months and of 2026, with amounts in odd cents; the two outside
// the year (2025-12-31, 2027-01-01) must not count.
const std::vector<Purchase> kEdges = {
    {"2025-12-31", "Northside Feed", "999.99", 99999},  {"2026-01-01", "Northside Feed", "12.34", 1234},
    {"2026-01-31", "Dr. Hale", "0.10", 10},              {"2026-01-31", "Dr. Hale", "0.20", 20},
    {"2026-02-01", "Kennel Supply", "45.67", 4567},      {"2026-02-28", "Kennel Supply", "0.01", 1},
    {"2026-03-01", "Northside Feed", "250", 25000},      {"2026-06-30", "Dr. Hale", "-4.05", -405},
    {"2026-07-01", "Groom & Co, Ltd", "80.08", 8008},    {"2026-11-30", "Northside Feed", "19.99", 1999},
    {"2026-12-01", "Kennel Supply", "7.50", 750},        {"2026-12-31", "Dr. Hale", "1234567.89", 123456789},
    {"2027-01-01", "Northside Feed", "555.55", 55555},
};

TEST(SpendingTotals, MonthsAreTheSumsOfTheirPurchasesToTheCent) {
  Ledger ledger(rowsOf(kEdges));
  // Moves off the first record, so that a pass over the ledger that did not return to its starting
  // place would be noticed at the end of the test.
  ledger.costs.last();
  const int64_t at = ledger.costs.recNo();

  auto totals = spendingTotals(ledger.costs, 2026);
  ASSERT_TRUE(totals.ok()) << totals.message();

  const std::array<int64_t, 12> expected = monthsOf(kEdges, 2026);
  EXPECT_EQ(totals->months, expected);
  // 12.34 on the 1st plus 0.10 and 0.20 on the 31st: 1234 + 10 + 20 = 1264 cents. Written out as a
  // number so that the check does not rest on monthsOf alone.
  EXPECT_EQ(totals->months[0], 1264) << "the first and the last day of January";
  // 7.50 and 1234567.89 make 750 + 123456789 = 123457539 cents, a sum large enough to show lost
  // cents if the amounts were added with too little precision.
  EXPECT_EQ(totals->months[11], 123457539) << "the first and the last day of December";
  int64_t sum = 0;
  for (int64_t cents : expected) sum += cents;
  EXPECT_EQ(totals->total, sum);
  EXPECT_EQ(totals->year, 2026);
  EXPECT_EQ(ledger.costs.recNo(), at) << "the ledger stays on the record it shows";
}

TEST(SpendingTotals, AnotherYearCountsOnlyItsOwnPurchases) {
  Ledger ledger(rowsOf(kEdges));
  auto totals = spendingTotals(ledger.costs, 2027);
  ASSERT_TRUE(totals.ok()) << totals.message();
  EXPECT_EQ(totals->months, monthsOf(kEdges, 2027));
  EXPECT_EQ(totals->total, 55555);
  // A vendor who sold nothing in the year gets no row, not a row of zero. The size is asserted
  // first because the next line reads element 0.
  ASSERT_EQ(totals->vendors.size(), 1u);
  EXPECT_EQ(totals->vendors[0].vendor, "Northside Feed");
}

TEST(SpendingTotals, AYearWithoutPurchasesIsAllZero) {
  Ledger ledger(rowsOf(kEdges));
  auto totals = spendingTotals(ledger.costs, 2024);
  ASSERT_TRUE(totals.ok()) << totals.message();
  EXPECT_EQ(totals->months, (std::array<int64_t, 12>{}));
  EXPECT_TRUE(totals->vendors.empty());
  EXPECT_EQ(totals->total, 0);
}

TEST(SpendingTotals, VendorsLargestFirstWithTheirSums) {
  Ledger ledger(rowsOf(kEdges));
  auto totals = spendingTotals(ledger.costs, 2026);
  ASSERT_TRUE(totals.ok()) << totals.message();
  // In cents the sums are 123456414, 28233, 8008 and 5318, so the order is strictly falling. The
  // negative purchase of 4.05 lowers its vendor's sum instead of being dropped.
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"Dr. Hale", 123456789 + 10 + 20 - 405},
      {"Northside Feed", 1234 + 25000 + 1999},
      {"Groom & Co, Ltd", 8008},
      {"Kennel Supply", 4567 + 1 + 750},
  };
  std::vector<std::pair<std::string, int64_t>> got;
  for (const VendorSpending& v : totals->vendors) got.emplace_back(v.vendor, v.cents);
  EXPECT_EQ(got, expected);
}

TEST(SpendingTotals, VendorsOfEqualSpendingGoByName) {
  // All three vendors come to 1000 cents, one of them through 400 + 600, and the ledger lists them
  // out of name order. Ranking by the sum alone could leave them as entered. The amounts 10 and
  // 10.00 must also read as equal.
  Ledger ledger(rowsOf({{"2026-05-01", "Zephyr Kennels", "10.00", 1000},
                        {"2026-05-02", "Acme Vet", "4.00", 400},
                        {"2026-05-03", "Acme Vet", "6.00", 600},
                        {"2026-05-04", "Midway Feed", "10", 1000}}));
  auto totals = spendingTotals(ledger.costs, 2026);
  ASSERT_TRUE(totals.ok()) << totals.message();
  ASSERT_EQ(totals->vendors.size(), 3u);
  EXPECT_EQ(totals->vendors[0].vendor, "Acme Vet");
  EXPECT_EQ(totals->vendors[1].vendor, "Midway Feed");
  EXPECT_EQ(totals->vendors[2].vendor, "Zephyr Kennels");
}

// `count` vendors, vendor i spending i + 1 dollars and one cent in two purchases.
std::vector<Purchase> vendors(int count) {
  std::vector<Purchase> purchases;
  for (int i = 0; i < count; ++i) {
    // One letter for each vendor, so count may go up to 26 before the names leave A to Z.
    const std::string name = "Vendor " + std::string(1, char('A' + i));
    // Vendor i spends i * 100 + 1 cents here and 100 below: vendor 0 comes to 101 and vendor 25 to
    // 2601. No two sums are equal, so the ranking never depends on names.
    purchases.push_back({"2026-04-15", name, std::to_string(i) + ".01", i * 100 + 1});
    purchases.push_back({"2026-09-30", name, "1.00", 100});
  }
  return purchases;
}

struct VendorCountRow {
  const char* name;
  int vendors;
  std::size_t rows;  // named vendors, plus "others" when there are more than ten
};
class VendorRowsFor : public ::testing::TestWithParam<VendorCountRow> {};

TEST_P(VendorRowsFor, TheTenLargestAndTheRestAsOthers) {
  const std::vector<Purchase> purchases = vendors(GetParam().vendors);
  Ledger ledger(rowsOf(purchases));
  auto totals = spendingTotals(ledger.costs, 2026);
  ASSERT_TRUE(totals.ok()) << totals.message();
  // Asserted, not just expected, because the loop below indexes the rows by position.
  ASSERT_EQ(totals->vendors.size(), GetParam().rows);

  // The test's own ranking, from the purchases as written.
  std::map<std::string, int64_t> byVendor;
  for (const Purchase& p : purchases) byVendor[p.vendor] += p.cents;
  std::vector<std::pair<int64_t, std::string>> ranked;
  for (const auto& [name, cents] : byVendor) ranked.emplace_back(cents, name);
  // Sorting through reverse iterators puts the largest sum first. Equal sums would come out in
  // falling name order here, unlike in the result, so this ranking needs the distinct sums that
  // vendors() makes.
  std::sort(ranked.rbegin(), ranked.rend());
  const std::size_t named = std::min<std::size_t>(ranked.size(), 10);
  for (std::size_t i = 0; i < named; ++i) {
    EXPECT_EQ(totals->vendors[i].vendor, ranked[i].second) << i;
    EXPECT_EQ(totals->vendors[i].cents, ranked[i].first) << i;
  }
  int64_t rest = 0;
  for (std::size_t i = named; i < ranked.size(); ++i) rest += ranked[i].first;
  // With eleven vendors the last row holds only the smallest, 101 cents. With twenty-six it
  // gathers the sixteen smallest, 13616 cents. With exactly ten there is no such row.
  if (ranked.size() > 10) {
    EXPECT_EQ(totals->vendors.back().vendor, "others");
    EXPECT_EQ(totals->vendors.back().cents, rest);
  }
  // Grouping must not lose or double anything: the rows, with the rest included, add up to the
  // year's total.
  int64_t sum = 0;
  for (const VendorSpending& v : totals->vendors) sum += v.cents;
  EXPECT_EQ(sum, totals->total);
}

INSTANTIATE_TEST_SUITE_P(Ledger, VendorRowsFor,
                         ::testing::Values(VendorCountRow{"ten", 10, 10}, VendorCountRow{"eleven", 11, 11},
                                           VendorCountRow{"twenty six", 26, 11}),
                         testing::caseName<VendorCountRow>);

TEST(SpendingTotals, ADeletedPurchaseIsNotCounted) {
  Ledger ledger(rowsOf({{"2026-05-01", "Acme Vet", "10.00", 1000}, {"2026-05-02", "Acme Vet", "4.00", 400}}));
  // deleteRecord acts on the current record, so the ledger is first moved to the purchase of
  // 10.00. Only the 4.00 is left to count, in May at index 4.
  ledger.costs.first();
  ASSERT_TRUE(ledger.costs.deleteRecord().ok());
  auto totals = spendingTotals(ledger.costs, 2026);
  ASSERT_TRUE(totals.ok()) << totals.message();
  EXPECT_EQ(totals->months[4], 400);
  EXPECT_EQ(totals->total, 400);
}

TEST(SpendingTotals, AYearOutsideTheCalendarIsRefused) {
  Ledger ledger({});
  // The nearest years outside the range at either end. The message must repeat the year that was
  // asked for.
  for (int year : {0, 10000}) {
    auto totals = spendingTotals(ledger.costs, year);
    ASSERT_FALSE(totals.ok());
    EXPECT_EQ(totals.message(), "the year must be from 1 to 9999, not " + std::to_string(year));
  }
}

TEST(SpendingYears, EachYearOfTheLedgerOnceTheLatestFirst) {
  // The list has eleven purchases in 2026, yet the year must appear once. The added purchase of
  // 1999 comes last in the ledger and leaves a gap of years that must not be filled in.
  LedgerRows rows = rowsOf(kEdges);
  rows.push_back({{"DATE", "1999-07-04"}, {"VENDOR", "Old Vet"}, {"D_SUBTOT", "1.00"}});
  Ledger ledger(rows);
  auto years = spendingYears(ledger.costs);
  ASSERT_TRUE(years.ok()) << years.message();
  EXPECT_EQ(*years, (std::vector<int>{2027, 2026, 2025, 1999}));
}

TEST(SpendingYears, AnEmptyLedgerHasNone) {
  Ledger ledger({});
  auto years = spendingYears(ledger.costs);
  ASSERT_TRUE(years.ok()) << years.message();
  EXPECT_TRUE(years->empty());
}

}  // namespace
}  // namespace tobrin

// The ledger's day totals: the sum of the subtotals of each date, exact to the cent, from
// one pass over the expense records; and the plain text the status bar shows them in.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/dbf_header.h"
#include "data/kennel/day_totals.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/data/temp_folder.h"
#include "tests/tools/case_name.h"

namespace tobrin {
namespace {

using Rows = std::vector<std::map<std::string, std::string>>;

std::map<std::string, std::string> purchase(const std::string& date, const std::string& subtotal) {
  return {{"DATE", date}, {"VENDOR", "Northside Feed"}, {"D_SUBTOT", subtotal}};
}

// An open expense table holding these rows.
struct Ledger {
  // The table file must exist before open, and each row goes through append, setText and post in
  // that order. ASSERT macros return from the function and cannot be used in a constructor, so a
  // failure is recorded and the filling goes on.
  explicit Ledger(const Rows& rows) {
    testing::createTable(dir.path(), *findTable("costs"));
    if (!costs.open().ok()) ADD_FAILURE() << "cannot open the expense table";
    for (const auto& row : rows) {
      EXPECT_TRUE(costs.append().ok());
      for (const auto& [field, value] : row) EXPECT_TRUE(costs.setText(field, value).ok()) << field << " " << value;
      const Status posted = costs.post();
      EXPECT_TRUE(posted.ok()) << posted.message();
    }
  }

  // Declared before costs because the table is built from its path; members are destroyed in
  // reverse, so the table goes first.
  testing::TempFolder dir;
  Table costs{*findTable("costs"), dir.path()};
};

// An empty cents means that no record has the date, which is not the same as a total of 0.
struct TotalRow {
  const char* name;
  Rows rows;
  const char* date;
  std::optional<int64_t> cents;
};
class DayTotalOf : public ::testing::TestWithParam<TotalRow> {};

// The dates are out of order on purpose: 14 December is in the first and third rows, 10 + 15 =
// 2500 cents, so adding up neighbouring records only would miss some.
const Rows kSpread = {purchase("2026-12-14", "10"), purchase("2026-12-15", "3.40"), purchase("2026-12-14", "15"),
                      purchase("2026-12-16", "1.00"), purchase("2026-12-15", "0.60")};

TEST_P(DayTotalOf, IsTheSumOfThatDatesSubtotals) {
  const TotalRow& row = GetParam();
  Ledger ledger(row.rows);
  // Building the totals walks the whole table, so the test puts the ledger on its last record
  // first and checks afterwards that it is back there.
  ledger.costs.last();
  const int64_t at = ledger.costs.recNo();

  DayTotals totals;
  ASSERT_TRUE(totals.build(ledger.costs).ok());

  EXPECT_EQ(totals.find(dbf::parseIsoDate(row.date)), row.cents);
  EXPECT_EQ(ledger.costs.recNo(), at) << "the ledger stays on the record it shows";
}

// Sums are kept in cents: ten times 0.10 is exactly 100, and 20 less 4.05 is 1595.
INSTANTIATE_TEST_SUITE_P(
    Ledger, DayTotalOf,
    ::testing::Values(
        TotalRow{"two records of a day", kSpread, "2026-12-14", 2500},
        TotalRow{"records apart in the file", kSpread, "2026-12-15", 400},
        TotalRow{"one record", kSpread, "2026-12-16", 100},
        TotalRow{"a date no record has", kSpread, "2026-12-17", std::nullopt},
        TotalRow{"no drift: 0.10 + 0.20", {purchase("2026-01-02", "0.10"), purchase("2026-01-02", "0.20")}, "2026-01-02", 30},
        TotalRow{"ten dimes", Rows(10, purchase("2026-01-02", "0.10")), "2026-01-02", 100},
        TotalRow{"an empty subtotal counts as 0",
                 {purchase("2026-01-02", ""), purchase("2026-01-02", "2.25")}, "2026-01-02", 225},
        TotalRow{"a refund", {purchase("2026-01-02", "20"), purchase("2026-01-02", "-4.05")}, "2026-01-02", 1595},
        TotalRow{"an empty ledger", {}, "2026-01-02", std::nullopt}),
    testing::caseName<TotalRow>);

TEST(DayTotals, ADeletedRecordIsNotCounted) {
  Ledger ledger({purchase("2026-12-14", "10"), purchase("2026-12-14", "15")});
  ledger.costs.first();
  // Deleted without a pack; of 10 and 15 only the 1500 cents of the second record may count.
  ASSERT_TRUE(ledger.costs.deleteRecord().ok());

  DayTotals totals;
  ASSERT_TRUE(totals.build(ledger.costs).ok());

  EXPECT_EQ(totals.find(dbf::parseIsoDate("2026-12-14")), std::optional<int64_t>(1500));
}

struct PlainRow {
  const char* name;
  int64_t cents;
  const char* text;
};
class PlainAmount : public ::testing::TestWithParam<PlainRow> {};

TEST_P(PlainAmount, HasNoSymbolAndTwoDecimals) {
  EXPECT_EQ(plainAmount(GetParam().cents), GetParam().text);
}

// Cents are padded to two digits, 2505 giving "25.05", and a negative amount has one sign in
// front: -405 is "-4.05".
INSTANTIATE_TEST_SUITE_P(Ledger, PlainAmount,
                         ::testing::Values(PlainRow{"whole", 2500, "25.00"}, PlainRow{"tenths", 2550, "25.50"},
                                           PlainRow{"hundredths", 2505, "25.05"}, PlainRow{"under one", 30, "0.30"},
                                           PlainRow{"zero", 0, "0.00"}, PlainRow{"negative", -405, "-4.05"}),
                         testing::caseName<PlainRow>);

}  // namespace
}  // namespace tobrin

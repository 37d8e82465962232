// tobrin-db expenses run as a process: a year's spending as CSV, by month and by vendor, on a
// ledger whose purchases sit at the edges of months and of the year.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/table.h"
#include "tests/data/temp_folder.h"
#include "tests/tools/run_db.h"

namespace tobrin {
namespace {

using testing::Outcome;
using testing::runDb;
using testing::TempFolder;

// Builds one ledger for the whole suite through Table, then runs the expenses command on it as a
// separate process and compares the complete CSV text. The tests share that folder and add no
// purchases to it, so each expects totals from the same rows.
class TobrinDbExpenses : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new TempFolder;
    // Init has to come first, as it makes the costs table opened next.
    ASSERT_EQ(runDb({"--database", home->path(), "init"}).status, 0);
    Table costs(*findTable("costs"), home->path());
    ASSERT_TRUE(costs.open().ok());
    // The first and last rows lie one day outside 2026, with amounts large enough to show in any
    // total that wrongly took them in.
    const std::vector<std::vector<std::string>> purchases = {
        {"2025-12-31", "Northside Feed", "999.99"}, {"2026-01-01", "Northside Feed", "12.34"},
        {"2026-01-31", "Dr. Hale", "0.10"},         {"2026-01-31", "Dr. Hale", "0.20"},
        {"2026-02-01", "Groom & Co, \"Ltd\"", "45.67"}, {"2026-03-31", "Northside Feed", "250"},
        {"2026-06-30", "Dr. Hale", "-4.05"},        {"2026-12-31", "Kennel Supply", "0.01"},
        {"2027-01-01", "Kennel Supply", "555.55"},
    };
    for (const auto& p : purchases) {
      ASSERT_TRUE(costs.append().ok());
      ASSERT_TRUE(costs.setText("DATE", p[0]).ok() && costs.setText("VENDOR", p[1]).ok() &&
                  costs.setText("D_SUBTOT", p[2]).ok());
      ASSERT_TRUE(costs.post().ok());
    }
  }
  static void TearDownTestSuite() {
    delete home;
    home = nullptr;
  }
  static Outcome expenses(const std::string& year, const std::string& by) {
    return runDb({"--database", home->path(), "expenses", "--year", year, "--by", by});
  }
  static TempFolder* home;
};

TempFolder* TobrinDbExpenses::home = nullptr;

// January adds three purchases, 12.34 + 0.10 + 0.20 = 12.64, and a month without purchases still
// gets its 0.00 row.
TEST_F(TobrinDbExpenses, ByMonthPrintsTwelveMonthsAndTheTotal) {
  const Outcome out = expenses("2026", "month");
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.err, "");
  EXPECT_EQ(out.out,
            "month,total\n"
            "2026-01,12.64\n"
            "2026-02,45.67\n"
            "2026-03,250.00\n"
            "2026-04,0.00\n"
            "2026-05,0.00\n"
            "2026-06,-4.05\n"
            "2026-07,0.00\n"
            "2026-08,0.00\n"
            "2026-09,0.00\n"
            "2026-10,0.00\n"
            "2026-11,0.00\n"
            "2026-12,0.01\n"
            "total,304.27\n");
}

// Order follows the signed total, so Kennel Supply's 0.01 precedes Dr. Hale's 0.10 + 0.20 - 4.05 =
// -3.75. A name holding a comma or quotes is quoted, its inner quotes doubled.
TEST_F(TobrinDbExpenses, ByVendorPrintsTheLargestFirstQuotedAsCsv) {
  const Outcome out = expenses("2026", "vendor");
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out,
            "vendor,total\n"
            "Northside Feed,262.34\n"
            "\"Groom & Co, \"\"Ltd\"\"\",45.67\n"
            "Kennel Supply,0.01\n"
            "Dr. Hale,-3.75\n"
            "total,304.27\n");
}

// An empty year is a success, not an error: the header and a zero total remain, with no vendor
// rows.
TEST_F(TobrinDbExpenses, AYearWithoutPurchasesPrintsZeros) {
  const Outcome out = expenses("1999", "vendor");
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, "vendor,total\ntotal,0.00\n");
}

// Needs no ledger, hence a plain TEST outside the fixture.
TEST(TobrinDb, HelpNamesTheExpensesCommand) {
  const Outcome help = runDb({"--help"});
  EXPECT_NE(help.out.find("  expenses --year Y --by month|vendor\n"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace tobrin

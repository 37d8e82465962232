// A year's spending from the expense ledger, by month and by vendor, in one pass over the
// records: the figure to beat is half a second for 100,000 purchases, all in the year asked
// for. The totals are checked against a walk through the cursor that sums each month's cents.
//   bench_spending [RECORDS]   (default 100,000)
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "data/data_module.h"
#include "data/kennel/day_totals.h"
#include "data/kennel/spending_totals.h"
#include "data/new_database.h"
#include "data/table.h"
#include "tests/bench/bench_ledger.h"
#include "tests/bench/bench_timing.h"

int main(int argc, char** argv) {
  const uint32_t records = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
  QTemporaryDir folder;
  const std::string path = folder.path().toStdString();
  if (!tobrin::createMissingTables(path, {}).ok()) return 1;
  tobrin::bench::buildLedger(path, records, 366);  // every purchase in 2024
  tobrin::DataModule1 data(path);
  if (!data.create().ok() || !data.Costs.open().ok()) return 1;

  tobrin::Result<tobrin::SpendingTotals> totals = tobrin::Status::Error("not run");
  const double onePass = tobrin::bench::seconds([&] { totals = tobrin::spendingTotals(data.Costs, 2024); });
  if (!totals.ok()) {
    std::fprintf(stderr, "%s\n", totals.message().c_str());
    return 1;
  }
  std::printf("%7u records, %zu vendor rows: spending totals %8.2f ms (target 500 ms)\n", records,
              totals->vendors.size(), onePass * 1000.0);

  std::array<int64_t, 12> months{};
  for (data.Costs.first(); !data.Costs.eof(); data.Costs.next())
    months[unsigned(data.Costs.date("DATE")->month()) - 1] += data.Costs.cents("D_SUBTOT").value_or(0);
  int64_t vendorSum = 0;
  for (const tobrin::VendorSpending& v : totals->vendors) vendorSum += v.cents;
  int64_t monthSum = 0;
  for (int64_t cents : months) monthSum += cents;
  if (months != totals->months || vendorSum != totals->total || monthSum != totals->total) {
    std::fprintf(stderr, "the one pass and the cursor's walk disagree\n");
    return 1;
  }
  std::printf("%7u records: the same month totals as the cursor's walk, %s in all\n", records,
              tobrin::plainAmount(totals->total).c_str());
  return onePass < 0.5 ? 0 : 1;
}

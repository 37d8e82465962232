// The expense ledger's day totals, worked out when the ledger opens:
//   one pass   DayTotals::build, a map from date to cents in one scan of the records;
//   nested     the loop the ledger was first written with: for each record, a walk over
//              every record adding the subtotals of the same date (n * n steps).
// The nested loop runs on a small ledger only (it grows with the square of the records);
// both must give the same totals there.
//   bench_day_totals [RECORDS [NESTED_RECORDS]]   (defaults 100,000 and 5,000)
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "data/data_module.h"
#include "data/kennel/day_totals.h"
#include "data/new_database.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/bench/bench_ledger.h"
#include "tests/bench/bench_timing.h"

namespace {

using tobrin::Date;

// builddaytotals as first written: a row per record, and for each row a walk over every
// record through the cursor, summing the subtotals of the row's date as floating point.
std::vector<double> nestedDayTotals(tobrin::Table& costs) {
  std::vector<std::optional<Date>> rows;
  for (costs.first(); !costs.eof(); costs.next()) rows.push_back(costs.date("DATE"));
  std::vector<double> totals(rows.size(), 0.0);
  for (std::size_t row = 0; row < rows.size(); ++row)
    for (costs.first(); !costs.eof(); costs.next())
      if (costs.date("DATE") == rows[row]) totals[row] += costs.number("D_SUBTOT").value_or(0.0);
  return totals;
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t records = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
  const uint32_t nestedRecords = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 5000;

  for (const uint32_t count : {nestedRecords, records}) {
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    if (!tobrin::createMissingTables(path, {}).ok()) return 1;
    tobrin::bench::buildLedger(path, count);
    tobrin::DataModule1 data(path);
    if (!data.create().ok() || !data.Costs.open().ok()) return 1;

    tobrin::DayTotals totals;
    const double onePass = tobrin::bench::seconds([&] {
      if (!totals.build(data.Costs).ok()) std::exit(1);
    });
    std::printf("%7u records, %4zu days: one pass %8.2f ms\n", count, totals.days(), onePass * 1000.0);
    if (count != nestedRecords) continue;

    std::vector<double> nested;
    const double loops = tobrin::bench::seconds([&] { nested = nestedDayTotals(data.Costs); }, 1);
    std::printf("%7u records, %4zu days: nested  %8.2f ms (%.0f times the one pass)\n", count, totals.days(),
                loops * 1000.0, loops / onePass);
    std::size_t row = 0;
    for (data.Costs.first(); !data.Costs.eof(); data.Costs.next(), ++row) {
      const std::optional<int64_t> cents = totals.find(data.Costs.date("DATE"));
      if (!cents || std::llround(nested[row] * 100.0) != *cents) {
        std::fprintf(stderr, "record %zu: the one pass and the nested loop disagree\n", row + 1);
        return 1;
      }
    }
    std::printf("%7u records: the same day total for every record\n", count);
  }
  return 0;
}

#pragma once
// An expense ledger of many purchases, written straight into a new database's expense table,
// for the benchmarks of the ledger's totals.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/schema.h"
#include "tests/bench/bench_dogs.h"

namespace tobrin::bench {

inline const FileField& fieldNamed(const std::vector<FileField>& fields, const char* name) {
  for (const FileField& f : fields)
    if (f.name == name) return f;
  std::fprintf(stderr, "no field %s\n", name);
  std::exit(1);
}

// `records` purchases spread over the `days` days from 2024-01-01, several a day, with amounts
// in odd cents, from fifty vendors.
inline void buildLedger(const std::string& folder, uint32_t records, uint32_t days = 730) {
  buildRecords(folder, *findTable("costs"), records,
               [days](uint32_t r, std::string& record, const std::vector<FileField>& fields) {
                 char date[16];
                 const Date ymd(std::chrono::sys_days(std::chrono::year{2024} / 1 / 1) +
                                std::chrono::days((r * 37u) % days));
                 std::snprintf(date, sizeof date, "%04d%02u%02u", int(ymd.year()), unsigned(ymd.month()),
                               unsigned(ymd.day()));
                 char amount[24];
                 std::snprintf(amount, sizeof amount, "%14.2f", double((r * 7919u) % 100000u) / 100.0);
                 putText(record, fieldNamed(fields, "DATE"), date);
                 putText(record, fieldNamed(fields, "D_SUBTOT"), amount);
                 putText(record, fieldNamed(fields, "VENDOR"), "Vendor " + std::to_string(r % 50));
               });
}

}  // namespace tobrin::bench

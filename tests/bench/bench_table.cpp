// Measures the table store on a 200,000-record "dogs" table against plain tools reading
// the same file on the same machine: scan vs cat, locate vs grep -ci, pack vs cp, a whole
// `tobrin-db export` (process start, open, CSV to /dev/null) vs cat of the table's files, the
// time to open the table and to select an index tag, and peak memory.
//   bench_table [RECORDS [FOLDER]]   (with FOLDER, the table is built there and kept)
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "data/file_io.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/bench/bench_dogs.h"
#include "tests/bench/bench_timing.h"

namespace {

using namespace tobrin;
using bench::seconds;
using bench::shell;

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void row(const char* what, double ours, double theirs, double target, const char* against) {
  const double ratio = ours / theirs;
  std::printf("%-34s %9.1f ms   %-10s %9.1f ms   %5.2fx  (target <= %.0fx) %s\n", what, ours * 1e3, against,
              theirs * 1e3, ratio, target, ratio <= target ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 200000;
  std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-bench-XXXXXX").string();
  const bool keep = argc > 2;
  const std::string folder = keep ? std::string(argv[2]) : std::string(::mkdtemp(pattern.data()));
  std::filesystem::create_directories(folder);
  const TableSpec& dogs = *findTable("dogs");
  buildDogs(folder, dogs, records);
  const std::string dbfPath = folder + "/dogs.DBF";
  const double mb = static_cast<double>(std::filesystem::file_size(dbfPath)) / (1 << 20);
  std::printf("dogs.DBF: %u records, %.1f MB\n\n", records, mb);
  shell("cat " + dbfPath + " > /dev/null");  // warm the page cache for everyone

  // The same file seen with a tag on NAME, for the tag selection.
  TableSpec tagged = dogs;
  tagged.tags = {{"NAME", "NAME"}};

  Table table(dogs, folder);
  const double open = seconds([&] {
    table.closeAll();
    (void)table.open();
  });
  const int nameField = table.fieldIndex("NAME");
  size_t checksum = 0;
  const double scan = seconds([&] {
    table.first();
    for (int64_t i = 0; i < table.recordCount(); ++i, table.next()) checksum += table.text(nameField).size();
  });
  const double cat = seconds([&] { shell("cat " + dbfPath + " > /dev/null"); });
  bool found = true;
  const double locate = seconds([&] { found = table.locate("NAME", "zzz no such dog", {true, true}); });
  const double grep = seconds([&] { shell("LC_ALL=C grep -ci 'zzz no such dog' " + dbfPath + " > /dev/null"); });
  const double exportCsv = seconds([&] { shell(std::string(TOBRIN_DB_PROGRAM) + " --database " + folder + " export dogs > /dev/null"); }, 5);
  const double catFiles = seconds([&] { shell("cat " + dbfPath + " " + folder + "/dogs.DBT > /dev/null"); }, 5);

  Table withTag(tagged, folder);
  table.closeAll();
  const double openAndTag = seconds([&] {
    withTag.closeAll();
    (void)withTag.open();
    (void)withTag.selectTag("NAME");
  });
  withTag.closeAll();

  const double cp = seconds([&] { shell("cp " + dbfPath + " " + folder + "/copy.DBF && rm " + folder + "/copy.DBF"); });
  // Pack flushes its new files to disk before it replaces the old ones; cp does not.
  const double cpSync = seconds([&] {
    shell("cp " + dbfPath + " " + folder + "/copy.DBF && sync -d " + folder + "/copy.DBF && rm " + folder + "/copy.DBF");
  });
  (void)table.open();
  const double pack = seconds(
      [&] {
        table.moveToRecNo(table.recordCount() / 2);
        (void)table.deleteRecord();
        if (Status s = table.pack(); !s.ok()) std::fprintf(stderr, "%s\n", s.message().c_str());
      },
      3);
  table.closeAll();

  row("scan NAME of every record", scan, cat, 2, "cat");
  row("case-insensitive locate, no match", locate, grep, 3, "grep -ci");
  row("tobrin-db export dogs > /dev/null", exportCsv, catFiles, 5, "cat files");
  row("delete one record and pack", pack, cp, 3, "cp");
  std::printf("%-34s %9.1f ms   (reference: cp, then sync -d of the copy: pack is %.2fx)\n", "", cpSync * 1e3,
              pack / cpSync);
  std::printf("%-34s %9.1f ms\n", "open the table", open * 1e3);
  std::printf("%-34s %9.1f ms\n", "open and select a tag", openAndTag * 1e3);
  const double peakMb = static_cast<double>(peakKilobytes()) / 1024;
  const double allowed = 1.5 * mb + 30;
  std::printf("%-34s %9.1f MB   allowed %.1f MB (1.5x file + 30 MB) %s\n", "peak memory", peakMb, allowed,
              peakMb <= allowed ? "met" : "MISSED");
  std::printf("\n(checksum %zu, locate %s)\n", checksum, found ? "found" : "found nothing");
  if (!keep) std::filesystem::remove_all(folder);
  return 0;
}

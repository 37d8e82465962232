// Measures the table store on a 200,000-record "dogs" table against plain tools reading
// the same file on the same machine: scan vs cat, locate vs grep -ci, pack vs cp and sync, a
// whole `tobrin-db export` (process start, open, CSV to /dev/null) vs cat of the table's
// files, the time to open the table and to select an index tag, and memory. Export and pack
// are measured twice: on the table without memos, and on the same dogs as another dBASE
// tool leaves them with a memo on every fourth record (a 25 MB memo file).
//   bench_table [RECORDS [FOLDER]]   (with FOLDER, the tables are built there and kept)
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
#include "tests/bench/bench_memory.h"
#include "tests/bench/bench_timing.h"

namespace {

using namespace tobrin;
using bench::seconds;
using bench::secondsSideBySide;
using bench::Memory;
using bench::memoryNow;
using bench::memoryOfRun;
using bench::shell;

void row(const char* what, double ours, double theirs, double target, const char* against) {
  const double ratio = ours / theirs;
  std::printf("%-40s %9.1f ms   %-10s %9.1f ms   %5.2fx  (target <= %.0fx) %s\n", what, ours * 1e3, against,
              theirs * 1e3, ratio, target, ratio <= target ? "met" : "MISSED");
}

// Deletes a record from the middle of the table (with `withMemo`, the first there with a
// memo) and packs.
void deleteOneAndPack(Table& table, bool withMemo) {
  int64_t r = table.recordCount() / 2;
  while (withMemo && table.moveToRecNo(r) && table.isEmpty("COMMENT")) ++r;
  table.moveToRecNo(r);
  (void)table.deleteRecord();
  if (Status s = table.pack(); !s.ok()) std::fprintf(stderr, "%s\n", s.message().c_str());
}

// The same pack, and `cp` then `sync -d` of the table file (pack flushes the new file to disk
// before it replaces the old one; cp does not).
std::pair<double, double> packAndCopy(Table& table, const std::string& dbfPath, bool withMemo) {
  const std::string copy = dbfPath + ".copy";
  (void)table.open();
  const auto times = secondsSideBySide([&] { deleteOneAndPack(table, withMemo); },
                                       [&] { shell("cp " + dbfPath + " " + copy + " && sync -d " + copy + " && rm " + copy); }, 5);
  table.closeAll();
  return times;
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
  const std::string memoFolder = folder + "/memos";
  std::filesystem::create_directories(memoFolder);
  buildDogsWithMemos(memoFolder, dogs, records);
  const std::string memoDbfPath = memoFolder + "/dogs.DBF";
  std::printf("dogs.DBF: %u records, %.1f MB; with memos, dogs.DBT %.1f MB\n\n", records, mb,
              static_cast<double>(std::filesystem::file_size(memoFolder + "/dogs.DBT")) / (1 << 20));
  // Warm the page cache for everyone.
  shell("cat " + dbfPath + " " + memoDbfPath + " " + memoFolder + "/dogs.DBT > /dev/null");

  // The same file seen with a tag on NAME, for the tag selection.
  TableSpec tagged = dogs;
  tagged.tags = {{"NAME", "NAME"}};

  Table table(dogs, folder);
  const double open = seconds([&] {
    table.closeAll();
    (void)table.open();
  });
  const std::string tobrinDb = std::getenv("BENCH_TOBRIN_DB") ? std::getenv("BENCH_TOBRIN_DB") : TOBRIN_DB_PROGRAM;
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
  const auto exportAndCat = [&](const std::string& from) {
    return secondsSideBySide([&] { shell(tobrinDb + " --database " + from + " export dogs > /dev/null"); },
                             [&] { shell("cat " + from + "/dogs.DBF " + from + "/dogs.DBT > /dev/null"); }, 7);
  };
  const auto [exportCsv, catFiles] = exportAndCat(folder);
  const auto [exportMemos, catMemoFiles] = exportAndCat(memoFolder);
  const Memory exportMemory = memoryOfRun({tobrinDb, "--database", memoFolder, "export", "dogs"});

  Table withTag(tagged, folder);
  table.closeAll();
  const double openAndTag = seconds([&] {
    withTag.closeAll();
    (void)withTag.open();
    (void)withTag.selectTag("NAME");
  });
  withTag.closeAll();

  const auto [pack, cpSync] = packAndCopy(table, dbfPath, false);
  Table withMemos(dogs, memoFolder);
  const auto [packMemos, cpSyncMemos] = packAndCopy(withMemos, memoDbfPath, true);

  row("scan NAME of every record", scan, cat, 2, "cat");
  row("case-insensitive locate, no match", locate, grep, 3, "grep -ci");
  row("tobrin-db export dogs > /dev/null", exportCsv, catFiles, 5, "cat files");
  row("  the same, a memo on every fourth dog", exportMemos, catMemoFiles, 5, "cat files");
  row("delete one record and pack", pack, cpSync, 1, "cp, sync");
  row("  the same, a memo on every fourth dog", packMemos, cpSyncMemos, 1, "cp, sync");
  std::printf("%-40s %9.1f ms\n", "open the table", open * 1e3);
  std::printf("%-40s %9.1f ms\n", "open and select a tag", openAndTag * 1e3);
  const Memory own = memoryNow();
  const double allowed = 1.5 * mb + 30;
  std::printf("%-40s %9.1f MB   allowed %.1f MB (1.5x file + 30 MB) %s; private %.1f MB\n", "peak memory",
              own.peakMb, allowed, own.peakMb <= allowed ? "met" : "MISSED", own.privateMb);
  std::printf("%-40s %9.1f MB   private %.1f MB (target <= 30 MB) %s\n", "peak memory of the export with memos",
              exportMemory.peakMb, exportMemory.privateMb, exportMemory.privateMb <= 30 ? "met" : "MISSED");
  std::printf("\n(checksum %zu, locate %s)\n", checksum, found ? "found" : "found nothing");
  if (!keep) std::filesystem::remove_all(folder);
  return 0;
}

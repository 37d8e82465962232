// Measures backup and restore of a kennel database with a 200,000-dog list against cp of
// the same files followed by a flush of the copies (sync FILE...), side by side.
//   bench_backup [RECORDS]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "data/data_module.h"
#include "data/new_database.h"
#include "data/schema.h"
#include "data/table.h"
#include "maintenance/backup_lists.h"
#include "maintenance/file_set_copy.h"
#include "maintenance/restore_commit.h"
#include "tests/bench/bench_dogs.h"
#include "tests/bench/bench_timing.h"

namespace {

using namespace tobrin;
using bench::seconds;
using bench::shell;

// Takes both times in seconds and prints milliseconds. The ratio is ours over the reference, so
// smaller is better: 0.30 s against 0.24 s gives 1.25x and "met". Exactly 1.5 still counts as met.
void row(const char* what, double ours, double theirs) {
  const double ratio = ours / theirs;
  std::printf("%-10s %9.1f ms   cp + sync %9.1f ms   %5.2fx  (target <= 1.5x) %s\n", what, ours * 1e3, theirs * 1e3,
              ratio, ratio <= 1.5 ? "met" : "MISSED");
}

std::string makeFolder(const std::string& base, const char* name) {
  const std::string path = base + "/" + name;
  std::filesystem::create_directories(path);
  return path;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 200000;
  // mkdtemp() replaces the X's in the buffer it is given, so it needs a writable string and not a
  // literal.
  std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-bench-XXXXXX").string();
  const std::string base = ::mkdtemp(pattern.data());
  const std::string db = makeFolder(base, "db"), stick = makeFolder(base, "stick"), copies = makeFolder(base, "copies");
  if (auto made = createMissingTables(db, {}); !made.ok()) fail(made.message());
  // Must come after the tables exist and before the data module is created, so that the module
  // finds the filled dog list.
  buildDogs(db, *findTable("dogs"), records);

  DataModule1 data(db);
  if (Status s = data.create(); !s.ok()) fail(s.message());
  // Source folder, target folder, then one list of file names per kind, which the loop below fills
  // in the order DBFs, DBTs, MDXs.
  FileSet backup{db, stick, {}};
  std::string names;
  uintmax_t bytes = 0;
  for (Table* list : {&data.DBFs, &data.DBTs, &data.MDXs}) {
    if (Status s = list->open(); !s.ok()) fail(s.message());
    auto listed = listedFiles(*list);
    if (!listed.ok()) fail(listed.message());
    for (const std::string& n : *listed) {
      // Each name brings its own leading blank, so the shell commands can append the whole string
      // directly after "cat", "cp" or "sync".
      names += " " + n;
      bytes += std::filesystem::file_size(db + "/" + n);
    }
    backup.kinds.push_back(std::move(listed.value()));
  }
  std::printf("%zu + %zu + %zu files, %.1f MB (dogs.DBF: %u records)\n\n", backup.kinds[0].size(), backup.kinds[1].size(),
              backup.kinds[2].size(), static_cast<double>(bytes) / (1 << 20), records);
  shell("cd " + db + " && cat" + names + " > /dev/null");  // warm the page cache for everyone

  // The machine may be busy with other work: each of ours is timed right beside its
  // reference, round after round, and the best round of each counts.
  const auto sideBySide = [&](const char* what, const std::function<void()>& ours, const std::string& from) {
    // Starts far above any real time in seconds, so the first round always replaces it.
    double best = 1e9, reference = 1e9;
    for (int round = 0; round < 5; ++round) {
      best = std::min(best, seconds(ours, 1));
      // The names are relative, hence the cd into the source and then into the copies before sync.
      reference = std::min(reference, seconds([&] {
        shell("cd " + from + " && cp" + names + " " + copies + " && cd " + copies + " && sync" + names);
      }, 1));
    }
    row(what, best, reference);
  };
  // Has to run before the restore measurement, which reads from the folder this one fills.
  sideBySide("backup", [&] {
    if (auto e = copyFileSet(backup, {})) fail(describe(*e));
  }, db);
  // The same files with source and target exchanged.
  const FileSet restore{stick, db, backup.kinds};
  sideBySide("restore", [&] {
    const PreparedRestore prepared = prepareRestore(restore, {});
    if (prepared.error) fail(describe(*prepared.error));
    // A finding about the backup ends the run here, before commitRestore is reached.
    if (!prepared.findings.empty()) fail(prepared.findings.front());
    if (Status s = commitRestore(data, restore); !s.ok()) fail(s.message());
  }, stick);
  std::printf("\n(restore includes the database check of the backup, run beside the copy)\n");
  std::filesystem::remove_all(base);
  return 0;
}

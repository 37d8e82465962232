// Pedigrees on registers of 100,000 dams and 100,000 sires (fourteen generations with line
// breeding) and a dog list of 100,000: the tree against the 17-pass reference on 1,000
// random subjects, the diagnostics against the per-dog reference on 5,000 dogs, the
// 10-generation coefficient of inbreeding, and tobrin-db pedigree against cat of the two
// register files.
//
//   bench_pedigree [DIR]   DIR (default /tmp/tobrin-bench-pedigree) keeps the generated
//                          database between runs; it is written when missing.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include <sys/resource.h>

#include "data/pedigree/coi.h"
#include "data/pedigree/diagnostics.h"
#include "data/pedigree/parent_lookup.h"
#include "data/pedigree/pedigree_tree.h"
#include "tests/bench/bench_timing.h"
#include "tests/pedigree/random_registers.h"
#include "tests/pedigree/reference_pedigree.h"

using namespace tobrin;

// The kennel is generated in memory on every run, even when the database is already on disk: the
// first three sections work on it directly, and the commands at the end take their dog names from
// it.
int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp/tobrin-bench-pedigree";
  const auto start = std::chrono::steady_clock::now();
  // These arguments must match the large kennel in bench_mates, which shares the default folder
  // and reads whatever database it finds there.
  testing::RandomKennel kennel = testing::randomKennel({.sires = 100'000, .dams = 100'000, .pups = 5'000, .generations = 14, .seed = 42});
  // Tops the dog list up to 100,000 with the names of dams, taken from the start of their
  // register. That many names also guarantees the 5,000 taken for the reference check further
  // down.
  for (size_t i = 0; kennel.dogNames.size() < 100'000; ++i) kennel.dogNames.push_back(kennel.registers.dams[i].regName);
  std::printf("generated %zu sires, %zu dams, %zu pups, %zu dogs in %.1f s\n", kennel.registers.sires.size(),
              kennel.registers.dams.size(), kennel.registers.pups.size(), kennel.dogNames.size(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

  // --- the tree ---
  std::mt19937 random(7);
  std::vector<std::string> subjects;
  // Picks with replacement, so a subject can come up twice. The fixed seed keeps the choice the
  // same from run to run.
  for (int i = 0; i < 1000; ++i) subjects.push_back(kennel.subjects[random() % kennel.subjects.size()]);
  // Held by pointer so that the maps can be built inside the timed lambda and still be there for
  // the trees and the coefficients.
  std::unique_ptr<NameMaps> maps;
  const double mapsTime = bench::seconds([&] { maps = std::make_unique<NameMaps>(kennel.registers, NameMode::Registered); }, 1);
  // Both lists get their full size before the clocks start, which keeps their growth out of the
  // timings.
  std::vector<PedigreeTree> fast(subjects.size()), slow(subjects.size());
  const double fastTime = bench::seconds([&] {
    for (size_t i = 0; i < subjects.size(); ++i) fast[i] = buildPedigree(*maps, subjects[i]);
  });
  const double slowTime = bench::seconds([&] {
    // The reference works from the registers themselves and not from the maps, so agreement
    // between the trees also checks the maps. It is slow, so it runs once.
    for (size_t i = 0; i < subjects.size(); ++i) slow[i] = testing::referencePedigree(kennel.registers, NameMode::Registered, subjects[i]);
  }, 1);
  size_t same = 0, filled = 0;
  for (size_t i = 0; i < subjects.size(); ++i) {
    same += fast[i].names == slow[i].names;
    // Slot 0 is left out of the count, as it holds the subject and not an ancestor.
    filled += std::count_if(fast[i].names.begin() + 1, fast[i].names.end(), [](const std::string& n) { return !n.empty(); });
  }
  // The same product is printed twice on purpose: with 1,000 trees, total milliseconds and
  // microseconds per tree are the same number. A total of 0.002 s is 2 ms for all and 2 us each.
  std::printf("tree, 1,000 subjects: name maps built once in %.1f ms; %.3f ms for all the trees (%.2f us each) "
              "against %.0f ms by 17 passes: %.0fx faster; %zu of 1000 trees identical, %.1f ancestors each on average\n",
              mapsTime * 1e3, fastTime * 1e3, fastTime * 1e3, slowTime * 1e3, slowTime / fastTime, same, filled / 1000.0);
  // slowTime / 1000 is the time of one reference tree. If the maps take 0.1 s and the 1,000
  // reference trees 10 s, the maps cost 0.1 / 0.01 = 10 builds.
  std::printf("  the maps, built once per change of the registers, cost as much as %.1f builds by 17 passes\n",
              mapsTime / (slowTime / 1000));

  // --- the diagnostics ---
  PedigreeDiagnosis all;
  const double diagnoseTime = bench::seconds([&] { all = diagnosePedigrees(kennel.dogNames, kennel.registers, "n"); });
  std::printf("diagnostics of 100,000 dogs: %.0f ms (lists of %zu, %zu, %zu and %zu)\n", diagnoseTime * 1e3,
              all.unregistered.size(), all.noSire.size(), all.noDam.size(), all.faults.size());
  const std::vector<std::string> subset(kennel.dogNames.begin(), kennel.dogNames.begin() + 5000);
  std::vector<std::string> reference;
  const double referenceTime = bench::seconds([&] { reference = testing::referenceUnregistered(subset, kennel.registers, NameMode::Registered); }, 1);
  // The subset is diagnosed afresh because the lists made above cover all the dogs and could not
  // equal the reference. The comparison is of whole vectors, so the order of the names has to
  // agree too.
  const PedigreeDiagnosis part = diagnosePedigrees(subset, kennel.registers, "n");
  std::printf("  5,000 dogs by a register pass per dog: %.0f ms; fast: lists %s\n", referenceTime * 1e3,
              part.unregistered == reference ? "identical" : "DIFFERENT");

  // --- the coefficient of inbreeding ---
  double worst = 0, total = 0, highest = 0;
  size_t ancestorsMost = 0;
  for (int i = 0; i < 200; ++i) {
    // Drawn from the whole sire register and not from one generation, so the depth of the
    // pedigrees varies, and with it the time.
    const RegisterRow& young = kennel.registers.sires[random() % kennel.registers.sires.size()];
    Result<Inbreeding> coi(Status::Ok());
    const double t = bench::seconds([&] { coi = subjectCoi(*maps, young.regName, 10); }, 1);
    worst = std::max(worst, t);
    total += t;
    // A coefficient that fails is still counted in the times, but not in the highest value or the
    // number of ancestors.
    if (coi.ok()) {
      highest = std::max(highest, coi->coefficient);
      ancestorsMost = std::max(ancestorsMost, coi->common.size());
    }
  }
  std::printf("10-generation COI of 200 sires: %.2f ms on average, %.2f ms at most (highest %s, up to %zu common ancestors)\n",
              total / 200 * 1e3, worst * 1e3, percentText(highest).c_str(), ancestorsMost);

  // --- tobrin-db pedigree ---
  if (!std::filesystem::exists(folder + "/sires.DBF")) {
    std::filesystem::create_directories(folder);
    const double writeTime = bench::seconds([&] {
      if (Status s = testing::writeKennel(folder, kennel); !s.ok()) std::printf("cannot write: %s\n", s.message().c_str());
    }, 1);
    std::printf("wrote the database to %s in %.1f s\n", folder.c_str(), writeTime);
  }
  // A fixed pup, so that each run times the same pedigree.
  const std::string subject = kennel.registers.pups[17].regName;
  const std::string db = std::string(TOBRIN_DB_PROGRAM) + " --database " + folder;
  bench::shell("cat " + folder + "/dams.DBF " + folder + "/sires.DBF > /dev/null");  // warm the cache for both
  // Wall time and the processor time the command itself used (a loaded machine stretches the first).
  const auto timed = [](const std::string& command) {
    rusage before{}, after{};
    // The system adds up the processor time of all finished child processes, so a reading on each
    // side is needed to leave out the commands run earlier.
    getrusage(RUSAGE_CHILDREN, &before);
    const double wall = bench::seconds([&] { bench::shell(command); });
    getrusage(RUSAGE_CHILDREN, &after);
    const auto cpu = [](const rusage& r) {
      // Adds user and system time. With 1.2 s and 0.1 s that is 1 + 0 + (200,000 + 100,000) / 1e6
      // = 1.3 s.
      return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    // The difference covers all the runs bench::seconds makes, so it is divided by 3 to get one
    // run. The divisor has to follow the number of runs used when none is given.
    return std::pair{wall, (cpu(after) - cpu(before)) / 3};
  };
  // Reading the two cached files with cat gives the yardstick for the commands below.
  const auto cat = timed("cat " + folder + "/dams.DBF " + folder + "/sires.DBF > /dev/null");
  // The single quotes keep a name with spaces together as one argument in the shell.
  const auto pedigree = timed(db + " pedigree '" + subject + "' > /dev/null");
  const auto coi = timed(db + " coi '" + kennel.registers.sires[5].regName + "' '" + kennel.registers.dams[5].regName + "' > /dev/null");
  std::printf("tobrin-db pedigree (tree and 10-generation COI): %.0f ms (%.0f ms of processor); coi: %.0f ms (%.0f ms); "
              "cat of dams.DBF and sires.DBF (%.0f MB, cached): %.0f ms (%.0f ms)\n",
              pedigree.first * 1e3, pedigree.second * 1e3, coi.first * 1e3, coi.second * 1e3,
              (std::filesystem::file_size(folder + "/dams.DBF") + std::filesystem::file_size(folder + "/sires.DBF")) / 1e6,
              cat.first * 1e3, cat.second * 1e3);
  return 0;
}

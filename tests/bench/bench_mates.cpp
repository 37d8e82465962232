// Coefficients of inbreeding at any depth and mates ranked by them: forty generations of
// brother-to-sister matings at 60 generations; one coefficient at 10 and 60 generations on
// registers of 100,000 sires and 100,000 dams (fourteen generations with line breeding,
// the kennel bench_pedigree writes); every sire ranked for one dam at 10 generations beside
// a pass that reads the sire register, with the memory it takes; tobrin-db rank; the mean
// kinship of a kennel of 2,000 breeding dogs, beside the same sums taken pair by pair.
//
//   bench_mates [DIR]   DIR (default /tmp/tobrin-bench-pedigree, shared with bench_pedigree)
//                       keeps the generated database between runs; it is written when missing.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "data/pedigree/coi.h"
#include "data/pedigree/kinship.h"
#include "data/pedigree/mate_ranking.h"
#include "data/pedigree/mean_kinship.h"
#include "data/pedigree/register_graph.h"
#include "data/pedigree/parent_lookup.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/bench/bench_memory.h"
#include "tests/bench/bench_timing.h"
#include "tests/pedigree/random_registers.h"

using namespace tobrin;

namespace {

// Builds generations of full siblings: Rab g and Jean g both have Rab g-1 and Jean g-1 as parents.
// With g = 1 the parents are Rab 0 and Jean 0, who get no row of their own, so every line of
// descent ends there. The loop variable is a pointer to one of the two lists, and comparing it
// with the address of r.sires tells which name the row takes.
PedigreeRegisters fullSiblingLine(int generations) {
  PedigreeRegisters r;
  for (int g = 1; g <= generations; ++g)
    for (auto* rows : {&r.sires, &r.dams}) {
      RegisterRow row;
      row.regName = (rows == &r.sires ? "Rab " : "Jean ") + std::to_string(g);
      row.sire = "Rab " + std::to_string(g - 1);
      row.dam = "Jean " + std::to_string(g - 1);
      rows->push_back(row);
    }
  return r;
}

}  // namespace

// The sections run from small registers to large ones. From the large kennel on they depend on
// each other: the maps, the young dams and the random stream made for the coefficients also serve
// the ranking, and the ranked dam is then looked up in the database on disk.
int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp/tobrin-bench-pedigree";

  // --- a line bred brother to sister ---
  {
    const PedigreeRegisters line = fullSiblingLine(40);
    const NameMaps maps(line, NameMode::Registered);
    // Depths 15 and 20 cut the line off part way, while 60 exceeds its 40 generations and so takes
    // in all of it.
    for (int generations : {15, 20, 60}) {
      Result<Inbreeding> litter(Status::Ok());
      // Two calls on the same pair: trialMatingCoi also gives the common ancestors and their
      // shares, kinshipCoi the coefficient alone, so the difference in time is the price of the
      // shares.
      const double whole = bench::seconds([&] { litter = trialMatingCoi(maps, "Rab 40", "Jean 40", generations); });
      const double alone = bench::seconds([&] { (void)kinshipCoi(maps, "Rab 40", "Jean 40", generations); });
      std::printf("full-sibling line, 40 generations, COI over %d: %s in %.2f ms with the shares (%s, %zu ancestors), "
                  "%.3f ms alone\n",
                  generations, percentText(litter->coefficient).c_str(), whole * 1e3,
                  litter->sharesEstimated ? "estimated" : "counted", litter->common.size(), alone * 1e3);
    }
  }

  // --- the mean kinship of 2,000 breeding dogs ---
  {
    // 1,000 sires and 1,000 dams make the 2,000 dogs. The fixed seed gives the same kennel on each
    // run, so timings can be compared.
    const testing::RandomKennel small = testing::randomKennel({.sires = 1'000, .dams = 1'000, .pups = 0, .generations = 14, .seed = 7});
    const NameMaps maps(small.registers, NameMode::Registered);
    for (int generations : {10, 60}) {
      Result<KennelKinship> kennel(Status::Ok());
      const double before = bench::memoryNow().privateMb;
      const double t = bench::seconds([&] { kennel = meanKinships(small.registers, maps, generations); });
      // The labels lowest and highest rely on the dogs being in ascending order of mean. The
      // second memory figure is read while the result is still held, so it includes it.
      std::printf("mean kinship of %zu breeding dogs over %d generations: %.1f ms (lowest %s, highest %s); private "
                  "memory %.0f MB before, %.0f MB after\n",
                  kennel->dogs.size(), generations, t * 1e3, percentText(kennel->dogs.front().mean).c_str(),
                  percentText(kennel->dogs.back().mean).c_str(), before, bench::memoryNow().privateMb);
    }
    // The same sums from one memoised Kinship asked every pair (over the registers uncut).
    const double pairwise = bench::seconds([&] {
      // Each dog is added by name first, then resolve() runs, and only then does Kinship take the
      // parents. The graph must outlive the sums below.
      RegisterGraph graph(small.registers, maps);
      std::vector<int> dogs;
      for (const Register side : {Register::Dams, Register::Sires})
        for (const RegisterRow& row : small.registers.rows(side)) dogs.push_back(graph.add(side, row.regName));
      graph.resolve();
      Kinship kinship(graph.parents);
      double total = 0;
      for (const int a : dogs)
        for (const int b : dogs)
          if (a >= 0 && b >= 0) total += kinship.of(a, b);
      // Printing the total puts the sums to use. The line is left open for the time printed after
      // the lambda, so the work must run just once, hence the count of 1.
      std::printf("the same kennel pair by pair (%zu pairs, total %.1f): ", dogs.size() * dogs.size(), total);
    }, 1);
    std::printf("%.0f ms\n", pairwise * 1e3);
  }

  // --- one coefficient on a large register ---
  const auto start = std::chrono::steady_clock::now();
  // Sizes, generations and seed must stay equal to those in bench_pedigree: whichever program runs
  // first writes the shared folder, and the other uses it without comparing the contents.
  testing::RandomKennel kennel = testing::randomKennel({.sires = 100'000, .dams = 100'000, .pups = 5'000, .generations = 14, .seed = 42});
  std::printf("generated %zu sires and %zu dams in %.1f s\n", kennel.registers.sires.size(), kennel.registers.dams.size(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  const NameMaps maps(kennel.registers, NameMode::Registered);
  // Only names ending in "of Gen 13" are kept, to get pairs with many generations behind them.
  // Both lists must be non-empty, since their sizes are divisors in the random picks below.
  std::vector<std::string> youngSires, youngDams;
  for (const RegisterRow& row : kennel.registers.sires)
    if (row.regName.ends_with("of Gen 13")) youngSires.push_back(row.regName);
  for (const RegisterRow& row : kennel.registers.dams)
    if (row.regName.ends_with("of Gen 13")) youngDams.push_back(row.regName);
  // One stream serves both depths and the choice of the ranked dam. The 60-generation round
  // therefore draws other pairs than the 10-generation one, and changing the number of pairs
  // changes the dam too.
  std::mt19937 random(11);
  for (int generations : {10, 60}) {
    double worst = 0, total = 0, worstAlone = 0, highest = 0;
    int estimated = 0;
    for (int i = 0; i < 20; ++i) {
      const std::string& sire = youngSires[random() % youngSires.size()];
      const std::string& dam = youngDams[random() % youngDams.size()];
      Result<Inbreeding> litter(Status::Ok());
      const double t = bench::seconds([&] { litter = trialMatingCoi(maps, sire, dam, generations); }, 1);
      worstAlone = std::max(worstAlone, bench::seconds([&] { (void)kinshipCoi(maps, sire, dam, generations); }, 1));
      worst = std::max(worst, t);
      total += t;
      // A failed coefficient still counts in the times but adds nothing to the highest value or to
      // the estimated count.
      if (litter.ok()) {
        highest = std::max(highest, litter->coefficient);
        estimated += litter->sharesEstimated;
      }
    }
    // The 20 here is the number of pairs in the loop above and has to change with it.
    std::printf("COI over %d generations of 20 young pairs: %.1f ms on average, %.1f ms at most with the shares "
                "(%d estimated); %.1f ms at most alone; highest %s\n",
                generations, total / 20 * 1e3, worst * 1e3, estimated, worstAlone * 1e3, percentText(highest).c_str());
  }

  // --- every sire ranked for one dam ---
  const std::string dam = youngDams[random() % youngDams.size()];
  // Read with the registers and maps already in memory, so the rise to the later figure comes from
  // the ranking.
  const double before = bench::memoryNow().privateMb;
  MateRanking ranking;
  const double rankTime = bench::seconds([&] { ranking = rankMates(kennel.registers, maps, Register::Sires, dam, 10); });
  const double after = bench::memoryNow().privateMb;
  // Ranks again to measure processor time instead of elapsed time. If 100 ms elapsed go with 400
  // ms of processor time, about four cores were busy.
  const double rankProcessor =
      bench::processorSeconds([&] { ranking = rankMates(kennel.registers, maps, Register::Sires, dam, 10); });
  const double describeTime = bench::seconds([&] { describeMates(maps, ranking, 20); }, 1);
  size_t same = 0, checked = 0, inbred = 0;
  // Samples every 500th mate against a separate calculation: 100,000 mates would give 200 checks,
  // at positions 0, 500 and so on to 99,500.
  for (size_t i = 0; i < ranking.mates.size(); i += 500, ++checked) {
    const Result<double> one = kinshipCoi(maps, ranking.mates[i].name, dam, 10);
    // The tolerance allows for rounding when the same terms are added in another order. A
    // coefficient that fails counts as a disagreement.
    same += one.ok() && std::abs(*one - ranking.mates[i].coefficient) < 1e-12;
  }
  for (const RankedMate& mate : ranking.mates) inbred += mate.coefficient > 0;
  std::printf("%zu sires ranked for one dam over 10 generations: %.0f ms, %.0f ms of processor time on all cores (%zu of them related to her, lowest %s, "
              "highest %s); the first 20 described in %.0f ms; %zu of %zu checked one by one agree; "
              "private memory %.0f MB before, %.0f MB after\n",
              ranking.mates.size(), rankTime * 1e3, rankProcessor * 1e3, inbred, percentText(ranking.mates.front().coefficient).c_str(),
              percentText(ranking.mates.back().coefficient).c_str(), describeTime * 1e3, same, checked, before, after);

  // --- beside a pass that reads the sire register, and tobrin-db rank ---
  if (!std::filesystem::exists(folder + "/sires.DBF")) {
    std::filesystem::create_directories(folder);
    if (Status s = testing::writeKennel(folder, kennel); !s.ok()) std::printf("cannot write: %s\n", s.message().c_str());
  }
  // The table is constructed and opened inside the timed work, so the figure covers opening as
  // well as reading.
  const double readTime = bench::seconds([&] {
    Table sires(*findTable("sires"), folder);
    if (sires.open().ok()) (void)readRegisterRows(sires);
  });
  // memoryOfRun starts the program directly, without a shell, so the spaces in the dam's name need
  // no quoting.
  const std::vector<std::string> command{TOBRIN_DB_PROGRAM, "--database", folder, "rank", "--dam", dam, "--top", "20"};
  // The elapsed time and the memory come from separate runs. Both go through memoryOfRun, whose
  // polling sleeps a tenth of a millisecond between looks, so the time can run over by about that
  // much.
  const double commandTime = bench::seconds([&] { bench::memoryOfRun(command); });
  const bench::Memory memory = bench::memoryOfRun(command);
  // The file size is in millions of bytes, while the memory figures are kilobytes divided by 1024,
  // so the two kinds of MB differ slightly.
  std::printf("reading the sire register (%.0f MB) into memory: %.0f ms; tobrin-db rank --top 20 (reads both registers, "
              "ranks, describes): %.0f ms, peak memory %.0f MB (%.0f MB private)\n",
              std::filesystem::file_size(folder + "/sires.DBF") / 1e6, readTime * 1e3, commandTime * 1e3, memory.peakMb,
              memory.privateMb);
  return 0;
}

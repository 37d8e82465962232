#include "data/pedigree/coi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <random>
#include <unordered_map>

#include "data/pedigree/ancestor_loops.h"
#include "data/pedigree/kinship.h"

namespace tobrin {
namespace {

// Pairs of lines climbed when the paths are too many to count, and the seed of their tosses.
constexpr int kShareSamples = 100'000;
constexpr uint64_t kShareSampleSeed = 20'250'601;

struct Animal {
  std::string name;
  Register side = Register::Sires;
};

// The litter (animal 0, unnamed for a trial mating) and every ancestor within the limit.
struct AncestorGraph {
  std::vector<Animal> animals;
  ParentGraph parents;
};

Result<AncestorGraph> ancestorsOf(const ParentLookup& lookup, std::string_view subject, const Parents& first,
                                  int generations) {
  AncestorGraph graph;
  std::unordered_map<std::string, int> known;  // side letter + name -> animal
  std::deque<std::pair<int, int>> queue;       // (animal, generation): nearest place first
  const auto add = [&](const std::string& name, Register side, int generation) {
    if (name.empty()) return -1;
    const auto [at, fresh] = known.try_emplace((side == Register::Sires ? "S" : "D") + name,
                                               static_cast<int>(graph.animals.size()));
    if (fresh) {
      graph.animals.push_back({name, side});
      graph.parents.push_back({-1, -1});
      queue.emplace_back(at->second, generation);
    }
    return at->second;
  };
  graph.animals.push_back({std::string(subject), Register::Pups});
  graph.parents.push_back({-1, -1});
  if (generations >= 1) {
    const int sire = add(first.sire, Register::Sires, 1);
    const int dam = add(first.dam, Register::Dams, 1);
    graph.parents[0] = {sire, dam};
  }
  while (!queue.empty()) {
    const auto [animal, generation] = queue.front();
    queue.pop_front();
    if (generation >= generations) continue;
    const Animal& a = graph.animals[static_cast<size_t>(animal)];
    const std::optional<Parents> found = lookup.parents(a.side, a.name);
    if (!found) continue;
    const std::string sireName = found->sire, damName = found->dam;  // `a` may move
    const int sire = add(sireName, Register::Sires, generation + 1);
    const int dam = add(damName, Register::Dams, generation + 1);
    graph.parents[static_cast<size_t>(animal)] = {sire, dam};
  }
  if (!subject.empty())
    for (size_t i = 1; i < graph.animals.size(); ++i)
      if (graph.animals[i].name == subject)
        return Status::Error("\"" + std::string(subject) + "\" is recorded as its own ancestor");
  if (auto loops = findLoops(graph.parents); !loops.empty()) {
    std::string text;
    for (int animal : loops.front()) text += graph.animals[static_cast<size_t>(animal)].name + " -> ";
    text += graph.animals[static_cast<size_t>(loops.front().front())].name;
    return Status::Error("\"" + graph.animals[static_cast<size_t>(loops.front().front())].name +
                         "\" is recorded as its own ancestor: " + text);
  }
  return graph;
}

// Wright's path count, each common ancestor's share exact: every path from each parent up
// through the graph, and each pair of paths that meet only in the ancestor they end at.
// The paths and pairs are counted first (without listing them); a line bred close for many
// generations has too many, and shares() then says false at once.
class PathCount {
 public:
  PathCount(const AncestorGraph& graph, const LitterInbreeding& kinship)
      : graph_(graph), kinship_(kinship), mark_(graph.animals.size(), 0) {}

  bool shares(std::vector<std::pair<int, double>>* shares) {
    const auto& [sire, dam] = graph_.parents[0];
    if (!fewEnough(sire, dam)) return false;
    std::unordered_map<int, std::vector<std::vector<int>>> fromSire, fromDam;
    pathsFrom(sire, fromSire);
    pathsFrom(dam, fromDam);
    for (const auto& [ancestor, up] : fromSire) {
      const auto down = fromDam.find(ancestor);
      if (down == fromDam.end()) continue;
      const double fAncestor = kinship_.inbreeding(ancestor);
      double share = 0;
      for (const std::vector<int>& p : up) {
        ++stamp_;
        for (int a : p) mark_[static_cast<size_t>(a)] = stamp_;
        for (const std::vector<int>& q : down->second) {
          const bool meetOnlyThere = std::none_of(q.begin(), q.end() - 1, [&](int a) { return mark_[static_cast<size_t>(a)] == stamp_; });
          if (meetOnlyThere) share += std::ldexp(1.0 + fAncestor, -static_cast<int>(p.size() + q.size() - 1));
        }
      }
      if (share > 0) shares->emplace_back(ancestor, share);
    }
    return true;
  }

 private:
  static constexpr double kPathBudget = 200'000;
  static constexpr double kPairBudget = 500'000;

  // The paths from each parent to each animal, counted through the graph children first;
  // within budget when the paths and the pairs meeting anywhere are few enough.
  bool fewEnough(int sire, int dam) const {
    const std::vector<int> order = parentsFirst(graph_.parents);
    const auto count = [&](int from) {
      std::vector<double> paths(graph_.parents.size(), 0);
      if (from >= 0) paths[static_cast<size_t>(from)] = 1;
      for (auto at = order.rbegin(); at != order.rend(); ++at)
        for (const int parent : graph_.parents[static_cast<size_t>(*at)])
          if (parent >= 0) paths[static_cast<size_t>(parent)] += paths[static_cast<size_t>(*at)];
      return paths;
    };
    const std::vector<double> up = count(sire), down = count(dam);
    double paths = 0, pairs = 0;
    for (size_t i = 0; i < up.size(); ++i) {
      paths += up[i] + down[i];
      pairs += up[i] * down[i];
    }
    return paths <= kPathBudget && pairs <= kPairBudget;
  }

  // Every path from `start` up to each of its ancestors (and to itself), by the animal it ends at.
  void pathsFrom(int start, std::unordered_map<int, std::vector<std::vector<int>>>& out) const {
    if (start < 0) return;
    std::vector<int> path{start};
    std::vector<int> slot{0};
    out[start].push_back(path);
    while (!path.empty()) {
      const int at = path.back();
      int& next = slot.back();
      if (next == 2) {
        path.pop_back();
        slot.pop_back();
        continue;
      }
      const int parent = graph_.parents[static_cast<size_t>(at)][static_cast<size_t>(next++)];
      if (parent < 0) continue;
      path.push_back(parent);
      slot.push_back(0);
      out[parent].push_back(path);
    }
  }

  const AncestorGraph& graph_;
  const LitterInbreeding& kinship_;
  std::vector<unsigned> mark_;
  unsigned stamp_ = 0;
};

// Wright's sum estimated by sampling it. A line of descent climbed from a parent, a coin
// tossed at each animal for its sire or its dam, follows a given path of n steps with
// chance (1/2)^n; so for two lines climbed from the sire and the dam, each place where
// they meet with nothing else in common before it adds (1 + F_A) / 2 for that ancestor A,
// and the average over many pairs of lines is A's share. The tosses are seeded alike every
// time, so the same registers give the same figures.
std::vector<std::pair<int, double>> sampledShares(const AncestorGraph& graph, const LitterInbreeding& kinship) {
  const size_t count = graph.animals.size();
  std::vector<double> sums(count, 0);
  std::vector<int> placeInDamLine(count, -1), sireLine, damLine;
  std::mt19937_64 random(kShareSampleSeed);
  uint64_t coins = 0;
  int coinsLeft = 0;
  const auto climb = [&](int from, std::vector<int>& line) {
    line.clear();
    for (int at = from; at >= 0;) {
      line.push_back(at);
      if (coinsLeft == 0) {
        coins = random();
        coinsLeft = 64;
      }
      at = graph.parents[static_cast<size_t>(at)][coins & 1];
      coins >>= 1;
      --coinsLeft;
    }
  };
  const auto& [sire, dam] = graph.parents[0];
  for (int sample = 0; sample < kShareSamples; ++sample) {
    climb(sire, sireLine);
    climb(dam, damLine);
    for (size_t i = 0; i < damLine.size(); ++i) placeInDamLine[static_cast<size_t>(damLine[i])] = static_cast<int>(i);
    // Meeting in A at (i, j) counts when no animal before A on the sire's line is among
    // the first j of the dam's line: the earliest dam-line place seen so far must lie beyond j.
    int earliest = std::numeric_limits<int>::max();
    for (const int animal : sireLine) {
      const int j = placeInDamLine[static_cast<size_t>(animal)];
      if (j < 0) continue;
      if (j < earliest) sums[static_cast<size_t>(animal)] += (1 + kinship.inbreeding(animal)) / 2;
      earliest = std::min(earliest, j);
    }
    for (const int animal : damLine) placeInDamLine[static_cast<size_t>(animal)] = -1;
  }
  std::vector<std::pair<int, double>> shares;
  for (size_t animal = 0; animal < count; ++animal)
    if (sums[animal] > 0) shares.emplace_back(static_cast<int>(animal), sums[animal] / kShareSamples);
  return shares;
}

Result<Inbreeding> coiOf(const ParentLookup& lookup, std::string_view subject, const Parents& parents, int generations) {
  auto graph = ancestorsOf(lookup, subject, parents, generations);
  if (!graph.ok()) return graph.status();
  const auto& [sire, dam] = graph->parents[0];
  const LitterInbreeding kinship(graph->parents, sire, dam);
  Inbreeding result;
  result.generations = generations;
  result.coefficient = kinship.coefficient();
  if (result.coefficient == 0) return result;
  std::vector<std::pair<int, double>> shares;
  if (!PathCount(*graph, kinship).shares(&shares)) {
    shares = sampledShares(*graph, kinship);
    result.sharesEstimated = true;
    // The estimates are scaled to add up to the coefficient, which is exact.
    double total = 0;
    for (const auto& [animal, share] : shares) total += share;
    for (auto& [animal, share] : shares) share *= result.coefficient / total;
  }
  for (const auto& [animal, share] : shares) result.common.push_back({graph->animals[static_cast<size_t>(animal)].name, share});
  std::sort(result.common.begin(), result.common.end(), [](const CommonAncestor& a, const CommonAncestor& b) {
    return a.share != b.share ? a.share > b.share : a.name < b.name;
  });
  return result;
}

}  // namespace

Result<Inbreeding> subjectCoi(const ParentLookup& lookup, std::string_view subject, int generations) {
  const std::optional<Parents> parents = lookup.subjectParents(subject);
  return coiOf(lookup, subject, parents.value_or(Parents{}), generations);
}

Result<Inbreeding> trialMatingCoi(const ParentLookup& lookup, std::string_view sire, std::string_view dam, int generations) {
  return coiOf(lookup, {}, Parents{std::string(sire), std::string(dam)}, generations);
}

Result<double> kinshipCoi(const ParentLookup& lookup, std::string_view sire, std::string_view dam, int generations) {
  auto graph = ancestorsOf(lookup, {}, Parents{std::string(sire), std::string(dam)}, generations);
  if (!graph.ok()) return graph.status();
  const auto& [s, d] = graph->parents[0];
  return LitterInbreeding(graph->parents, s, d).coefficient();
}

std::string percentText(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", fraction * 100);
  return text;
}

std::string shareText(const Inbreeding& inbreeding, const CommonAncestor& ancestor) {
  return (inbreeding.sharesEstimated ? "about " : "") + percentText(ancestor.share);
}

std::string coiLine(const Inbreeding& inbreeding) {
  return "COI over " + std::to_string(inbreeding.generations) + " generations: " + percentText(inbreeding.coefficient);
}

}  // namespace tobrin

#include "data/pedigree/coi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "data/pedigree/ancestor_loops.h"

namespace tobrin {
namespace {

// More paths than this (a pedigree woven back on itself many times over) are not listed
// one by one; the coefficient is still given by the kinship.
constexpr size_t kPathBudget = 2'000'000;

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

// Kinship by recursion: phi(a, a) = (1 + F_a) / 2; otherwise, with a the younger of the two
// (never an ancestor of b), phi(a, b) = (phi(sire(a), b) + phi(dam(a), b)) / 2.
class Kinship {
 public:
  explicit Kinship(const AncestorGraph& graph) : graph_(graph), rank_(graph.animals.size()) {
    const std::vector<int> order = parentsFirst(graph.parents);
    for (size_t i = 0; i < order.size(); ++i) rank_[static_cast<size_t>(order[i])] = static_cast<int>(i);
  }

  double of(int a, int b) {
    if (a < 0 || b < 0) return 0;
    if (rank_[static_cast<size_t>(a)] < rank_[static_cast<size_t>(b)]) std::swap(a, b);
    const uint64_t key = static_cast<uint64_t>(a) << 32 | static_cast<uint32_t>(b);
    if (auto found = memo_.find(key); found != memo_.end()) return found->second;
    const auto& [sire, dam] = graph_.parents[static_cast<size_t>(a)];
    const double value = a == b ? (1 + of(sire, dam)) / 2 : (of(sire, b) + of(dam, b)) / 2;
    memo_.emplace(key, value);
    return value;
  }

 private:
  const AncestorGraph& graph_;
  std::vector<int> rank_;
  std::unordered_map<uint64_t, double> memo_;
};

// Wright's path count. Paths run from a parent up through the parents of the graph; each
// path is the list of its animals, the parent it starts from first.
class PathCount {
 public:
  explicit PathCount(const AncestorGraph& graph)
      : graph_(graph), inbreeding_(graph.animals.size(), -1), mark_(graph.animals.size(), 0) {}

  // F of the animal and each common ancestor's share of it; false when over the budget.
  bool of(int animal, double* coefficient, std::vector<std::pair<int, double>>* shares) {
    const auto& [sire, dam] = graph_.parents[static_cast<size_t>(animal)];
    *coefficient = 0;
    if (sire < 0 || dam < 0) return true;
    std::unordered_map<int, std::vector<std::vector<int>>> fromSire, fromDam;
    if (!pathsFrom(sire, fromSire) || !pathsFrom(dam, fromDam)) return false;
    for (const auto& [ancestor, up] : fromSire) {
      const auto down = fromDam.find(ancestor);
      if (down == fromDam.end()) continue;
      double fAncestor = 0;
      if (!inbreedingOf(ancestor, &fAncestor)) return false;
      double share = 0;
      for (const std::vector<int>& p : up) {
        ++stamp_;
        for (int a : p) mark_[static_cast<size_t>(a)] = stamp_;
        for (const std::vector<int>& q : down->second) {
          const bool meetOnlyThere = std::none_of(q.begin(), q.end() - 1, [&](int a) { return mark_[static_cast<size_t>(a)] == stamp_; });
          if (meetOnlyThere) share += std::ldexp(1.0 + fAncestor, -static_cast<int>(p.size() + q.size() - 1));
        }
      }
      if (share > 0) {
        *coefficient += share;
        if (shares) shares->emplace_back(ancestor, share);
      }
    }
    return true;
  }

 private:
  bool inbreedingOf(int animal, double* f) {
    double& memo = inbreeding_[static_cast<size_t>(animal)];
    if (memo < 0 && !of(animal, &memo, nullptr)) {
      memo = -1;
      return false;
    }
    *f = memo;
    return true;
  }

  // Every path from `start` up to each of its ancestors (and to itself), by the animal it ends at.
  bool pathsFrom(int start, std::unordered_map<int, std::vector<std::vector<int>>>& out) {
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
      if (++paths_ > kPathBudget) return false;
      path.push_back(parent);
      slot.push_back(0);
      out[parent].push_back(path);
    }
    return true;
  }

  const AncestorGraph& graph_;
  std::vector<double> inbreeding_;  // -1: not known yet
  std::vector<unsigned> mark_;
  unsigned stamp_ = 0;
  size_t paths_ = 0;
};

Result<Inbreeding> coiOf(const ParentLookup& lookup, std::string_view subject, const Parents& parents, int generations) {
  auto graph = ancestorsOf(lookup, subject, parents, generations);
  if (!graph.ok()) return graph.status();
  Inbreeding result;
  result.generations = generations;
  std::vector<std::pair<int, double>> shares;
  PathCount paths(*graph);
  if (!paths.of(0, &result.coefficient, &shares))
    return Status::Error("the pedigree of \"" + std::string(subject.empty() ? parents.sire + " x " + parents.dam : subject) +
                         "\" crosses itself too often to list its common ancestors");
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
  Kinship kinship(*graph);
  const auto& [s, d] = graph->parents[0];
  return kinship.of(s, d);
}

std::string percentText(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", fraction * 100);
  return text;
}

std::string coiLine(const Inbreeding& inbreeding) {
  return "COI over " + std::to_string(inbreeding.generations) + " generations: " + percentText(inbreeding.coefficient);
}

}  // namespace tobrin

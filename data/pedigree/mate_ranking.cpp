#include "data/pedigree/mate_ranking.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <unordered_set>

#include "data/pedigree/ancestor_loops.h"
#include "data/pedigree/kinship.h"
#include "data/pedigree/register_graph.h"

namespace tobrin {
namespace {

// The litter of the chosen animal f and a mate m has in its pedigree every animal whose
// nearest place is at most G generations back, so every animal within G - 1 steps of f or
// of m; and an animal's parents count when it is within G - 2 steps of either. With
// T_xj the sum of (1/2)^n over the paths of n steps from x up to j, and
// m_j = 1/2 - (F_sire + F_dam)/4 (3/4 - F_parent/4 with one parent known, 1 with none),
// the litter's coefficient is phi(m, f) = 1/2 * sum over j of T_mj * T_fj * m_j.
// Everything on f's side is worked out once (ChosenSide): W(x) = sum over j of
// T_xj * T_fj * m_j for each animal x of f's pedigree. A mate then needs only the climb from
// him to the first animals of f's pedigree, where W is known: W(x) = (W(sire) + W(dam)) / 2
// below them (MateClimber). The litter's pedigree is the union of f's and the mate's: an
// animal keeps its parents when either of them is G - 2 steps or fewer from it. So W holds
// while the mate's side uncuts no animal of f's pedigree (one G - 1 steps from f but nearer
// to the mate); such a pair is worked out whole, on f's pedigree with the mate's climb added
// to it, where only the animals with an uncut one among their ancestors can have an F other
// than the one f's pedigree gives them.

// Each animal's children: those of animal i are children[first[i]] to children[first[i + 1] - 1].
struct ChildLists {
  ChildLists() = default;
  explicit ChildLists(const ParentGraph& parents) : first(parents.size() + 1, 0) {
    for (const auto& pair : parents)
      for (const int p : pair)
        if (p >= 0) ++first[static_cast<size_t>(p) + 1];
    for (size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    children.resize(static_cast<size_t>(first.back()));
    std::vector<int> next(first.begin(), first.end() - 1);
    for (size_t child = 0; child < parents.size(); ++child)
      for (const int p : parents[child])
        if (p >= 0) children[static_cast<size_t>(next[static_cast<size_t>(p)]++)] = static_cast<int>(child);
  }

  std::vector<int> first, children;
};

class ChosenSide {
 public:
  static constexpr int kFar = std::numeric_limits<int>::max() / 2;

  struct Animal {
    int distance = -1;        // steps from f; -1 outside f's pedigree
    int place = -1;           // index in pedigree()
    // Fewest steps up from here to an animal of f's pedigree or one in a loop.
    int reach = kFar;
  };

  ChosenSide(const ParentGraph& parents, const std::vector<char>& tangled, int chosen, int last)
      : animals_(parents.size()) {
    if (chosen < 0) return;
    findPedigree(parents, tangled, chosen, last);
    if (usable_) findReach(parents, tangled);
  }

  // False when f's side cannot be worked out this way (a loop near it).
  bool usable() const { return usable_; }
  bool empty() const { return pedigree_.empty(); }
  const Animal& operator[](size_t animal) const { return animals_[animal]; }

  // f's pedigree on its own numbering (f is 0), parents cut G - 1 steps from f; F of each
  // of its animals there, and T_fj; and each one's children in it, from firstChild(i) to
  // firstChild(i + 1).
  const ParentGraph& pedigree() const { return pedigreeGraph_; }
  const std::vector<double>& inbreeding() const { return inbreeding_; }
  double paths(size_t place) const { return paths_[place]; }
  // W of the animal at `place` of f's pedigree.
  double w(size_t place) const { return w_[place]; }
  int firstChild(size_t place) const { return children_.first[place]; }
  int child(size_t at) const { return children_.children[at]; }

 private:
  void findPedigree(const ParentGraph& parents, const std::vector<char>& tangled, int chosen, int last) {
    // f's pedigree, nearest first, and its own numbering of it (each animal's place).
    animals_[static_cast<size_t>(chosen)].distance = 0;
    pedigree_.push_back(chosen);
    for (size_t i = 0; i < pedigree_.size(); ++i) {
      const size_t x = static_cast<size_t>(pedigree_[i]);
      animals_[x].place = static_cast<int>(i);
      if (tangled[x]) usable_ = false;
      if (animals_[x].distance >= last) continue;
      for (const int p : parents[x])
        if (p >= 0 && animals_[static_cast<size_t>(p)].distance < 0) {
          animals_[static_cast<size_t>(p)].distance = animals_[x].distance + 1;
          pedigree_.push_back(p);
        }
    }
    if (!usable_) return;
    ParentGraph pedigree(pedigree_.size(), {-1, -1});
    for (size_t i = 0; i < pedigree_.size(); ++i) {
      const size_t x = static_cast<size_t>(pedigree_[i]);
      if (animals_[x].distance < last)
        for (size_t k = 0; k < 2; ++k)
          if (parents[x][k] >= 0) pedigree[i][k] = animals_[static_cast<size_t>(parents[x][k])].place;
    }
    Kinship kinship(pedigree);
    const std::vector<int> order = parentsFirst(pedigree);
    w_.assign(pedigree.size(), 0);
    paths_.assign(pedigree.size(), 0);
    inbreeding_.resize(pedigree.size());
    for (size_t i = 0; i < pedigree.size(); ++i) inbreeding_[i] = kinship.inbreeding(static_cast<int>(i));
    paths_[0] = 1;
    for (auto i = order.rbegin(); i != order.rend(); ++i)
      for (const int p : pedigree[static_cast<size_t>(*i)])
        if (p >= 0) paths_[static_cast<size_t>(p)] += paths_[static_cast<size_t>(*i)] / 2;
    for (const int i : order) {
      const auto& [sire, dam] = pedigree[static_cast<size_t>(i)];
      const double sampling = mendelianSampling(sire, dam, sire >= 0 ? inbreeding_[static_cast<size_t>(sire)] : 0,
                                                dam >= 0 ? inbreeding_[static_cast<size_t>(dam)] : 0);
      double above = 0;
      for (const int p : {sire, dam})
        if (p >= 0) above += w_[static_cast<size_t>(p)] / 2;
      w_[static_cast<size_t>(i)] = paths_[static_cast<size_t>(i)] * sampling + above;
    }
    children_ = ChildLists(pedigree);
    pedigreeGraph_ = std::move(pedigree);
  }

  // Breadth first down from f's pedigree and the animals in loops, child by child.
  void findReach(const ParentGraph& parents, const std::vector<char>& tangled) {
    const ChildLists lists(parents);
    std::vector<int> queue;
    for (size_t x = 0; x < parents.size(); ++x)
      if (animals_[x].distance >= 0 || tangled[x]) {
        animals_[x].reach = 0;
        queue.push_back(static_cast<int>(x));
      }
    for (size_t i = 0; i < queue.size(); ++i) {
      const size_t x = static_cast<size_t>(queue[i]);
      for (int c = lists.first[x]; c < lists.first[x + 1]; ++c)
        if (Animal& child = animals_[static_cast<size_t>(lists.children[static_cast<size_t>(c)])]; child.reach == kFar) {
          child.reach = animals_[x].reach + 1;
          queue.push_back(lists.children[static_cast<size_t>(c)]);
        }
    }
  }

  std::vector<Animal> animals_;
  std::vector<int> pedigree_;  // the animals of f's pedigree, nearest first
  ParentGraph pedigreeGraph_;
  std::vector<double> inbreeding_, paths_, w_;
  ChildLists children_;
  bool usable_ = true;
};

// The registers' graph as the climbs read it: renumbered in the order breadth-first passes
// from the mates, one mate after another, first reach the animals, so that a mate's
// ancestors (and his neighbours' in the register, who share many) lie close together in
// memory; and all a climb's step reads of an animal in one record. Any order gives the same
// coefficients: the climbs depend on the parents, not on the numbers.
class ClimbGraph {
 public:
  // fromChosen of an animal in a loop. Such an animal is never one of f's pedigree while the
  // climbs run (ChosenSide is not usable then), so one field tells both.
  static constexpr int kTangled = -2;

  struct Animal {
    std::array<int, 2> parents;
    int place;       // in f's pedigree, -1 outside it
    int fromChosen;  // steps from f; -1 outside f's pedigree; kTangled in a loop
  };

  ClimbGraph(const ParentGraph& parents, const std::vector<char>& tangled, const ChosenSide& side,
             const std::vector<int>& mates, int last)
      : index_(parents.size(), -1) {
    const size_t count = parents.size();
    std::vector<int> order;
    order.reserve(count);
    const auto number = [&](int animal) {
      if (index_[static_cast<size_t>(animal)] < 0) {
        index_[static_cast<size_t>(animal)] = static_cast<int>(order.size());
        order.push_back(animal);
      }
    };
    // The steps still to climb above each animal when a pass last went up from it: a later
    // pass goes on from it only where it comes with more, so each animal is passed a few
    // times at most.
    std::vector<int> budget(count, -1);
    std::vector<int> queue;
    for (const int mate : mates) {
      if (mate < 0 || side[static_cast<size_t>(mate)].reach > last || budget[static_cast<size_t>(mate)] >= last) continue;
      number(mate);
      budget[static_cast<size_t>(mate)] = last;
      queue.assign(1, mate);
      for (size_t i = 0; i < queue.size(); ++i) {
        const int left = budget[static_cast<size_t>(queue[i])] - 1;
        if (left < 0) continue;
        for (const int p : parents[static_cast<size_t>(queue[i])])
          if (p >= 0 && budget[static_cast<size_t>(p)] < left) {
            number(p);
            budget[static_cast<size_t>(p)] = left;
            queue.push_back(p);
          }
      }
    }
    for (size_t x = 0; x < count; ++x) number(static_cast<int>(x));
    animals_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const size_t x = static_cast<size_t>(order[i]);
      Animal& animal = animals_[i];
      for (size_t k = 0; k < 2; ++k)
        animal.parents[k] = parents[x][k] >= 0 ? index_[static_cast<size_t>(parents[x][k])] : -1;
      animal.place = side[x].place;
      animal.fromChosen = tangled[x] ? kTangled : side[x].distance;
    }
  }

  size_t size() const { return animals_.size(); }
  const Animal& operator[](size_t animal) const { return animals_[animal]; }
  // The number here of an animal of the registers' graph.
  int index(int animal) const { return index_[static_cast<size_t>(animal)]; }

 private:
  std::vector<Animal> animals_;
  std::vector<int> index_;
};

// The climbs from the mates, one climber per thread, each with its own marks.
class MateClimber {
 public:
  MateClimber(const ClimbGraph& graph, const ChosenSide& side, int last)
      : graph_(graph), side_(side), last_(last), state_(graph.size()), pedigree_(side.pedigree()),
        known_(side.inbreeding()) {}

  // The pair's coefficient, or false when the pedigree has a loop near it.
  bool coefficient(int mate, double* value) {
    *value = 0;
    // A mate whose climb could meet neither f's pedigree nor a loop within the litter's
    // generations: his litter with f is not inbred through them, and nothing needs climbing.
    if (mate < 0 || side_.empty() || side_[static_cast<size_t>(mate)].reach > last_) return true;
    forgetLastPair();
    ++stamp_;
    bool meets = false;
    climb_.clear();
    const int start = graph_.index(mate);
    reach(start, 0);
    // Breadth first, so each animal at its nearest place from the mate.
    for (size_t i = 0; i < climb_.size(); ++i) {
      const size_t x = static_cast<size_t>(climb_[i]);
      const ClimbGraph::Animal& animal = graph_[x];
      if (animal.fromChosen == ClimbGraph::kTangled) return false;
      const State& state = state_[x];
      const int fromChosen = animal.fromChosen;
      meets = meets || fromChosen >= 0;
      // Where f is as near, her pedigree holds the animal as the litter's does, and it holds
      // whatever the climb would find above.
      if (fromChosen >= 0 && fromChosen <= state.distance) continue;
      if (state.distance >= last_) continue;
      for (size_t k = 0; k < 2; ++k)
        if (const int p = animal.parents[k]; p >= 0) {
          if (state_[static_cast<size_t>(p)].reached != stamp_) reach(p, state.distance + 1);
          pedigree_[static_cast<size_t>(state.place)][k] = state_[static_cast<size_t>(p)].place;
        }
      if (fromChosen == last_) uncut_.push_back(state.place);
    }
    // With nothing uncut, W of f's pedigree holds for the litter's.
    if (uncut_.empty()) {
      if (meets) *value = w(state_[static_cast<size_t>(start)].place) / 2;
      return true;
    }
    *value = whole(start);
    return true;
  }

 private:
  // The litter's coefficient on pedigree_, f's pedigree with the climb's side added to it
  // and what the climb uncut.
  double whole(int mate) {
    // Below an animal that has its parents now, F may differ from f's pedigree's.
    for (size_t i = 0; i < uncut_.size(); ++i) {
      const size_t place = static_cast<size_t>(uncut_[i]);
      if (known_[place] < 0) continue;
      known_[place] = -1;
      unknown_.push_back(uncut_[i]);
      for (int c = side_.firstChild(place); c < side_.firstChild(place + 1); ++c) uncut_.push_back(side_.child(static_cast<size_t>(c)));
    }
    // f's paths into the mate's line: only through children outside it, each on paths of f's
    // pedigree alone, for no animal outside his line is above one the mate uncut.
    const auto entering = [&](int animal) {
      const size_t place = static_cast<size_t>(animal);
      if (place >= side_.pedigree().size()) return 0.0;
      double sum = place == 0 ? 1 : 0;
      for (int c = side_.firstChild(place); c < side_.firstChild(place + 1); ++c)
        if (const int child = side_.child(static_cast<size_t>(c)); !litter_.inSireLine(child)) sum += side_.paths(static_cast<size_t>(child)) / 2;
      return sum;
    };
    return litter_.coefficient(pedigree_, state_[static_cast<size_t>(mate)].place, entering, &known_);
  }

  // pedigree_ and known_ back to f's pedigree alone.
  void forgetLastPair() {
    const size_t own = side_.pedigree().size();
    for (const int place : uncut_)
      if (static_cast<size_t>(place) < own) pedigree_[static_cast<size_t>(place)] = side_.pedigree()[static_cast<size_t>(place)];
    for (const int place : unknown_) known_[static_cast<size_t>(place)] = side_.inbreeding()[static_cast<size_t>(place)];
    uncut_.clear();
    unknown_.clear();
    pedigree_.resize(own);
    known_.resize(own);
  }

  // The climb reaches an animal: its place is f's pedigree's, or a new one.
  void reach(int animal, int distance) {
    State& state = state_[static_cast<size_t>(animal)];
    state.reached = stamp_;
    state.distance = distance;
    state.place = graph_[static_cast<size_t>(animal)].place;
    if (state.place < 0) {
      state.place = static_cast<int>(pedigree_.size());
      pedigree_.push_back({-1, -1});
      known_.push_back(-1);
    }
    climb_.push_back(animal);
  }

  // W of the animal at `from` of pedigree_, depth first with a stack of its own. The last
  // climb's pedigree_ holds the parents of each animal it added that is nearer the mate than
  // G - 1 steps, and none of the others, whose W is 0; f's pedigree has W for its own.
  double w(int from) {
    const size_t own = side_.pedigree().size();
    const auto known = [&](int place) {
      return static_cast<size_t>(place) < own ? side_.w(static_cast<size_t>(place)) : added_[static_cast<size_t>(place) - own];
    };
    added_.assign(pedigree_.size() - own, std::numeric_limits<double>::quiet_NaN());
    stack_.assign(1, from);
    while (!stack_.empty()) {
      const int place = stack_.back();
      if (!std::isnan(known(place))) {
        stack_.pop_back();
        continue;
      }
      bool missing = false;
      for (const int p : pedigree_[static_cast<size_t>(place)])
        if (p >= 0 && std::isnan(known(p))) {
          stack_.push_back(p);
          missing = true;
        }
      if (missing) continue;
      double value = 0;
      for (const int p : pedigree_[static_cast<size_t>(place)])
        if (p >= 0) value += known(p) / 2;
      added_[static_cast<size_t>(place) - own] = value;
      stack_.pop_back();
    }
    return known(from);
  }

  // What one climb knows of an animal, valid where `reached` holds the climb's stamp: kept
  // together and small, so a step of the climb touches one place in memory.
  struct State {
    unsigned reached = 0;
    int distance = 0;
    int place = -1;  // in the pedigree whole() gathers
  };

  const ClimbGraph& graph_;
  const ChosenSide& side_;
  const int last_;  // G - 1: the furthest an animal of the litter's pedigree is from a parent
  std::vector<State> state_;
  unsigned stamp_ = 0;
  std::vector<int> climb_, stack_;
  // f's pedigree with the last climb added to it; the F of its animals where f's pedigree
  // gives it (negative where not); the animals of f's pedigree the climb uncut (and, after
  // whole(), those below them), and those whose F was taken out; the sums over it.
  ParentGraph pedigree_;
  std::vector<double> known_;
  std::vector<int> uncut_, unknown_;
  std::vector<double> added_;  // W of the animals the climb added to pedigree_, NaN until found
  LitterWork litter_;
};

// The cores this process may run on: fewer than the machine's when it is bound to some
// (taskset, a container's share), where more threads than cores only take turns.
size_t coresAllowed() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

// Runs work(begin, end) over [0, count) in slices on the process's cores (at most four);
// small counts in one slice, where threads would cost more than they save.
void inSlices(size_t count, const std::function<void(size_t, size_t)>& work) {
  constexpr size_t kSmallest = 64;
  const size_t cores = std::clamp<size_t>(coresAllowed(), 1, 4);
  const size_t slices = std::min(cores, std::max<size_t>(1, count / kSmallest));
  std::vector<std::thread> threads;
  for (size_t s = 1; s < slices; ++s) threads.emplace_back(work, count * s / slices, count * (s + 1) / slices);
  work(0, count / slices);
  for (std::thread& t : threads) t.join();
}

// Each mate's place among the mates' names in order (the names are distinct).
std::vector<unsigned> nameRanks(const std::vector<RankedMate>& mates) {
  std::vector<unsigned> order(mates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<unsigned>(i);
  std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return mates[a].name < mates[b].name; });
  std::vector<unsigned> ranks(mates.size());
  for (size_t i = 0; i < order.size(); ++i) ranks[order[i]] = static_cast<unsigned>(i);
  return ranks;
}

std::pair<std::string_view, std::string_view> pairOf(const MateRanking& ranking, const std::string& mate) {
  return ranking.side == Register::Sires ? std::pair<std::string_view, std::string_view>{mate, ranking.chosen}
                                         : std::pair<std::string_view, std::string_view>{ranking.chosen, mate};
}

}  // namespace

MateRanking rankMates(const PedigreeRegisters& registers, const ParentLookup& lookup, Register side,
                      std::string_view chosen, int generations) {
  MateRanking ranking;
  ranking.chosen = chosen;
  ranking.side = side;
  ranking.generations = generations;
  RegisterGraph graph(registers, lookup);
  const int chosenAnimal = graph.add(side == Register::Sires ? Register::Dams : Register::Sires, ranking.chosen);
  std::vector<int> animals;
  std::unordered_set<std::string_view> seen;
  for (const RegisterRow& row : registers.rows(side)) {
    const std::string& name = row.key(lookup.mode());
    if (name.empty() || !seen.insert(name).second) continue;
    ranking.mates.emplace_back().name = name;
    animals.push_back(graph.add(side, name));
  }
  // The names' order does not wait on the graph: it is found beside resolve(), which has
  // the other cores to spare, and the final sort then compares numbers.
  std::vector<unsigned> ranks;
  std::jthread namesInOrder([&] { ranks = nameRanks(ranking.mates); });
  graph.resolve();
  const std::vector<char> tangled = graph.tangled();
  const ChosenSide chosenSide(graph.parents, tangled, chosenAnimal, generations - 1);
  // Each mate's climb is his own: the mates are shared out among the cores. The pairs the
  // climbs cannot work out go to the coefficient's own path afterwards, on this thread.
  std::vector<char> climbed(animals.size(), 0);
  if (chosenSide.usable()) {
    const ClimbGraph climbGraph(graph.parents, tangled, chosenSide, animals, generations - 1);
    inSlices(animals.size(), [&](size_t begin, size_t end) {
      MateClimber climber(climbGraph, chosenSide, generations - 1);
      for (size_t i = begin; i < end; ++i) climbed[i] = climber.coefficient(animals[i], &ranking.mates[i].coefficient);
    });
  }
  for (size_t i = 0; i < animals.size(); ++i) {
    RankedMate& mate = ranking.mates[i];
    if (climbed[i]) continue;
    const auto [sire, dam] = pairOf(ranking, mate.name);
    const Result<double> whole = kinshipCoi(lookup, sire, dam, generations);
    if (whole.ok()) mate.coefficient = *whole;
    else mate.problem = whole.message();
  }
  namesInOrder.join();
  // Sorted as keys side by side, then the mates moved into that order.
  struct SortKey {
    bool problem;
    double coefficient;
    unsigned name, mate;
  };
  std::vector<SortKey> keys(ranking.mates.size());
  for (size_t i = 0; i < keys.size(); ++i)
    keys[i] = {!ranking.mates[i].problem.empty(), ranking.mates[i].coefficient, ranks[i], static_cast<unsigned>(i)};
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.problem != b.problem) return b.problem;
    return a.coefficient != b.coefficient ? a.coefficient < b.coefficient : a.name < b.name;
  });
  std::vector<RankedMate> sorted;
  sorted.reserve(keys.size());
  for (const SortKey& key : keys) sorted.push_back(std::move(ranking.mates[key.mate]));
  ranking.mates = std::move(sorted);
  return ranking;
}

void describeMates(const ParentLookup& lookup, MateRanking& ranking, size_t count) {
  describeMates(lookup, ranking, 0, count);
}

void describeMates(const ParentLookup& lookup, MateRanking& ranking, size_t first, size_t count) {
  for (size_t i = first; i < std::min(first + count, ranking.mates.size()); ++i) {
    RankedMate& mate = ranking.mates[i];
    if (mate.described || !mate.problem.empty()) continue;
    const auto [sire, dam] = pairOf(ranking, mate.name);
    Result<Inbreeding> litter = trialMatingCoi(lookup, sire, dam, ranking.generations);
    if (litter.ok()) mate.litter = std::move(*litter);
    else mate.problem = litter.message();
    mate.described = true;
  }
}

}  // namespace tobrin

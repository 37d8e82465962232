#include "data/pedigree/mate_ranking.h"

#include <algorithm>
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
// Everything on f's side is worked out once: W(x) = sum over j of T_xj * T_fj * m_j for
// each animal x of f's pedigree. A mate then needs only the climb from him to the first
// animals of f's pedigree, where W is known: W(x) = (W(sire) + W(dam)) / 2 below them.
// That holds while the mate's side brings out no parents f's side leaves unknown (an
// animal G - 1 steps from f but nearer to the mate); such a pair is worked out whole, on
// its own pedigree gathered from the graph.
class FastRanking {
 public:
  FastRanking(const RegisterGraph& graph, int chosen, int generations)
      : parents_(graph.parents), tangled_(graph.tangled()), chosen_(chosen), last_(generations - 1), size_(graph.parents.size()),
        chosenDistance_(size_, -1), chosenW_(size_, 0), mateDistance_(size_, 0), mateW_(size_, 0),
        reached_(size_, 0), computed_(size_, 0), place_(size_, -1) {
    if (chosen >= 0) prepareChosen(chosen);
  }

  // False when the chosen side cannot be worked out this way (a loop near it).
  bool usable() const { return usable_; }

  // The pair's coefficient, or false when the pedigree has a loop near it.
  bool coefficient(int mate, double* value) {
    *value = 0;
    if (mate < 0 || chosenPedigree_.empty()) return true;
    ++stamp_;
    bool meets = false;
    climb_.assign(1, mate);
    reached_[static_cast<size_t>(mate)] = stamp_;
    mateDistance_[static_cast<size_t>(mate)] = 0;
    for (size_t i = 0; i < climb_.size(); ++i) {
      const size_t x = static_cast<size_t>(climb_[i]);
      if (tangled_[x]) return false;
      if (chosenDistance_[x] >= 0) {
        meets = true;
        if (chosenDistance_[x] == last_ && mateDistance_[x] < last_) return whole(mate, value);
      }
      if (mateDistance_[x] >= last_) continue;
      for (const int p : parents_[x])
        if (p >= 0 && reached_[static_cast<size_t>(p)] != stamp_) {
          reached_[static_cast<size_t>(p)] = stamp_;
          mateDistance_[static_cast<size_t>(p)] = mateDistance_[x] + 1;
          climb_.push_back(p);
        }
    }
    if (meets) *value = w(mate) / 2;
    return true;
  }

 private:
  void prepareChosen(int chosen) {
    // f's pedigree, nearest first, and its own numbering of it.
    std::vector<int> local(size_, -1);
    chosenDistance_[static_cast<size_t>(chosen)] = 0;
    chosenPedigree_.push_back(chosen);
    for (size_t i = 0; i < chosenPedigree_.size(); ++i) {
      const size_t x = static_cast<size_t>(chosenPedigree_[i]);
      local[x] = static_cast<int>(i);
      if (tangled_[x]) usable_ = false;
      if (chosenDistance_[x] >= last_) continue;
      for (const int p : parents_[x])
        if (p >= 0 && chosenDistance_[static_cast<size_t>(p)] < 0) {
          chosenDistance_[static_cast<size_t>(p)] = chosenDistance_[x] + 1;
          chosenPedigree_.push_back(p);
        }
    }
    if (!usable_) return;
    ParentGraph pedigree(chosenPedigree_.size(), {-1, -1});
    for (size_t i = 0; i < chosenPedigree_.size(); ++i) {
      const size_t x = static_cast<size_t>(chosenPedigree_[i]);
      if (chosenDistance_[x] < last_)
        for (size_t k = 0; k < 2; ++k)
          if (parents_[x][k] >= 0) pedigree[i][k] = local[static_cast<size_t>(parents_[x][k])];
    }
    Kinship kinship(pedigree);
    const std::vector<int> order = parentsFirst(pedigree);
    std::vector<double> paths(pedigree.size(), 0), w(pedigree.size(), 0);
    paths[0] = 1;
    for (auto i = order.rbegin(); i != order.rend(); ++i)
      for (const int p : pedigree[static_cast<size_t>(*i)])
        if (p >= 0) paths[static_cast<size_t>(p)] += paths[static_cast<size_t>(*i)] / 2;
    for (const int i : order) {
      const auto& [sire, dam] = pedigree[static_cast<size_t>(i)];
      const double sampling = mendelianSampling(sire, dam, sire >= 0 ? kinship.inbreeding(sire) : 0, dam >= 0 ? kinship.inbreeding(dam) : 0);
      double above = 0;
      for (const int p : {sire, dam})
        if (p >= 0) above += w[static_cast<size_t>(p)] / 2;
      w[static_cast<size_t>(i)] = paths[static_cast<size_t>(i)] * sampling + above;
      chosenW_[static_cast<size_t>(chosenPedigree_[static_cast<size_t>(i)])] = w[static_cast<size_t>(i)];
    }
  }

  // The litter's pedigree gathered breadth first from both parents at once (so each animal
  // at its nearest place), then its coefficient. False on a loop.
  bool whole(int mate, double* value) {
    ++stamp_;
    std::vector<int> animals{mate, chosen_};
    std::vector<int> distance{0, 0};
    for (size_t i = 0; i < animals.size(); ++i) {
      reached_[static_cast<size_t>(animals[i])] = stamp_;
      place_[static_cast<size_t>(animals[i])] = static_cast<int>(i);
    }
    for (size_t i = 0; i < animals.size(); ++i) {
      const size_t x = static_cast<size_t>(animals[i]);
      if (tangled_[x]) return false;
      if (distance[i] >= last_) continue;
      for (const int p : parents_[x])
        if (p >= 0 && reached_[static_cast<size_t>(p)] != stamp_) {
          reached_[static_cast<size_t>(p)] = stamp_;
          place_[static_cast<size_t>(p)] = static_cast<int>(animals.size());
          animals.push_back(p);
          distance.push_back(distance[i] + 1);
        }
    }
    ParentGraph pedigree(animals.size(), {-1, -1});
    for (size_t i = 0; i < animals.size(); ++i)
      if (distance[i] < last_)
        for (size_t k = 0; k < 2; ++k)
          if (const int p = parents_[static_cast<size_t>(animals[i])][k]; p >= 0) pedigree[i][k] = place_[static_cast<size_t>(p)];
    *value = LitterInbreeding(pedigree, 0, 1).coefficient();
    return true;
  }

  // W of an animal the last climb reached, depth first with a stack of its own.
  double w(int from) {
    stack_.assign(1, from);
    while (!stack_.empty()) {
      const size_t x = static_cast<size_t>(stack_.back());
      if (computed_[x] == stamp_) {
        stack_.pop_back();
        continue;
      }
      double value = 0;
      if (chosenDistance_[x] >= 0) {
        value = chosenW_[x];
      } else if (mateDistance_[x] < last_) {
        bool missing = false;
        for (const int p : parents_[x])
          if (p >= 0 && computed_[static_cast<size_t>(p)] != stamp_) {
            stack_.push_back(p);
            missing = true;
          }
        if (missing) continue;
        for (const int p : parents_[x])
          if (p >= 0) value += mateW_[static_cast<size_t>(p)] / 2;
      }
      mateW_[x] = value;
      computed_[x] = stamp_;
      stack_.pop_back();
    }
    return mateW_[static_cast<size_t>(from)];
  }

  const ParentGraph& parents_;
  const std::vector<char> tangled_;
  const int chosen_;
  const int last_;  // G - 1: the furthest an animal of the litter's pedigree is from a parent
  const size_t size_;
  bool usable_ = true;
  std::vector<int> chosenPedigree_;
  std::vector<int> chosenDistance_;  // -1 outside f's pedigree
  std::vector<double> chosenW_;
  // Per mate, valid where reached_ (or computed_) holds the current stamp.
  std::vector<int> mateDistance_;
  std::vector<double> mateW_;
  std::vector<unsigned> reached_, computed_;
  std::vector<int> place_;  // an animal's index in the pedigree whole() gathers
  unsigned stamp_ = 0;
  std::vector<int> climb_, stack_;
};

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
  RegisterGraph graph(lookup);
  const int chosenAnimal = graph.add(side == Register::Sires ? Register::Dams : Register::Sires, ranking.chosen);
  std::vector<int> animals;
  std::unordered_set<std::string_view> seen;
  for (const RegisterRow& row : registers.rows(side)) {
    const std::string& name = row.key(lookup.mode());
    if (name.empty() || !seen.insert(name).second) continue;
    ranking.mates.emplace_back().name = name;
    animals.push_back(graph.add(side, name));
  }
  graph.resolve();
  FastRanking fast(graph, chosenAnimal, generations);
  for (size_t i = 0; i < animals.size(); ++i) {
    RankedMate& mate = ranking.mates[i];
    if (fast.usable() && fast.coefficient(animals[i], &mate.coefficient)) continue;
    const auto [sire, dam] = pairOf(ranking, mate.name);
    const Result<double> whole = kinshipCoi(lookup, sire, dam, generations);
    if (whole.ok()) mate.coefficient = *whole;
    else mate.problem = whole.message();
  }
  std::sort(ranking.mates.begin(), ranking.mates.end(), [](const RankedMate& a, const RankedMate& b) {
    if (a.problem.empty() != b.problem.empty()) return a.problem.empty();
    return a.coefficient != b.coefficient ? a.coefficient < b.coefficient : a.name < b.name;
  });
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

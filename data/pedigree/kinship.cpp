/*
 * Computes inbreeding coefficients from a graph of parent indices in which a negative index is an
 * unknown parent. Kinship works out the kinship of a pair from the pairs of one animal's parents,
 * keeping each result in a hash table. LitterInbreeding handles one mating: it gathers the
 * ancestors of both parents, runs Kinship over the shared ones alone, then sums each shared
 * ancestor's path weights times its Mendelian sampling term. Both rest on parents coming before
 * their young in the orders they walk.
 */
#include "data/pedigree/kinship.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace tobrin {
namespace {

// No pair has this key, since both halves of a real key are non-negative ints.
constexpr uint64_t kEmpty = ~uint64_t{0};

// `from` and its ancestors, each after its parents (a depth-first walk's finishing order),
// marked with `bit`.
std::vector<int> lineOf(const ParentGraph& parents, int from, char bit, std::vector<char>& marks) {
  std::vector<int> order;
  if (from < 0) return order;
  std::vector<std::pair<int, int>> work{{from, 0}};
  marks[static_cast<size_t>(from)] |= bit;
  while (!work.empty()) {
    auto& [at, slot] = work.back();
    if (slot == 2) {
      order.push_back(at);
      work.pop_back();
      continue;
    }
    // The slot moves on before emplace_back, which may reallocate the stack and leave both
    // references dangling.
    const int parent = parents[static_cast<size_t>(at)][static_cast<size_t>(slot++)];
    if (parent >= 0 && !(marks[static_cast<size_t>(parent)] & bit)) {
      marks[static_cast<size_t>(parent)] |= bit;
      work.emplace_back(parent, 0);
    }
  }
  return order;
}

// T_from,j for every animal j of the line (in `order`, parents first), into `paths`.
void pathWeights(const ParentGraph& parents, int from, const std::vector<int>& order, std::vector<double>& paths) {
  paths[static_cast<size_t>(from)] = 1;
  // Running from young to parents makes a weight final before it is passed on: a grandsire reached
  // through both parents gets 1/4 + 1/4 = 1/2.
  for (auto at = order.rbegin(); at != order.rend(); ++at)
    for (const int parent : parents[static_cast<size_t>(*at)])
      if (parent >= 0) paths[static_cast<size_t>(parent)] += paths[static_cast<size_t>(*at)] / 2;
}

}  // namespace

size_t Kinship::Memo::slotOf(uint64_t key) const {
  // Takes the top bits of the product, so the table size must be a power of two: 1024 slots shift
  // by 54 and give 0 to 1023.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(keys_.size())));
}

const double* Kinship::Memo::find(uint64_t key) const {
  if (keys_.empty()) return nullptr;
  for (size_t slot = slotOf(key);; slot = (slot + 1) & (keys_.size() - 1)) {
    if (keys_[slot] == key) return &values_[slot];
    if (keys_[slot] == kEmpty) return nullptr;
  }
}

// The key must not be in the table yet, as no check is made for a duplicate. An insert that grows
// the table invalidates pointers from find.
void Kinship::Memo::insert(uint64_t key, double value) {
  // At most half the slots are filled, so probing always meets an empty one and ends. The 513th
  // key doubles a table of 1024.
  if (2 * (used_ + 1) > keys_.size()) {
    std::vector<uint64_t> keys(std::max<size_t>(1024, 2 * keys_.size()), kEmpty);
    std::vector<double> values(keys.size());
    std::swap(keys, keys_);
    std::swap(values, values_);
    used_ = 0;
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] != kEmpty) insert(keys[i], values[i]);
  }
  size_t slot = slotOf(key);
  while (keys_[slot] != kEmpty) slot = (slot + 1) & (keys_.size() - 1);
  keys_[slot] = key;
  values_[slot] = value;
  ++used_;
}

Kinship::Kinship(const ParentGraph& parents) : parents_(parents), rank_(parents.size()) {
  const std::vector<int> order = parentsFirst(parents);
  for (size_t i = 0; i < order.size(); ++i) rank_[static_cast<size_t>(order[i])] = static_cast<int>(i);
}

double Kinship::inbreeding(int animal) {
  const auto& [sire, dam] = parents_[static_cast<size_t>(animal)];
  return of(sire, dam);
}

bool Kinship::keyOf(int a, int b, uint64_t* key) const {
  if (a < 0 || b < 0) return false;
  // The later-ranked animal goes in the upper half, giving both orders of a pair one key. It is
  // the one expanded into its parents, and the other cannot be its descendant.
  if (rank_[static_cast<size_t>(a)] < rank_[static_cast<size_t>(b)]) std::swap(a, b);
  *key = static_cast<uint64_t>(a) << 32 | static_cast<uint32_t>(b);
  return true;
}

double Kinship::of(int a, int b) {
  uint64_t key = 0;
  if (!keyOf(a, b, &key)) return 0;
  if (const double* known = memo_.find(key)) return *known;
  // Depth first with a stack of its own: a register many generations deep must not run
  // the program out of stack.
  work_.assign(1, key);
  while (!work_.empty()) {
    const uint64_t pair = work_.back();
    if (memo_.find(pair)) {
      work_.pop_back();
      continue;
    }
    bool missing = false;
    const auto need = [&](int x, int y) {
      uint64_t k = 0;
      if (!keyOf(x, y, &k)) return 0.0;
      if (const double* known = memo_.find(k)) return *known;
      work_.push_back(k);
      missing = true;
      return 0.0;
    };
    const int x = static_cast<int>(pair >> 32), y = static_cast<int>(pair & 0xFFFFFFFFu);
    const auto& [sire, dam] = parents_[static_cast<size_t>(x)];
    // For full siblings of unrelated founders, each parent has kinship (1/2 + 0) / 2 = 1/4 with
    // the other sibling, so the pair gets 1/4.
    const double value = x == y ? (1 + need(sire, dam)) / 2 : (need(sire, y) + need(dam, y)) / 2;
    // The pair stays below the pairs it needs and is computed again once they are known. One
    // pushed twice is dropped by the check at the top.
    if (missing) continue;
    memo_.insert(pair, value);
    work_.pop_back();
  }
  return *memo_.find(key);
}

// An unknown parent contributes its full quarter more: with no inbreeding the results are 1/2, 3/4
// and 1 for two, one and no known parents.
double mendelianSampling(int sire, int dam, double fSire, double fDam) {
  if (sire >= 0 && dam >= 0) return 0.5 - (fSire + fDam) / 4;
  if (sire >= 0) return 0.75 - fSire / 4;
  if (dam >= 0) return 0.75 - fDam / 4;
  return 1;
}

LitterInbreeding::LitterInbreeding(const ParentGraph& parents, int sire, int dam) : inbreeding_(parents.size(), 0) {
  if (sire < 0 || dam < 0) return;
  std::vector<char> lines(parents.size(), 0);
  const std::vector<int> sireLine = lineOf(parents, sire, 1, lines);
  const std::vector<int> damLine = lineOf(parents, dam, 2, lines);
  // The common ancestors, parents first, and the graph of them alone (their parents are
  // common ancestors too).
  std::vector<int> common, place(parents.size(), -1);
  for (const int animal : sireLine)
    if (lines[static_cast<size_t>(animal)] == 3) {
      place[static_cast<size_t>(animal)] = static_cast<int>(common.size());
      common.push_back(animal);
    }
  if (common.empty()) return;
  ParentGraph among(common.size(), {-1, -1});
  for (size_t i = 0; i < common.size(); ++i)
    for (size_t k = 0; k < 2; ++k)
      if (const int parent = parents[static_cast<size_t>(common[i])][k]; parent >= 0) among[i][k] = place[static_cast<size_t>(parent)];
  Kinship kinship(among);
  for (size_t i = 0; i < common.size(); ++i) inbreeding_[static_cast<size_t>(common[i])] = kinship.inbreeding(static_cast<int>(i));

  std::vector<double> fromSire(parents.size(), 0), fromDam(parents.size(), 0);
  pathWeights(parents, sire, sireLine, fromSire);
  pathWeights(parents, dam, damLine, fromDam);
  double sum = 0;
  for (const int j : common) {
    const auto& [s, d] = parents[static_cast<size_t>(j)];
    const double sampling = mendelianSampling(s, d, s >= 0 ? inbreeding_[static_cast<size_t>(s)] : 0,
                                              d >= 0 ? inbreeding_[static_cast<size_t>(d)] : 0);
    // If sire and dam are full siblings from unrelated founders, each founder adds 1/2 * 1/2 * 1,
    // and half the sum of 1/2 gives 1/4.
    sum += fromSire[static_cast<size_t>(j)] * fromDam[static_cast<size_t>(j)] * sampling;
  }
  coefficient_ = sum / 2;
}

}  // namespace tobrin

/*
 * Works out kinship and inbreeding coefficients in two ways. Kinship resolves a pair of animals
 * from the pairs of their parents, with an explicit stack and a hash table of finished pairs.
 * LitterWork lists the sire's line parents first, sums halved path weights up it, does the same or
 * takes the caller's weights for the dam, and adds up over the animals both sides reach. It
 * numbers those common ancestors afresh as a small graph, whose inbreeding its own Kinship
 * supplies. LitterInbreeding runs one such litter and copies the results back to the full graph's
 * numbering.
 */
#include "data/pedigree/kinship.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace tobrin {
namespace {

// No pair can equal this: both halves of a key are non-negative ints, so bits 63 and 31 are clear.
constexpr uint64_t kEmpty = ~uint64_t{0};

// `from` and its ancestors, each after its parents (a depth-first walk's finishing order),
// into `order`, marked with `bit`; `work` is the walk's stack.
void lineOf(const ParentGraph& parents, int from, char bit, std::vector<char>& marks, std::vector<int>& order,
            std::vector<std::pair<int, int>>& work) {
  order.clear();
  if (from < 0) return;
  work.assign(1, {from, 0});
  marks[static_cast<size_t>(from)] |= bit;
  while (!work.empty()) {
    // These are references into the stack, so the slot is advanced before emplace_back, which may
    // move the elements.
    auto& [at, slot] = work.back();
    // Slots 0 and 1 are the two parents; at 2 both have been walked, so the animal may follow them
    // in the order.
    if (slot == 2) {
      order.push_back(at);
      work.pop_back();
      continue;
    }
    const int parent = parents[static_cast<size_t>(at)][static_cast<size_t>(slot++)];
    if (parent >= 0 && !(marks[static_cast<size_t>(parent)] & bit)) {
      marks[static_cast<size_t>(parent)] |= bit;
      work.emplace_back(parent, 0);
    }
  }
}

// Paths up through the line (in `order`, parents first): each animal passes its sum, halved,
// to its parents. With 1 for `from` alone beforehand, T_from,j for every animal j of its line.
void pathWeights(const ParentGraph& parents, const std::vector<int>& order, std::vector<double>& paths) {
  // Walking backwards reaches an animal only after all its young in the line, so its sum is
  // complete before it is passed on. A grandparent reached through both parents gets 1/4 + 1/4 =
  // 1/2.
  for (auto at = order.rbegin(); at != order.rend(); ++at)
    for (const int parent : parents[static_cast<size_t>(*at)])
      if (parent >= 0) paths[static_cast<size_t>(parent)] += paths[static_cast<size_t>(*at)] / 2;
}

}  // namespace

size_t Kinship::Memo::slotOf(uint64_t key) const {
  // The top bits of the product pick the slot, which needs a table size that is a power of two:
  // 1024 slots shift by 54 and leave 10 bits.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(keys_.size())));
}

const double* Kinship::Memo::find(uint64_t key) const {
  if (keys_.empty()) return nullptr;
  for (size_t slot = slotOf(key);; slot = (slot + 1) & (keys_.size() - 1)) {
    if (keys_[slot] == key) return &values_[slot];
    if (keys_[slot] == kEmpty) return nullptr;
  }
}

// The key must not be present already: no check is made, and a second copy would take another
// slot. Callers look it up first.
void Kinship::Memo::insert(uint64_t key, double value) {
  // At least half the slots stay empty, which is what ends the probing here and in find(). With
  // 1024 slots the 513th key doubles the table, and the reinserting below cannot trigger another
  // growth.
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

// Past this many slots a cleared memo lets its table go rather than keep it for the next
// graph: one deep litter must not make every later one clear a large table.
constexpr size_t kKeptSlots = size_t{1} << 14;

void Kinship::Memo::clear() {
  if (keys_.size() > kKeptSlots) {
    keys_ = {};
    values_ = {};
  } else {
    // The values may stay, since they are read only through a matching key.
    std::fill(keys_.begin(), keys_.end(), kEmpty);
  }
  used_ = 0;
}

Kinship::Kinship(const ParentGraph& parents, InOrder) : parents_(parents) {}

void Kinship::forget() { memo_.clear(); }

void Kinship::know(int animal, double inbreeding) {
  const auto& [sire, dam] = parents_[static_cast<size_t>(animal)];
  // With a parent unknown there is no pair to store, and the kinship is 0 anyway. A pair already
  // held keeps its first value.
  if (uint64_t key = 0; keyOf(sire, dam, &key) && !memo_.find(key)) memo_.insert(key, inbreeding);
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
  // Putting the later animal first gives (a, b) and (b, a) one key, and ensures that the animal
  // of() replaces by its parents is never an ancestor of the other.
  if (rank_.empty() ? a < b : rank_[static_cast<size_t>(a)] < rank_[static_cast<size_t>(b)]) std::swap(a, b);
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
    // A pair can be stacked twice before it is solved, for example when two pairs need it; the
    // later copy is simply dropped.
    if (memo_.find(pair)) {
      work_.pop_back();
      continue;
    }
    bool missing = false;
    const auto need = [&](int x, int y) {
      uint64_t k = 0;
      if (!keyOf(x, y, &k)) return 0.0;
      if (const double* known = memo_.find(k)) return *known;
      // The 0 returned is a placeholder: the pair stays on the stack and is computed again once
      // those above it are solved.
      work_.push_back(k);
      missing = true;
      return 0.0;
    };
    const int x = static_cast<int>(pair >> 32), y = static_cast<int>(pair & 0xFFFFFFFFu);
    const auto& [sire, dam] = parents_[static_cast<size_t>(x)];
    // For full siblings of unrelated founders, each founder has kinship 1/4 with the sibling y, so
    // the value is (1/4 + 1/4) / 2 = 1/4.
    const double value = x == y ? (1 + need(sire, dam)) / 2 : (need(sire, y) + need(dam, y)) / 2;
    if (missing) continue;
    memo_.insert(pair, value);
    work_.pop_back();
  }
  return *memo_.find(key);
}

double mendelianSampling(int sire, int dam, double fSire, double fDam) {
  if (sire >= 0 && dam >= 0) return 0.5 - (fSire + fDam) / 4;
  if (sire >= 0) return 0.75 - fSire / 4;
  if (dam >= 0) return 0.75 - fDam / 4;
  return 1;
}

// The old lines are the list of what to reset, so they are emptied only afterwards. The buffers
// never shrink, and a smaller graph uses just their front.
void LitterWork::start(const ParentGraph& parents) {
  common_.clear();
  // Only the last litter's lines were touched: they are cleared, the rest is clear already.
  for (const std::vector<int>* line : {&sireLine_, &damLine_})
    for (const int animal : *line) {
      const size_t j = static_cast<size_t>(animal);
      lines_[j] = 0;
      fromSire_[j] = fromDam_[j] = 0;
      place_[j] = -1;
    }
  sireLine_.clear();
  damLine_.clear();
  if (lines_.size() < parents.size()) {
    lines_.resize(parents.size(), 0);
    fromSire_.resize(parents.size(), 0);
    fromDam_.resize(parents.size(), 0);
    place_.resize(parents.size(), -1);
  }
}

void LitterWork::climbSire(const ParentGraph& parents, int sire) {
  lineOf(parents, sire, 1, lines_, sireLine_, stack_);
  fromSire_[static_cast<size_t>(sire)] = 1;
  pathWeights(parents, sireLine_, fromSire_);
}

double LitterWork::coefficient(const ParentGraph& parents, int sire, int dam, const std::vector<double>* known) {
  start(parents);
  if (sire < 0 || dam < 0) return 0;
  climbSire(parents, sire);
  // A separate bit keeps the sire's marks from stopping this walk at shared ancestors.
  lineOf(parents, dam, 2, lines_, damLine_, stack_);
  fromDam_[static_cast<size_t>(dam)] = 1;
  pathWeights(parents, damLine_, fromDam_);
  return sumOverCommon(parents, known);
}

double LitterWork::coefficient(const ParentGraph& parents, int sire, const std::function<double(int)>& entering,
                               const std::vector<double>* known) {
  start(parents);
  if (sire < 0) return 0;
  climbSire(parents, sire);
  // All entry weights are set before the climb adds the paths inside the line; an entering() that
  // also counted those would count them twice.
  for (const int j : sireLine_) fromDam_[static_cast<size_t>(j)] = entering(j);
  pathWeights(parents, sireLine_, fromDam_);
  return sumOverCommon(parents, known);
}

double LitterWork::sumOverCommon(const ParentGraph& parents, const std::vector<double>* known) {
  // The common ancestors, parents first, and the graph of them alone (their parents are
  // common ancestors too).
  for (const int animal : sireLine_)
    if (fromDam_[static_cast<size_t>(animal)] > 0) {
      // Parents get lower places than their young, as Kinship's InOrder mode requires.
      place_[static_cast<size_t>(animal)] = static_cast<int>(common_.size());
      common_.push_back(animal);
    }
  if (common_.empty()) return 0;
  among_.assign(common_.size(), {-1, -1});
  for (size_t i = 0; i < common_.size(); ++i)
    for (size_t k = 0; k < 2; ++k)
      if (const int parent = parents[static_cast<size_t>(common_[i])][k]; parent >= 0) among_[i][k] = place_[static_cast<size_t>(parent)];
  // The memo still holds pairs of the previous litter's numbering, so it is emptied before any
  // known F goes in.
  kinship_.forget();
  if (known)
    for (size_t i = 0; i < common_.size(); ++i)
      if (const double f = (*known)[static_cast<size_t>(common_[i])]; f >= 0) kinship_.know(static_cast<int>(i), f);
  inbreeding_.resize(common_.size());
  for (size_t i = 0; i < common_.size(); ++i) inbreeding_[i] = kinship_.inbreeding(static_cast<int>(i));
  double sum = 0;
  for (size_t i = 0; i < common_.size(); ++i) {
    const auto& [s, d] = among_[i];
    const double sampling = mendelianSampling(s, d, s >= 0 ? inbreeding_[static_cast<size_t>(s)] : 0,
                                              d >= 0 ? inbreeding_[static_cast<size_t>(d)] : 0);
    const size_t j = static_cast<size_t>(common_[i]);
    // For a mating of full siblings with unrelated parents, each of the two parents adds 1/2 * 1/2
    // * 1, and the halved sum is 1/4.
    sum += fromSire_[j] * fromDam_[j] * sampling;
  }
  return sum / 2;
}

LitterInbreeding::LitterInbreeding(const ParentGraph& parents, int sire, int dam) : inbreeding_(parents.size(), 0) {
  LitterWork work;
  coefficient_ = work.coefficient(parents, sire, dam);
  for (size_t i = 0; i < work.common().size(); ++i)
    inbreeding_[static_cast<size_t>(work.common()[i])] = work.commonInbreeding(i);
}

}  // namespace tobrin

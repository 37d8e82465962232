#pragma once
// Every animal the registers name (by side and name, as the coefficient tells them apart)
// with its parents as pedigrees find them, each name looked up once: the graph that the
// lists over a whole register (mates ranked, the kennel's mean kinship) work on. An animal
// with a record in the registers is known by that record (found through the lookup's
// index, with no string made), one without by its name.
//
//   RegisterGraph graph(registers, lookup);
//   const int bess = graph.add(Register::Dams, "Lowmoor Bess");
//   graph.resolve();  // graph.parents[bess] holds her sire's and dam's indexes

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/pedigree/ancestor_loops.h"
#include "data/pedigree/parent_lookup.h"

namespace tobrin {

class RegisterGraph {
 public:
  // `registers` and `lookup` must outlive the graph; `lookup` should answer from `registers`.
  RegisterGraph(const PedigreeRegisters& registers, const ParentLookup& lookup);

  // The animal's index, -1 for an empty name. Its ancestors are added by resolve().
  int add(Register side, std::string_view name);
  // Looks up the parents of every animal added since, and of theirs, to the end of the records.
  void resolve();

  // Animals in a loop or descended from none but loops' ancestors: found by peeling off
  // animals that are no one's parent until none are left to peel.
  std::vector<char> tangled() const;

  std::string_view name(int animal) const { return names_[static_cast<size_t>(animal)]; }
  Register side(int animal) const { return sides_[static_cast<size_t>(animal)]; }

  ParentGraph parents;

 private:
  static size_t slot(Register side) { return side == Register::Sires ? 0 : 1; }

  const ParentLookup& lookup_;
  std::array<const std::vector<RegisterRow>*, 2> rows_{};
  std::array<std::vector<int>, 2> rowAnimals_;  // by record: its animal, -1 while not added
  std::array<std::unordered_map<std::string, int>, 2> unregistered_;
  std::vector<std::string_view> names_;  // into the registers' records or unregistered_'s keys
  std::vector<Register> sides_;
  std::vector<std::pair<int, Parents>> pending_;
};

}  // namespace tobrin

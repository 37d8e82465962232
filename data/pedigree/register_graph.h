#pragma once
// Every animal the registers name (by side and name, as the coefficient tells them apart)
// with its parents as pedigrees find them, each name looked up once: the graph that the
// lists over a whole register (mates ranked, the kennel's mean kinship) work on.
//
//   RegisterGraph graph(lookup);
//   const int bess = graph.add(Register::Dams, "Lowmoor Bess");
//   graph.resolve();  // graph.parents[bess] holds her sire's and dam's indexes

#include <string>
#include <unordered_map>
#include <vector>

#include "data/pedigree/ancestor_loops.h"
#include "data/pedigree/parent_lookup.h"

namespace tobrin {

class RegisterGraph {
 public:
  // `lookup` must outlive the graph.
  explicit RegisterGraph(const ParentLookup& lookup) : lookup_(lookup) {}

  // The animal's index, -1 for an empty name. Its ancestors are added by resolve().
  int add(Register side, const std::string& name);
  // Looks up the parents of every animal added since, and of theirs, to the end of the records.
  void resolve();

  // Animals in a loop or descended from none but loops' ancestors: found by peeling off
  // animals that are no one's parent until none are left to peel.
  std::vector<char> tangled() const;

  const std::string& name(int animal) const { return names_[static_cast<size_t>(animal)]; }
  Register side(int animal) const { return sides_[static_cast<size_t>(animal)]; }

  ParentGraph parents;

 private:
  const ParentLookup& lookup_;
  std::unordered_map<std::string, int> ids_;
  std::vector<std::string> names_;
  std::vector<Register> sides_;
  std::vector<int> pending_;
};

}  // namespace tobrin

#pragma once
// The kinship of two animals in a graph of animals and their parents: the chance that a gene
// taken at random from each is the same gene by descent, which is the coefficient of
// inbreeding of a litter they would have.
//
// Kinship answers any pair by the recursion
//   phi(a, a) = (1 + phi(sire(a), dam(a))) / 2
//   phi(a, b) = (phi(sire(a), b) + phi(dam(a), b)) / 2, a the younger (never an ancestor of b),
// each pair worked out once and remembered, so the cost grows with the pairs of ancestors
// rather than with the paths through them: forty generations of brother-to-sister matings
// are some eighty animals, not 2^80 paths.
//
// LitterInbreeding answers one litter in time that grows with the animals of its pedigree:
//   phi(sire, dam) = 1/2 * sum over common ancestors j of T_sire,j * T_dam,j * m_j
// where T_x,j sums (1/2)^n over the paths of n steps from x up to j (1 for j itself) and
// m_j = 1/2 - (F_sire + F_dam)/4 of j's parents (3/4 - F/4 with one known, 1 with none):
// the part of j's genes that j's own conception drew afresh. Only the common ancestors
// need their F, from a Kinship over them alone.
//
//   LitterInbreeding litter(graph, sire, dam);
//   double coefficient = litter.coefficient();
//   double fOfAnAncestor = litter.inbreeding(commonAncestor);

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/pedigree/ancestor_loops.h"

namespace tobrin {

class Kinship {
 public:
  // `parents` must have no loops (findLoops() empty) and outlive this object.
  explicit Kinship(const ParentGraph& parents);

  double of(int a, int b);
  // F of an animal: the kinship of its parents.
  double inbreeding(int animal);

 private:
  // Open addressing from a pair of animals to their kinship; grows at half full.
  class Memo {
   public:
    const double* find(uint64_t key) const;
    void insert(uint64_t key, double value);

   private:
    size_t slotOf(uint64_t key) const;
    std::vector<uint64_t> keys_;
    std::vector<double> values_;
    size_t used_ = 0;
  };

  // The pair as a key, the younger first, or false when one of them is unknown.
  bool keyOf(int a, int b, uint64_t* key) const;

  const ParentGraph& parents_;
  std::vector<int> rank_;  // place in parents-first order
  Memo memo_;
  std::vector<uint64_t> work_;
};

// m of an animal from its parents (-1 where unknown) and their F.
double mendelianSampling(int sire, int dam, double fSire, double fDam);

class LitterInbreeding {
 public:
  // `parents` must have no loops; `sire` and `dam` are -1 where unknown.
  LitterInbreeding(const ParentGraph& parents, int sire, int dam);

  double coefficient() const { return coefficient_; }
  // F of a common ancestor (an ancestor, or one, of both parents); 0 for any other animal.
  double inbreeding(int animal) const { return inbreeding_[static_cast<size_t>(animal)]; }

 private:
  double coefficient_ = 0;
  std::vector<double> inbreeding_;
};

}  // namespace tobrin

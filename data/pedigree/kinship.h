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
#include <functional>
#include <utility>
#include <vector>

#include "data/pedigree/ancestor_loops.h"

namespace tobrin {

class Kinship {
 public:
  // Marks a graph whose animals each come after their own parents already.
  struct InOrder {};

  // `parents` must have no loops (findLoops() empty) and outlive this object.
  explicit Kinship(const ParentGraph& parents);
  // Nothing to sort: the higher index is the younger. The graph may be refilled between
  // uses, each refill followed by forget().
  Kinship(const ParentGraph& parents, InOrder);

  double of(int a, int b);
  // F of an animal: the kinship of its parents.
  double inbreeding(int animal);
  // Takes the animal's F as given (the kinship of its parents), where the caller has it from
  // a pedigree that holds the same ancestors.
  void know(int animal, double inbreeding);
  // Every pair remembered is dropped, for a new graph in the same place.
  void forget();

 private:
  // Open addressing from a pair of animals to their kinship; grows at half full.
  class Memo {
   public:
    const double* find(uint64_t key) const;
    void insert(uint64_t key, double value);
    void clear();

   private:
    size_t slotOf(uint64_t key) const;
    std::vector<uint64_t> keys_;
    std::vector<double> values_;
    size_t used_ = 0;
  };

  // The pair as a key, the younger first, or false when one of them is unknown.
  bool keyOf(int a, int b, uint64_t* key) const;

  const ParentGraph& parents_;
  std::vector<int> rank_;  // place in parents-first order; empty when the index is the place
  Memo memo_;
  std::vector<uint64_t> work_;
};

// m of an animal from its parents (-1 where unknown) and their F.
double mendelianSampling(int sire, int dam, double fSire, double fDam);

// A litter's coefficient by the sum over common ancestors, with buffers kept from litter to
// litter: a thread working out many matings allocates only while its litters grow.
class LitterWork {
 public:
  LitterWork() = default;
  LitterWork(const LitterWork&) = delete;
  LitterWork& operator=(const LitterWork&) = delete;

  // phi(sire, dam) over `parents` (no loops; -1 where unknown). `known`, when given, holds
  // for each animal of `parents` its F where the caller has it already (from a pedigree
  // with the same ancestors of that animal), a negative value where not.
  double coefficient(const ParentGraph& parents, int sire, int dam, const std::vector<double>* known = nullptr);
  // The same with the dam's side given by the caller, who knows it from elsewhere: for
  // each animal j of the sire's line (the sire and his ancestors), entering(j) sums (1/2)^n
  // over the paths of n steps from the dam up to j that meet no other animal of that line
  // before j (1 for the dam herself when she is of it). inSireLine() answers meanwhile.
  double coefficient(const ParentGraph& parents, int sire, const std::function<double(int)>& entering,
                     const std::vector<double>* known = nullptr);
  bool inSireLine(int animal) const { return lines_[static_cast<size_t>(animal)] & 1; }

  // Of the last litter: its common ancestors, parents first, and the F of each.
  const std::vector<int>& common() const { return common_; }
  double commonInbreeding(size_t i) const { return inbreeding_[i]; }

 private:
  // Ready for a litter on `parents`.
  void start(const ParentGraph& parents);
  // The sire's line, parents first, and the paths from him.
  void climbSire(const ParentGraph& parents, int sire);
  // The sum once fromDam_ holds the dam's paths to each animal of the sire's line.
  double sumOverCommon(const ParentGraph& parents, const std::vector<double>* known);

  std::vector<char> lines_;
  std::vector<int> sireLine_, damLine_, common_, place_;
  std::vector<std::pair<int, int>> stack_;
  std::vector<double> fromSire_, fromDam_, inbreeding_;
  ParentGraph among_;  // the common ancestors alone, in the order of common_
  Kinship kinship_{among_, Kinship::InOrder{}};
};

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

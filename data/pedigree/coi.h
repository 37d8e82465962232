#pragma once
// Wright's coefficient of inbreeding, from the parents recorded in the registers (matched as
// the pedigree build matches them: sires in the sire register, dams in the dam register).
//
// The pedigree considered holds every animal whose nearest place in the tree is at most
// `generations` back from the subject; animals further back count as unknown. An animal
// is identified by its name and its side (a name recorded as a sire and as a dam is two
// animals, which the diagnostics report).
//
// The coefficient is the kinship of sire and dam (data/pedigree/kinship.h), exact at any
// depth. It equals the sum, over every common ancestor A of sire and dam and every pair of
// paths sire..A and dam..A that meet only in A, of (1/2)^(n+1) * (1 + F_A), n being the
// parent steps of both paths together (Wright's path count); that sum is each ancestor's
// share. The shares are counted path by path while the paths are few enough to count in a
// moment; past that (a line bred close for many generations) they are estimated by
// climbing 100,000 random pairs of lines of descent, scaled to add up to the coefficient,
// and marked as estimates.
//
//   NameMaps maps(registers, NameMode::Registered);
//   Result<Inbreeding> litter = trialMatingCoi(maps, "Lowmoor Tam", "Lowmoor Bess");
//   litter->coefficient == 0.0625; litter->common[0].name == "Lowmoor Rab"

#include <string>
#include <string_view>
#include <vector>

#include "data/pedigree/parent_lookup.h"
#include "data/status.h"

namespace tobrin {

inline constexpr int kCoiGenerations = 10;
inline constexpr int kMostCoiGenerations = 60;

struct CommonAncestor {
  std::string name;
  double share = 0;  // its part of the coefficient, a fraction like the coefficient
};

struct Inbreeding {
  int generations = 0;
  double coefficient = 0;              // 0 to 1
  std::vector<CommonAncestor> common;  // largest share first
  bool sharesEstimated = false;        // the shares sampled, not counted (the coefficient is exact)
};

// A dog or pup: its parents found as the pedigree build finds them. A loop through the
// registers (an animal that is its own ancestor, the subject included) is an error that
// names it.
Result<Inbreeding> subjectCoi(const ParentLookup& lookup, std::string_view subject,
                              int generations = kCoiGenerations);

// The litter a sire and a dam would have (a trial mating); the litter is generation 0.
Result<Inbreeding> trialMatingCoi(const ParentLookup& lookup, std::string_view sire, std::string_view dam,
                                  int generations = kCoiGenerations);

// The coefficient alone, without the shares: for lists of many matings.
Result<double> kinshipCoi(const ParentLookup& lookup, std::string_view sire, std::string_view dam,
                          int generations = kCoiGenerations);

// "6.25 %": a fraction as a percentage with two decimals.
std::string percentText(double fraction);
// A common ancestor's share as a percentage, "about 3.13 %" when it is an estimate.
std::string shareText(const Inbreeding& inbreeding, const CommonAncestor& ancestor);
// "COI over 10 generations: 6.25 %"
std::string coiLine(const Inbreeding& inbreeding);

}  // namespace tobrin

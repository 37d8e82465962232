#pragma once
// The kennel's mean kinship: for each breeding dog (each name of the dam register and of
// the sire register, once, as rankMates() takes them) the average of its kinship with every
// breeding dog, itself included (its kinship with itself is (1 + F) / 2). The dogs with the
// lowest mean kinship carry the genes the kennel holds least of: the usual measure for
// keeping a line's diversity.
//
//   NameMaps maps(registers, NameMode::Registered);
//   Result<KennelKinship> kennel = meanKinships(registers, maps, 10);
//   kennel->dogs.front().name: the dog least related to the kennel as a whole
//
// The ancestors counted are those within `generations` of the nearest breeding dog, as a
// litter's coefficient counts them: a dog's parents count while it is at most
// generations - 2 steps above a breeding dog. Where no breeding dog is an ancestor of
// another, each kinship is exactly the coefficient the trial mating gives for that pair;
// a breeding dog that is also an old ancestor of a young one brings in its own ancestors,
// which a single trial mating might cut off a step or two earlier.
//
// Cost: linear in the animals of the pedigrees, not in the pairs of dogs. The kinship of a
// with b is 1/2 * sum over ancestors j of T_aj * T_bj * m_j (kinship.h), so its sum over
// every breeding dog b is 1/2 * sum over j of T_aj * m_j * U_j with U_j = sum over b of
// T_bj: one pass from the dogs up gives every U, one pass from the oldest ancestors down
// gives every sum. Only the F of each animal's parents is asked of a memoised Kinship.
// Meant for registers of any size the program keeps (2,000 dogs in a few milliseconds,
// tests/bench/bench_mates).

#include <string>
#include <string_view>
#include <vector>

#include "data/pedigree/coi.h"
#include "data/pedigree/parent_lookup.h"
#include "data/pedigree/registers.h"
#include "data/status.h"

namespace tobrin {

struct DogKinship {
  std::string name;
  Register side = Register::Dams;  // the register it is a breeding dog of
  double mean = 0;                 // a fraction, like a coefficient
};

struct KennelKinship {
  int generations = kCoiGenerations;
  std::vector<DogKinship> dogs;  // lowest mean kinship first; names in order among equals,
                                 // dams before sires of one name
};

// `lookup` must answer from `registers`. A loop in the registers within the generations
// counted is an error that names it.
Result<KennelKinship> meanKinships(const PedigreeRegisters& registers, const ParentLookup& lookup,
                                   int generations = kCoiGenerations);

}  // namespace tobrin

#pragma once
// Every sire of the sire register ranked by the coefficient of inbreeding his litter with
// one dam would have, lowest first (or every dam for one sire): the mates that keep a
// litter least inbred. Each coefficient is the one trialMatingCoi() gives for that pair,
// over the same generations.
//
//   NameMaps maps(registers, NameMode::Registered);
//   Result<MateRanking> sires = rankMates(registers, maps, Register::Sires, "Lowmoor Bess", 10);
//   describeMates(maps, *sires, 20);  // common ancestors of the first twenty
//   sires->mates.front().name: the sire whose litter with Bess is least inbred

#include <string>
#include <string_view>
#include <vector>

#include "data/pedigree/coi.h"
#include "data/pedigree/parent_lookup.h"
#include "data/pedigree/registers.h"
#include "data/status.h"

namespace tobrin {

struct RankedMate {
  std::string name;
  double coefficient = 0;
  std::string problem;  // why the pair has no coefficient (a loop in the registers), else empty
  // Filled by describeMates(): the litter's common ancestors, largest share first.
  bool described = false;
  Inbreeding litter;
};

struct MateRanking {
  std::string chosen;  // the dam (or sire) the mates are ranked for
  Register side = Register::Sires;  // the register the mates come from
  int generations = kCoiGenerations;
  std::vector<RankedMate> mates;  // lowest coefficient first, names in order among equals,
                                  // pairs with a problem last
};

// `side` is Register::Sires to rank the sire register for the dam `chosen`, Register::Dams
// to rank the dam register for the sire `chosen`. Each name of that register is ranked
// once (its last record, as pedigrees find it); records without a name are left out.
// `lookup` must answer from `registers`.
MateRanking rankMates(const PedigreeRegisters& registers, const ParentLookup& lookup, Register side,
                      std::string_view chosen, int generations = kCoiGenerations);

// The common ancestors of the litters of the first `count` mates (those not described yet).
void describeMates(const ParentLookup& lookup, MateRanking& ranking, size_t count);
// The same for the `count` mates from `first` on: the rows a window shows, wherever the
// user has scrolled to.
void describeMates(const ParentLookup& lookup, MateRanking& ranking, size_t first, size_t count);

}  // namespace tobrin

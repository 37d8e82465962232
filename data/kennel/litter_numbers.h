#pragma once
// Litter numbers of the matings. A litter number ties the pups to their mating, and the
// pups follow the first mating in table order that carries their number; a number given to
// two matings is a breeder's slip that the mating screen tells when the second is saved.

#include <cstdint>
#include <optional>
#include <string>

#include "data/status.h"

namespace tobrin {

class Table;

struct LitterMating {
  int64_t recNo = 0;
  std::string sire;
  std::string dam;
};

// The first mating of `mates` (open, read in large blocks, the cursor left alone) other than
// record `recNo` whose LIT_NUMBER is `litter`; none for an empty litter number.
Result<std::optional<LitterMating>> otherMatingWithLitter(Table& mates, const std::string& litter, int64_t recNo);

}  // namespace tobrin

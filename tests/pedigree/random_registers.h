#pragma once
// Registers made up for tests and the benchmark: animals over many generations, each born
// to a sire and a dam of the generations before, popular sires used again and again (line
// breeding), and the untidiness of real registers: parents left empty or not registered,
// a name in another case, a record entered twice with other parents, a record without a
// name, a mare's-nest of a loop now and then when asked for.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/pedigree/registers.h"
#include "data/status.h"

namespace tobrin::testing {

struct RandomRegisterOptions {
  int sires = 200;
  int dams = 200;
  int pups = 50;
  int generations = 12;
  uint32_t seed = 1;
  bool untidy = true;  // empty and unknown parents, case slips, duplicates, nameless records
  bool loops = false;  // a few animals recorded as their own ancestors
};

struct RandomKennel {
  PedigreeRegisters registers;
  std::vector<std::string> dogNames;  // most animals, some dogs with no record, some name slips
  std::vector<std::string> subjects;  // every registered name, call name and pup name
};

RandomKennel randomKennel(const RandomRegisterOptions& options);

// Registers from {name, sire, dam} rows, in that order; names starting with "S " are
// sires, others dams.
PedigreeRegisters kennel(const std::vector<std::array<std::string, 3>>& animals);

// Writes the kennel's dams, sires, pups and dogs as a kennel database in `folder` (the
// other tables created empty). Large registers are written in batches.
Status writeKennel(const std::string& folder, const RandomKennel& kennel);

}  // namespace tobrin::testing

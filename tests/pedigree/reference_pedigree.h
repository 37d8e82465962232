#pragma once
// The pedigree build and the diagnostics' dog check done the slow way, one whole pass over
// a register per animal, as the first program did it: the reference the fast versions are
// compared with in the tests and the benchmark.

#include <string>
#include <vector>

#include "data/pedigree/pedigree_tree.h"
#include "data/pedigree/registers.h"

namespace tobrin::testing {

// 17 passes for a registered-name tree: the dam register, the sire register and the pups
// for the parents (each match overwriting, so the last in that order wins), then one pass
// over the sire or dam register for each of the 14 animals of generations one to three.
// An empty name has no parents.
PedigreeTree referencePedigree(const PedigreeRegisters& registers, NameMode mode, const std::string& subject);

// The dogs found in neither register by a pass over the sire register, then over the dam
// register, for each dog: a register name beginning with the dog's name, case ignored.
std::vector<std::string> referenceUnregistered(const std::vector<std::string>& dogNames,
                                               const PedigreeRegisters& registers, NameMode mode);

}  // namespace tobrin::testing

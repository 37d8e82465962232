#pragma once
// Loops in a graph of animals and their parents: a dog that is, through the registers, its
// own ancestor. Pedigree walks that go deeper than a fixed chart (inbreeding, the
// diagnostics) must find them first, or they would go round for ever.

#include <array>
#include <vector>

namespace tobrin {

// parents[i] holds the indexes of animal i's sire and dam, -1 where unknown.
using ParentGraph = std::vector<std::array<int, 2>>;

// One loop per group of animals that are each other's ancestors, as the animals in the
// order of descent (each one a parent of the one before, the last a parent of the first).
// Empty when no animal is its own ancestor. Iterative: any depth of register is safe.
std::vector<std::vector<int>> findLoops(const ParentGraph& parents);

// The animals ordered so that each comes after its parents. Call only on a graph without loops.
std::vector<int> parentsFirst(const ParentGraph& parents);

}  // namespace tobrin

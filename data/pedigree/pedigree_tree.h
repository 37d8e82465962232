#pragma once
// A pedigree as the working record of "peds" holds it: the subject and its ancestors in
// heap order. Slot 0 is the subject; the sire of slot i is slot 2i+1 and its dam 2i+2, so
// generation g (1 = parents) fills slots 2^g - 1 to 2^(g+1) - 2 in the order S_1, D_1,
// S_2, D_2, ... that the fields S{k}_j and D{k}_j follow (k = 2^(g-1)).
//
//   NameMaps maps(registers, NameMode::Registered);
//   PedigreeTree tree = buildPedigree(maps, "Ch. Rex of Lowmoor");
//   tree.names[1] == sire; slotField(1) == "S1_1"

#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "data/pedigree/parent_lookup.h"

namespace tobrin {

inline constexpr int kChartGenerations = 4;  // the wizard's tree: 31 slots, NAME to D8_8

struct PedigreeTree {
  std::vector<std::string> names;  // 2^(generations+1) - 1 of them, "" where unknown
};

constexpr int slotCount(int generations) { return (2 << generations) - 1; }

// The generation slot i belongs to (0 for the subject, 1 for its parents, ...).
constexpr int generationOf(int slot) { return std::bit_width(static_cast<unsigned>(slot + 1)) - 1; }

// The field of "peds" for slot i: "NAME", "S1_1", "D1_1", "S2_1", ... (any generation).
std::string slotField(int slot);

// Sire-side slots (odd) are looked up in the sire register, dam-side slots in the dam
// register, each by its whole name; the subject's parents come from subjectParents().
// Every occurrence is followed, repetitions and self-parentage included, up to the last
// generation asked for.
PedigreeTree buildPedigree(const ParentLookup& lookup, std::string_view subject,
                           int generations = kChartGenerations);

// The tree of `generations` grown from the slots already known (the subject first, in slot
// order): every slot past them is looked up from its child by the rules above, so the
// forebears of a name corrected by hand follow the correction.
PedigreeTree extendPedigree(const ParentLookup& lookup, std::vector<std::string> known, int generations);

}  // namespace tobrin

/*
 * Grows a pedigree in heap order from the names at its start. The loop works from the subject
 * outward, so the parents that one step finds are the children a later step looks up;
 * buildPedigree() is the case where only the subject is known.
 */
#include "data/pedigree/pedigree_tree.h"

namespace tobrin {

std::string slotField(int slot) {
  if (slot <= 0) return "NAME";
  // Slot 5 is in generation 2, at place 5 - 3 = 2; an even place is a sire, so the field is
  // "S2_2".
  const int generation = generationOf(slot);
  const int inGeneration = slot - ((1 << generation) - 1);
  return (inGeneration % 2 == 0 ? "S" : "D") + std::to_string(1 << (generation - 1)) + "_" +
         std::to_string(inGeneration / 2 + 1);
}

PedigreeTree buildPedigree(const ParentLookup& lookup, std::string_view subject, int generations) {
  return extendPedigree(lookup, {std::string(subject)}, generations);
}

PedigreeTree extendPedigree(const ParentLookup& lookup, std::vector<std::string> known, int generations) {
  PedigreeTree tree;
  const size_t knownCount = known.size();
  tree.names = std::move(known);
  tree.names.resize(static_cast<size_t>(slotCount(generations)));
  const size_t withParents = static_cast<size_t>(slotCount(generations - 1));
  for (size_t i = 0; i < withParents; ++i) {
    // A sire slot already known spares the lookup: with 3 names known, slot 0 is skipped and slots
    // 1 and 2 are looked up.
    if (2 * i + 1 < knownCount) continue;
    const std::string& name = tree.names[i];
    const std::optional<Parents> found = i == 0                ? lookup.subjectParents(name)
                                         : i % 2 == 1          ? lookup.parents(Register::Sires, name)
                                                               : lookup.parents(Register::Dams, name);
    if (!found) continue;
    tree.names[2 * i + 1] = found->sire;
    tree.names[2 * i + 2] = found->dam;
  }
  return tree;
}

}  // namespace tobrin

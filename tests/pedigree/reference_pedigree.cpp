/*
 * Builds a pedigree tree and a list of unregistered dogs by plain linear scans, so each answer
 * depends only on the rows and their order. The tree is a flat array: slot i has its sire in slot
 * 2i+1 and its dam in slot 2i+2, which puts sires in the odd slots and dams in the even ones above
 * 0.
 */
#include "tests/pedigree/reference_pedigree.h"

#include "data/pedigree/diagnostics.h"

namespace tobrin::testing {
namespace {

// One pass: every matching record overwrites the pair.
bool scan(const std::vector<RegisterRow>& rows, NameMode mode, const std::string& name, std::string& sire, std::string& dam) {
  // There is no early exit, so the last duplicate wins; without a match, sire and dam keep their
  // values.
  bool found = false;
  for (const RegisterRow& row : rows)
    if (row.key(mode) == name) {
      sire = row.sire;
      dam = row.dam;
      found = true;
    }
  return found;
}

}  // namespace

PedigreeTree referencePedigree(const PedigreeRegisters& registers, NameMode mode, const std::string& subject) {
  PedigreeTree tree;
  tree.names.assign(static_cast<size_t>(slotCount(kChartGenerations)), std::string());
  tree.names[0] = subject;
  if (!subject.empty())
    for (const auto* rows : {&registers.dams, &registers.sires, &registers.pups})
      scan(*rows, mode, subject, tree.names[1], tree.names[2]);
  // Parents are filled in before their own slot is reached: slot 1 looks in the sires and writes 3
  // and 4, slot 2 looks in the dams and writes 5 and 6.
  for (size_t i = 1; i < static_cast<size_t>(slotCount(kChartGenerations - 1)); ++i) {
    // An empty name would otherwise match a record without a name and take its parents.
    if (tree.names[i].empty()) continue;
    scan(i % 2 == 1 ? registers.sires : registers.dams, mode, tree.names[i], tree.names[2 * i + 1], tree.names[2 * i + 2]);
  }
  return tree;
}

std::vector<std::string> referenceUnregistered(const std::vector<std::string>& dogNames,
                                               const PedigreeRegisters& registers, NameMode mode) {
  std::vector<std::string> missing;
  for (const std::string& dog : dogNames) {
    // A dog whose name folds to nothing matches no row and is listed as missing.
    const auto folded = foldedName(dog);
    bool found = false;
    for (const auto* rows : {&registers.sires, &registers.dams}) {
      for (const RegisterRow& row : *rows)
        if (folded && foldedName(row.key(mode))->starts_with(*folded)) {
          found = true;
          break;
        }
      if (found) break;
    }
    if (!found) missing.push_back(dog);
  }
  return missing;
}

}  // namespace tobrin::testing

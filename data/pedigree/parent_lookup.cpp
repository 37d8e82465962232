#include "data/pedigree/parent_lookup.h"

namespace tobrin {

std::optional<Parents> ParentLookup::parents(Register which, std::string_view name) const {
  if (name.empty()) return std::nullopt;
  const RegisterRow* row = find(which, name);
  if (!row) return std::nullopt;
  return Parents{row->sire, row->dam};
}

std::optional<Parents> ParentLookup::subjectParents(std::string_view subject) const {
  for (Register which : {Register::Pups, Register::Sires, Register::Dams})
    if (auto found = parents(which, subject)) return found;
  return std::nullopt;
}

NameIndex indexByName(const std::vector<RegisterRow>& rows, NameMode mode) {
  NameIndex index;
  index.reserve(rows.size());
  for (const RegisterRow& row : rows) {
    const std::string& key = row.key(mode);
    if (!key.empty()) index.insert_or_assign(key, &row);  // rows run in table order: the last wins
  }
  return index;
}

NameMaps::NameMaps(const PedigreeRegisters& registers, NameMode mode)
    : mode_(mode),
      dams_(indexByName(registers.dams, mode)),
      sires_(indexByName(registers.sires, mode)),
      // Pups are found by REG_NAME, or in call-name mode by NAME (which then holds the ID).
      pups_(indexByName(registers.pups, mode)) {}

const RegisterRow* NameMaps::find(Register which, std::string_view name) const {
  const NameIndex& index = which == Register::Dams ? dams_ : which == Register::Sires ? sires_ : pups_;
  const auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

}  // namespace tobrin

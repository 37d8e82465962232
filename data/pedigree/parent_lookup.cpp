/*
 * Finds an animal's record by its exact name and reads the parents from it. NameMaps::find() picks
 * the register's NameIndex, which probes a hash table of pointers into the caller's rows.
 * ParentLookup builds its parent queries on find() alone, so they work over whichever class
 * supplies it.
 */
#include "data/pedigree/parent_lookup.h"

namespace tobrin {

std::optional<Parents> ParentLookup::parents(Register which, std::string_view name) const {
  if (name.empty()) return std::nullopt;
  const RegisterRow* row = find(which, name);
  if (!row) return std::nullopt;
  return Parents{row->sire, row->dam};
}

std::optional<Parents> ParentLookup::subjectParents(std::string_view subject) const {
  // The first record found ends the search, even when its parent names are blank.
  for (Register which : {Register::Pups, Register::Sires, Register::Dams})
    if (auto found = parents(which, subject)) return found;
  return std::nullopt;
}

NameIndex::NameIndex(const std::vector<RegisterRow>& rows, NameMode mode) : mode_(mode) {
  // At least two slots a row, so 9 rows get 32: an empty slot is always left to stop a probe, and
  // the power of two lets size - 1 serve as the mask.
  size_t size = 16;
  while (size < 2 * rows.size()) size *= 2;
  slots_.resize(size);
  for (const RegisterRow& row : rows) {
    const std::string& key = row.key(mode);
    if (key.empty()) continue;
    const size_t hash = std::hash<std::string_view>{}(key);
    for (size_t i = hash & (size - 1);; i = (i + 1) & (size - 1)) {
      Slot& slot = slots_[i];
      if (!slot.row) {
        slot = {hash, &row};
        break;
      }
      if (slot.hash == hash && slot.row->key(mode) == key) {
        slot.row = &row;  // rows run in table order: the last wins
        break;
      }
    }
  }
}

const RegisterRow* NameIndex::find(std::string_view name) const {
  // A default-built index has no slots, and the mask below would wrap around.
  if (slots_.empty()) return nullptr;
  const size_t hash = std::hash<std::string_view>{}(name);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (!slot.row) return nullptr;
    if (slot.hash == hash && slot.row->key(mode_) == name) return slot.row;
  }
}

NameMaps::NameMaps(const PedigreeRegisters& registers, NameMode mode)
    : mode_(mode),
      dams_(registers.dams, mode),
      sires_(registers.sires, mode),
      // Pups are found by REG_NAME, or in call-name mode by NAME (which then holds the ID).
      pups_(registers.pups, mode) {}

const RegisterRow* NameMaps::find(Register which, std::string_view name) const {
  const NameIndex& index = which == Register::Dams ? dams_ : which == Register::Sires ? sires_ : pups_;
  return index.find(name);
}

}  // namespace tobrin

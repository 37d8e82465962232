/*
 * Numbers animals and links them to their parents with a work list instead of recursion. add()
 * gives an animal its index and queues its parents' names; resolve() empties the queue through
 * add(), which may queue more. tangled() reads the finished links, so it belongs after resolve().
 */
#include "data/pedigree/register_graph.h"

#include <functional>

namespace tobrin {

RegisterGraph::RegisterGraph(const PedigreeRegisters& registers, const ParentLookup& lookup) : lookup_(lookup) {
  for (const Register side : {Register::Sires, Register::Dams}) {
    rows_[slot(side)] = &registers.rows(side);
    rowAnimals_[slot(side)].assign(registers.rows(side).size(), -1);
  }
}

int RegisterGraph::add(Register side, std::string_view name) {
  if (name.empty()) return -1;
  const RegisterRow* row = lookup_.find(side, name);
  const std::vector<RegisterRow>& rows = *rows_[slot(side)];
  // The row may lie outside this vector, and only std::less and its kin order unrelated pointers
  // reliably; the subtraction below needs a row inside it.
  const bool inRegisters = row && std::less_equal<>()(rows.data(), row) && std::less<>()(row, rows.data() + rows.size());
  std::string_view kept;
  int* animal = nullptr;
  if (inRegisters) {
    animal = &rowAnimals_[slot(side)][static_cast<size_t>(row - rows.data())];
    kept = row->key(lookup_.mode());
  } else {
    // An unordered_map's keys stay where they are when it rehashes, so the view kept in names_
    // remains valid.
    auto& [key, value] = *unregistered_[slot(side)].try_emplace(std::string(name), -1).first;
    animal = &value;
    kept = key;
  }
  // An animal met again is not queued again, which is what ends resolve() when a dog is its own
  // ancestor.
  if (*animal >= 0) return *animal;
  *animal = static_cast<int>(parents.size());
  parents.push_back({-1, -1});
  names_.push_back(kept);
  sides_.push_back(side);
  // A lookup answering from elsewhere than the registers may reuse its row: its parents'
  // names are kept now.
  if (row) pending_.push_back({*animal, Parents{row->sire, row->dam}});
  return *animal;
}

void RegisterGraph::resolve() {
  while (!pending_.empty()) {
    // Taken out of the queue first, because add() appends to it and may move its elements.
    const auto [animal, found] = std::move(pending_.back());
    pending_.pop_back();
    const int sire = add(Register::Sires, found.sire);
    const int dam = add(Register::Dams, found.dam);
    parents[static_cast<size_t>(animal)] = {sire, dam};
  }
}

std::vector<char> RegisterGraph::tangled() const {
  std::vector<int> children(parents.size(), 0);
  for (const auto& pair : parents)
    for (const int p : pair)
      if (p >= 0) ++children[static_cast<size_t>(p)];
  std::vector<int> free;
  for (size_t i = 0; i < parents.size(); ++i)
    if (children[i] == 0) free.push_back(static_cast<int>(i));
  // Animals start marked and are cleared when peeled: one that is its own sire keeps a child count
  // of 1 and stays marked.
  std::vector<char> tangled(parents.size(), 1);
  while (!free.empty()) {
    const int animal = free.back();
    free.pop_back();
    tangled[static_cast<size_t>(animal)] = 0;
    for (const int p : parents[static_cast<size_t>(animal)])
      if (p >= 0 && --children[static_cast<size_t>(p)] == 0) free.push_back(p);
  }
  return tangled;
}

}  // namespace tobrin

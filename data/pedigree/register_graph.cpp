#include "data/pedigree/register_graph.h"

namespace tobrin {

int RegisterGraph::add(Register side, const std::string& name) {
  if (name.empty()) return -1;
  const auto [at, fresh] = ids_.try_emplace((side == Register::Sires ? "S" : "D") + name, static_cast<int>(names_.size()));
  if (fresh) {
    names_.push_back(name);
    sides_.push_back(side);
    parents.push_back({-1, -1});
    pending_.push_back(at->second);
  }
  return at->second;
}

void RegisterGraph::resolve() {
  while (!pending_.empty()) {
    const int animal = pending_.back();
    pending_.pop_back();
    const std::optional<Parents> found = lookup_.parents(sides_[static_cast<size_t>(animal)], names_[static_cast<size_t>(animal)]);
    if (!found) continue;
    const int sire = add(Register::Sires, found->sire);
    const int dam = add(Register::Dams, found->dam);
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

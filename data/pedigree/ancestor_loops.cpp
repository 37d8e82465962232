/*
 * Searches the parent graph depth first, keeping its own stack of (animal, next parent slot)
 * instead of recursing. findLoops closes a component when all lines up from its first animal are
 * done, then walks inside it for one loop. parentsFirst uses the same kind of stack to put an
 * animal out only after its parents. Both begin again at each animal not yet reached, so
 * unconnected families are covered.
 */
#include "data/pedigree/ancestor_loops.h"

#include <algorithm>

namespace tobrin {

// Tarjan's strongly connected components, without recursion. A component of more than one
// animal, or one animal that is its own parent, holds a loop; the loop reported is found
// by walking parents inside the component until an animal repeats.
std::vector<std::vector<int>> findLoops(const ParentGraph& parents) {
  const int n = static_cast<int>(parents.size());
  std::vector<int> index(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0), component(static_cast<size_t>(n), -1);
  std::vector<char> onStack(static_cast<size_t>(n), 0);
  std::vector<int> stack;
  std::vector<std::pair<int, int>> work;  // (animal, next parent slot to look at)
  int counter = 0, components = 0;
  std::vector<std::vector<int>> loops;

  // Each member of such a component has a parent inside it, so a step is always found. The start
  // may lie off the loop returned: walking 0, 1, 2 and then 1 again gives {1, 2}.
  const auto loopIn = [&](int start, int id) {
    std::vector<int> walk{start};
    std::vector<int> position(static_cast<size_t>(n), -1);
    position[static_cast<size_t>(start)] = 0;
    for (int at = start;;) {
      int step = -1;
      for (int p : parents[static_cast<size_t>(at)])
        if (p >= 0 && component[static_cast<size_t>(p)] == id) {
          step = p;
          break;
        }
      if (position[static_cast<size_t>(step)] >= 0)
        return std::vector<int>(walk.begin() + position[static_cast<size_t>(step)], walk.end());
      position[static_cast<size_t>(step)] = static_cast<int>(walk.size());
      walk.push_back(step);
      at = step;
    }
  };

  for (int root = 0; root < n; ++root) {
    if (index[static_cast<size_t>(root)] >= 0) continue;
    work.push_back({root, 0});
    while (!work.empty()) {
      auto& [v, slot] = work.back();
      const size_t sv = static_cast<size_t>(v);
      if (slot == 0 && index[sv] < 0) {
        index[sv] = low[sv] = counter++;
        stack.push_back(v);
        onStack[sv] = 1;
      }
      if (slot < 2) {
        const int p = parents[sv][static_cast<size_t>(slot++)];
        if (p < 0) continue;
        const size_t sp = static_cast<size_t>(p);
        // An animal seen but no longer on the stack belongs to a closed component. Its index must
        // not lower `low`, or the root test below would fail.
        if (index[sp] < 0) work.push_back({p, 0});
        else if (onStack[sp]) low[sv] = std::min(low[sv], index[sp]);
        continue;
      }
      // Nothing above v leads to an earlier animal still on the stack, so v and all that was
      // stacked after it form one component.
      if (low[sv] == index[sv]) {
        std::vector<int> members;
        int w = -1;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[static_cast<size_t>(w)] = 0;
          component[static_cast<size_t>(w)] = components;
          members.push_back(w);
        } while (w != v);
        const bool selfParent = parents[sv][0] == v || parents[sv][1] == v;
        if (members.size() > 1 || selfParent) loops.push_back(loopIn(*std::min_element(members.begin(), members.end()), components));
        ++components;
      }
      // `v` refers into `work` and is gone after the pop.
      const int done = v;
      work.pop_back();
      if (!work.empty()) {
        const size_t parent = static_cast<size_t>(work.back().first);
        low[parent] = std::min(low[parent], low[static_cast<size_t>(done)]);
      }
    }
  }
  return loops;
}

// With 1 and 2 the parents of 0, and 2 also a parent of 1, the order is 2, 1, 0. In a loop, some
// animal would come out before a parent still waiting on the stack.
std::vector<int> parentsFirst(const ParentGraph& parents) {
  const int n = static_cast<int>(parents.size());
  std::vector<char> placed(static_cast<size_t>(n), 0);
  std::vector<int> order;
  order.reserve(static_cast<size_t>(n));
  std::vector<std::pair<int, int>> work;
  for (int root = 0; root < n; ++root) {
    if (placed[static_cast<size_t>(root)]) continue;
    placed[static_cast<size_t>(root)] = 1;
    work.push_back({root, 0});
    while (!work.empty()) {
      auto& [v, slot] = work.back();
      if (slot < 2) {
        const int p = parents[static_cast<size_t>(v)][static_cast<size_t>(slot++)];
        if (p >= 0 && !placed[static_cast<size_t>(p)]) {
          placed[static_cast<size_t>(p)] = 1;  // claimed now, placed after its own parents
          work.push_back({p, 0});
        }
        continue;
      }
      order.push_back(v);
      work.pop_back();
    }
  }
  return order;
}

}  // namespace tobrin

/*
 * Works out how related each breeding dog is to the whole kennel without comparing the dogs two by
 * two. meanKinships() puts the names of both registers into one graph, trims it with cutAbove(),
 * and gives up through loopError() if a loop remains. Two sweeps over the trimmed graph follow:
 * path weights go up from the dogs, then kinship sums, which need those weights complete, come
 * back down.
 */
#include "data/pedigree/mean_kinship.h"

#include <algorithm>
#include <unordered_set>

#include "data/pedigree/ancestor_loops.h"
#include "data/pedigree/kinship.h"
#include "data/pedigree/register_graph.h"

namespace tobrin {
namespace {

// The graph with each animal's parents kept only while it is at most `last` steps above
// the nearest of the dogs; animals beyond are left without parents.
ParentGraph cutAbove(const ParentGraph& parents, const std::vector<int>& dogs, int last) {
  ParentGraph cut(parents.size(), {-1, -1});
  std::vector<int> distance(parents.size(), -1);
  std::vector<int> queue;
  for (const int dog : dogs) {
    distance[static_cast<size_t>(dog)] = 0;
    queue.push_back(dog);
  }
  for (size_t i = 0; i < queue.size(); ++i) {
    const size_t x = static_cast<size_t>(queue[i]);
    // The queue runs nearest first, so an animal reached by several lines keeps its shortest
    // distance. With 10 generations `last` is 8: an animal 8 steps up keeps its parents, and they,
    // at 9, end the pedigree.
    if (distance[x] > last) continue;
    cut[x] = parents[x];
    for (const int p : parents[x])
      if (p >= 0 && distance[static_cast<size_t>(p)] < 0) {
        distance[static_cast<size_t>(p)] = distance[x] + 1;
        queue.push_back(p);
      }
  }
  return cut;
}

Status loopError(const RegisterGraph& graph, const std::vector<int>& loop) {
  std::string text;
  for (const int animal : loop) text += std::string(graph.name(animal)) + " -> ";
  text += graph.name(loop.front());
  return Status::Error("\"" + std::string(graph.name(loop.front())) + "\" is recorded as its own ancestor: " + text);
}

}  // namespace

Result<KennelKinship> meanKinships(const PedigreeRegisters& registers, const ParentLookup& lookup, int generations) {
  KennelKinship kennel;
  kennel.generations = generations;
  RegisterGraph graph(registers, lookup);
  std::vector<int> dogs;
  for (const Register side : {Register::Dams, Register::Sires}) {
    std::unordered_set<std::string_view> seen;
    for (const RegisterRow& row : registers.rows(side)) {
      const std::string& name = row.key(lookup.mode());
      if (name.empty() || !seen.insert(name).second) continue;
      kennel.dogs.push_back({.name = name, .side = side});
      dogs.push_back(graph.add(side, name));
    }
  }
  if (dogs.empty()) return kennel;
  graph.resolve();
  const ParentGraph cut = cutAbove(graph.parents, dogs, generations - 2);
  // parentsFirst() and Kinship need a graph without loops. A loop lying wholly above the cut has
  // lost its links and raises no error.
  if (const auto loops = findLoops(cut); !loops.empty()) return loopError(graph, loops.front());

  // U_j: the path weights from every dog up to j, summed; then the sums of kinship.
  const std::vector<int> order = parentsFirst(cut);
  std::vector<double> up(cut.size(), 0), sum(cut.size(), 0);
  for (const int dog : dogs) up[static_cast<size_t>(dog)] += 1;
  // Children come before their parents here, so a weight is complete before half of it is passed
  // on.
  for (auto at = order.rbegin(); at != order.rend(); ++at)
    for (const int p : cut[static_cast<size_t>(*at)])
      if (p >= 0) up[static_cast<size_t>(p)] += up[static_cast<size_t>(*at)] / 2;
  Kinship kinship(cut);
  for (const int x : order) {
    const size_t i = static_cast<size_t>(x);
    if (up[i] == 0) continue;  // no dog descends from it
    const auto& [sire, dam] = cut[i];
    const double sampling =
        mendelianSampling(sire, dam, sire >= 0 ? kinship.inbreeding(sire) : 0, dam >= 0 ? kinship.inbreeding(dam) : 0);
    // Two full littermates as the only dogs, their parents unrelated founders: each parent has up
    // 1/2 + 1/2 = 1 and sum 1, each littermate 1/2 + 1/2 + 1/2 = 1.5, and 1.5 / 4 = 0.375 averages
    // 0.5 with itself and 0.25 with the other.
    sum[i] = sampling * up[i];
    for (const int p : cut[i])
      if (p >= 0) sum[i] += sum[static_cast<size_t>(p)] / 2;
  }
  const double pairs = 2.0 * static_cast<double>(dogs.size());
  // The two vectors match by index only until the sort.
  for (size_t k = 0; k < dogs.size(); ++k) kennel.dogs[k].mean = sum[static_cast<size_t>(dogs[k])] / pairs;
  std::sort(kennel.dogs.begin(), kennel.dogs.end(), [](const DogKinship& a, const DogKinship& b) {
    if (a.mean != b.mean) return a.mean < b.mean;
    if (a.name != b.name) return a.name < b.name;
    return a.side == Register::Dams && b.side == Register::Sires;
  });
  return kennel;
}

}  // namespace tobrin

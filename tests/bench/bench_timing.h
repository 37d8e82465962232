#pragma once
// Timing for the benchmarks: the best of a few runs, and shell commands for the reference
// tools measured beside the program.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

namespace tobrin::bench {

inline double seconds(const std::function<void()>& work, int runs = 3) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Processor time of the whole process (every thread) over one run of work, in seconds: on a
// loaded machine the figure that still says what the work costs.
inline double processorSeconds(const std::function<void()>& work) {
  const std::clock_t start = std::clock();
  work();
  return double(std::clock() - start) / CLOCKS_PER_SEC;
}

// Ours and the reference tool's, best of `runs` each, timed in turn: on a shared machine a
// stretch of load then falls on both rather than on one.
inline std::pair<double, double> secondsSideBySide(const std::function<void()>& ours,
                                                   const std::function<void()>& theirs, int runs) {
  std::pair<double, double> best{1e9, 1e9};
  for (int i = 0; i < runs; ++i) {
    best.first = std::min(best.first, seconds(ours, 1));
    best.second = std::min(best.second, seconds(theirs, 1));
  }
  return best;
}

inline void shell(const std::string& command) {
  if (std::system(command.c_str()) < 0) std::perror(command.c_str());
}

}  // namespace tobrin::bench

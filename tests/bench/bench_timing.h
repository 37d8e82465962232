#pragma once
// Timing for the benchmarks: the best of a few runs, and shell commands for the reference
// tools measured beside the program.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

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

inline void shell(const std::string& command) {
  if (std::system(command.c_str()) < 0) std::perror(command.c_str());
}

}  // namespace tobrin::bench

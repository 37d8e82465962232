#pragma once
// Memory of a process as the system counts it, for the benchmarks. Resident memory counts
// the pages of mapped files (a table read through a mapping of its file shows its whole
// size there, though the page cache holds those pages once for every process); private
// memory is the heap, the stacks and other anonymous pages: what the process alone costs.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace tobrin::bench {

struct Memory {
  double peakMb = 0;     // peak resident memory (VmHWM)
  double privateMb = 0;  // private resident memory (RssAnon), now or at its sampled peak
};

// One "Name:   1234 kB" line of /proc/<pid>/status, in MB; -1 when it cannot be read.
inline double statusMb(const std::string& pid, const char* name) {
  std::ifstream status("/proc/" + pid + "/status");
  const std::string key = std::string(name) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key)) return std::atof(line.c_str() + key.size()) / 1024;
  return -1;
}

inline Memory memoryNow() { return {statusMb("self", "VmHWM"), statusMb("self", "RssAnon")}; }

// Runs `args` (a program and its arguments, standard output to /dev/null) to its end and
// returns its peak resident memory and the peak of its private memory, sampled every
// tenth of a millisecond while it runs.
inline Memory memoryOfRun(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  Memory memory;
  if (!spawned) return memory;
  const std::string id = std::to_string(pid);
  const timespec tick{0, 100000};
  for (;;) {
    memory.privateMb = std::max(memory.privateMb, statusMb(id, "RssAnon"));
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, WNOHANG, &usage) == pid) {
      memory.peakMb = static_cast<double>(usage.ru_maxrss) / 1024;
      return memory;
    }
    ::nanosleep(&tick, nullptr);
  }
}

}  // namespace tobrin::bench

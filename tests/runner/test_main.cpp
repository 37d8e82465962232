// The main of every folder's QtTest program: a QApplication set up as QTEST_MAIN sets it up,
// then the group named by the first argument.

#include "test_main.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <QApplication>

namespace tobrin::testing {
namespace {

std::map<std::string, TestGroup>& groups() {
  static std::map<std::string, TestGroup> registered;
  return registered;
}

}  // namespace

bool registerTestGroup(const char* name, TestGroup run) {
  if (!groups().emplace(name, run).second) {
    std::fprintf(stderr, "Two test files register the test group \"%s\".\n", name);
    std::abort();
  }
  return true;
}

}  // namespace tobrin::testing

int main(int argc, char** argv) {
  const auto& groups = tobrin::testing::groups();
  const auto group = argc > 1 ? groups.find(argv[1]) : groups.end();
  if (group == groups.end()) {
    std::fprintf(stderr, "usage: %s GROUP [QtTest arguments]\ngroups:", argv[0]);
    for (const auto& [name, run] : groups) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  // QtTest sees the program's name followed by its own arguments, the group's name taken out.
  argv[1] = argv[0];
  --argc;
  ++argv;
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  return group->second(argc, argv);
}

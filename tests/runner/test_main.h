#pragma once
// One program runs the QtTest classes of a whole test folder, so the folder links once. Each
// test file registers its classes under the name CTest calls it by; the program's first
// argument picks them, and the rest goes to QtTest as usual (a test function, -v2, ...):
//
//   screens_test mating_form            every test of the mating screen
//   screens_test mating_form saveAll    one of them
//
// A file ends with TOBRIN_TEST_MAIN("mating_form", MatingFormTest) where a lone program
// would have ended with QTEST_MAIN(MatingFormTest).

#include <QtTest>

namespace tobrin::testing {

using TestGroup = int (*)(int argc, char** argv);

// Called during static initialisation by TOBRIN_TEST_MAIN; a name registered twice stops
// the program at start, as two files claiming one CTest name is a build mistake.
bool registerTestGroup(const char* name, TestGroup run);

// Runs one class as QTEST_MAIN would in a program of its own.
template <class TestClass>
int runTestClass(int argc, char** argv) {
  TestClass test;
  return QTest::qExec(&test, argc, argv);
}

// Runs each class in turn; fails if any failed.
template <class... TestClasses>
int runTestClasses(int argc, char** argv) {
  int failed = 0;
  ((failed |= runTestClass<TestClasses>(argc, argv)), ...);
  return failed;
}

}  // namespace tobrin::testing

#define TOBRIN_TEST_CONCAT_(a, b) a##b
#define TOBRIN_TEST_CONCAT(a, b) TOBRIN_TEST_CONCAT_(a, b)
#define TOBRIN_TEST_MAIN(name, ...)                                                          \
  namespace {                                                                                \
  const bool TOBRIN_TEST_CONCAT(registered_, __COUNTER__) =                                     \
      ::tobrin::testing::registerTestGroup(name, &::tobrin::testing::runTestClasses<__VA_ARGS__>); \
  }

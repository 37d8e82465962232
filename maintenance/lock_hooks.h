#pragma once
// What the lock's windows need from the program around them.

#include <functional>
#include <string>

namespace tobrin {

struct LockHooks {
  std::function<void()> endProgram;                      // "Abort" in the set-password dialog
  std::function<void(const std::string& sec)> showLock;  // the main menu's lock button for SEC
};

}  // namespace tobrin

#pragma once
// A failed copy, told the way the utility screen's error list explains it: the operating
// system's errors that mean a write-protected, missing or full medium carry the list's
// numbers; anything else is told in its own words.

#include <string>

namespace tobrin {

struct CopyError {
  int number = 0;       // 19, 21 or 112; 0 for an error the list does not explain
  std::string detail;   // the file and what went wrong, in the system's words
};

// The error list's number for an errno when writing to a target; 0 when it has none.
int errorListNumber(int err);

// "I/O Error 19 - Disk Write Protect is on." with the detail below it, or the detail alone.
std::string describe(const CopyError& error);

}  // namespace tobrin

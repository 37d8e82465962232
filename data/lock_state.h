#pragma once
// The access lock kept in the one record of "sec":
//   SEC "n"               Off         full editing
//   SEC "y", AUTH "b"     Locked      browse and print only
//   SEC "y", AUTH "e"     Authorised  full editing until the end of the run

namespace tobrin {

class Table;

enum class LockState { Off, Locked, Authorised };

LockState lockState(const Table& sec);
// Whether this run may only browse and print: screens refuse edits, and restore and bulk
// deletion are refused.
bool editingLocked(const Table& sec);

}  // namespace tobrin

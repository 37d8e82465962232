/*
 * Derives the lock from the record's text on each call and keeps no copy of it.
 */
#include "data/lock_state.h"

#include "data/table.h"

namespace tobrin {

LockState lockState(const Table& sec) {
  // AUTH counts only while SEC is "y".
  if (sec.text("SEC") != "y") return LockState::Off;
  return sec.text("AUTH") == "e" ? LockState::Authorised : LockState::Locked;
}

bool editingLocked(const Table& sec) { return sec.text("SEC") == "y" && sec.text("AUTH") == "b"; }

}  // namespace tobrin

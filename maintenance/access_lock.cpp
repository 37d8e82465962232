/*
 * Checks a typed password against the lock record and writes that record; after passwordIsRight()
 * succeeds, the result of migrationFor() goes to writeLock(), which turns a clear PW into a
 * PWHASH.
 */
#include "maintenance/access_lock.h"

#include "data/table.h"

namespace tobrin {

bool passwordIsRight(const Table& sec, const Secret& typed) {
  const std::string hash = sec.text("PWHASH");
  if (!hash.empty()) return passwordMatchesHash(typed, hash);
  Secret clear(sec.text("PW"));
  return sameSecret(typed.view(), clear.view());
}

const Secret* migrationFor(const Table& sec, const Secret& typed) {
  return sec.text("PWHASH").empty() ? &typed : nullptr;
}

Status writeLock(Table& sec, std::string_view secFlag, std::string_view auth, const Secret* password) {
  std::string hash;
  if (password) {
    // The hash is made before edit() opens the record, so a failure here leaves nothing to cancel.
    auto made = hashPassword(*password);
    if (!made.ok()) return made.status();
    hash = std::move(made.value());
  }
  if (Status s = sec.edit(); !s.ok()) return s;
  Status s;
  if (s.ok() && !secFlag.empty()) s = sec.setText("SEC", secFlag);
  if (s.ok() && !auth.empty()) s = sec.setText("AUTH", auth);
  if (s.ok() && password) s = sec.setText("PWHASH", hash);
  if (s.ok() && password) s = sec.clear("PW");
  if (s.ok()) s = sec.post();
  // Once one step fails the rest are skipped and the whole edit is dropped.
  if (!s.ok()) sec.cancel();
  return s;
}

Status startRun(Table& sec) {
  if (lockState(sec) != LockState::Authorised) return Status::Ok();
  return writeLock(sec, "", "b");
}

}  // namespace tobrin

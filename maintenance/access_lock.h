#pragma once
// Setting and checking the access lock (data/lock_state.h says what its states mean).
// The password is kept only as its hash (PWHASH). A table written before PWHASH existed
// may hold it in clear in PW; that one is accepted as typed and replaced by its hash in
// the save that follows the first successful check.

#include <string>
#include <string_view>

#include "data/lock_state.h"
#include "data/status.h"
#include "maintenance/password_hash.h"

namespace tobrin {

class Table;

// Whether the typed password is the lock's: against PWHASH, or against a clear PW of an
// older table when PWHASH is empty.
bool passwordIsRight(const Table& sec, const Secret& typed);

// Writes the lock record in one save: SEC and AUTH (an empty flag is left as it is) and,
// with `password`, its hash to PWHASH with PW emptied. `password` may be the typed one
// that matched a clear PW (passwordIsRight), which is then moved to PWHASH in the same save.
Status writeLock(Table& sec, std::string_view secFlag, std::string_view auth, const Secret* password = nullptr);

// The password to pass to writeLock after a successful check: the typed one when the
// table still keeps its password in clear, otherwise none.
const Secret* migrationFor(const Table& sec, const Secret& typed);

// At the start of a run a lock that is on drops back to browse-only, so nothing before
// the password dialog (the getting-started screen's lists) can edit with the last run's
// authorisation.
Status startRun(Table& sec);

}  // namespace tobrin

#pragma once
// Restore, all or nothing:
//  - the backup's files are checked as the tables they will form (the database's own
//    files standing in for kinds not restored) while they are copied under temporary
//    names into the database folder;
//  - the open tables are closed, the whole set is committed in one step by the table
//    store's rewrite (rewrite.h: a flushed journal naming every file, the renames, the
//    journal removed), and the tables are opened again as they were.
// A crash after the journal is complete is finished at the next start
// (finishInterruptedRestore); a crash before it leaves the old database, and each
// table's temporary files are removed when it is next opened.

#include <optional>
#include <string>
#include <vector>

#include "data/status.h"
#include "maintenance/file_set_copy.h"

namespace tobrin {

class DataModule1;

// The check's findings for the tables the restore touches; empty when they are sound.
std::vector<std::string> checkRestoredTables(const FileSet& restore);

struct PreparedRestore {
  std::optional<CopyError> error;     // the copy failed
  std::vector<std::string> findings;  // the backup is not a sound set of tables
  bool ok() const { return !error && findings.empty(); }
};
// The check and the copy side by side; unless both succeed the temporary files are removed.
PreparedRestore prepareRestore(const FileSet& restore, const CopyProgress& progress);

Status commitRestore(DataModule1& data, const FileSet& restore);

// Run before any table of the folder is opened.
Status finishInterruptedRestore(const std::string& folder);

}  // namespace tobrin

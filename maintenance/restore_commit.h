#pragma once
// The last steps of a restore, which make it all or nothing:
//  - the copied files (still under their temporary names in the database folder) are
//    checked as the tables they will form, with the database's own files standing in for
//    kinds not restored;
//  - the open tables are closed, a journal naming the files is written and flushed, the
//    temporary files are renamed into place, the journal is removed, and the tables are
//    opened again as they were.
// A crash after the journal is complete is finished at the next start
// (finishInterruptedRestore); a crash before it leaves the old database, and the
// temporary files are removed.

#include <string>
#include <vector>

#include "data/status.h"
#include "maintenance/file_set_copy.h"

namespace tobrin {

class DataModule1;

// The check's findings for the tables the restore touches; empty when they are sound.
std::vector<std::string> checkRestoredTables(const FileSet& restore);

Status commitRestore(DataModule1& data, const FileSet& restore);

// Run before any table of the folder is opened.
Status finishInterruptedRestore(const std::string& folder);

}  // namespace tobrin

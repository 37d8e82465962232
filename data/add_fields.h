#pragma once
// Bringing an older table file up to the schema: fields the schema declares that the file
// lacks are added at the end of each record, empty; every record (deleted ones too) keeps
// its place and its values. The .DBF is rewritten under a temporary name and committed as
// one step (rewrite.h), so a crash leaves either the old file or the new one.
//
// Memo fields cannot be added this way (they would need a memo file the table does not
// have); such a schema change is refused with a message.

#include <string>

#include "data/schema.h"
#include "data/status.h"

namespace tobrin {

// Returns true when fields were added, false when the file already had them all. The
// table must not be open anywhere (the rewrite takes the file's exclusive lock).
Result<bool> addMissingFields(const std::string& folder, const TableSpec& spec);

// The tables whose records gained fields after databases were in use: the lock table (the
// password's hash) and the preferences (the inbreeding generations, the pedigrees' paper).
// Each that lacks a field gains it as above. One that has them all, or is not there, is only
// read, never locked, so this may run while the program has the database open.
Status addFieldsTablesGained(const std::string& folder);

}  // namespace tobrin

#pragma once
// Replacing a table's files as one step, for pack and empty, so that a crash at any
// instant leaves either the old table or the new one, never a mix.
//
// The order:
//  1. every new file is written under its temporary name (final name + ".tobrin-new")
//     and flushed to disk;
//  2. the commit marker (the .DBF name + ".tobrin-commit") is written, listing the files
//     and ending with "end", then flushed with its folder: from here the new table wins;
//  3. each temporary file is renamed over its final name, and the folder flushed;
//  4. the marker is removed and the folder flushed.
// recover(), run when a table is opened with the files to itself, finishes steps 3 and 4
// when a complete marker exists and otherwise removes the temporary files (the old table
// stays).

#include <string>
#include <vector>

#include "data/status.h"

namespace tobrin::rewrite {

std::string temporaryPath(const std::string& finalPath);
// The commit marker of a rewrite of the table at dbfPath; while it or the table's temporary
// file exists, a rewrite was cut short and recover() has work to do.
std::string markerPath(const std::string& dbfPath);
Status commit(const std::string& dbfPath, const std::vector<std::string>& finalPaths);
// Puts in *what, for a message, what it did: finished an interrupted rewrite, undid one,
// or nothing (empty).
Status recover(const std::string& dbfPath, std::string* what);

}  // namespace tobrin::rewrite

#pragma once
// Copying a set of database files between two folders so that the target never holds a
// mix of old and new files: every file is first written under a temporary name
// (the table store's, rewrite.h) and flushed to disk; only when all of them are complete are they
// renamed into place. A failure on the way removes the temporary files and leaves every
// earlier file of the target as it was.
//
// Plain C++ and POSIX; safe to run off the interface thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/status.h"
#include "maintenance/copy_error.h"

namespace tobrin {

struct FileSet {
  std::string from;                             // folder read
  std::string to;                               // folder written
  std::vector<std::vector<std::string>> kinds;  // plain file names, per kind, in copy order
};

// Called after each file with the kind and the share of that kind's files done (0..100).
using CopyProgress = std::function<void(size_t kind, int percent)>;

std::string temporaryName(const std::string& name);

// Writes every file of the set to its temporary name in `to`, flushed. On failure the
// temporary files written so far are removed.
std::optional<CopyError> copyToTemporaries(const FileSet& set, const CopyProgress& progress);
// Replaces the set's files by their temporary files in one step, through a commit marker
// in the target folder (rewrite.h): a power cut leaves the earlier set or the new one,
// once finishInterruptedBackup has run.
std::optional<CopyError> renameIntoPlace(const FileSet& set);
void removeTemporaries(const FileSet& set);

// copyToTemporaries, then renameIntoPlace: the whole backup.
std::optional<CopyError> copyFileSet(const FileSet& set, const CopyProgress& progress);

// Finishes a backup into `folder` that was cut off after its set was complete, or drops one
// cut off before. Run before the folder's files are read or written again.
Status finishInterruptedBackup(const std::string& folder);

// Copies one file to `target` (created or truncated) and flushes it. Errors of the target
// carry the error list's numbers; errors of the source are told in their own words.
std::optional<CopyError> copyOneFile(const std::string& source, const std::string& target);

}  // namespace tobrin

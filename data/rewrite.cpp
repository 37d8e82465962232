/*
 * Puts finished temporary files in place of a table's files, and settles what an interrupted
 * replacement left. commit() records the final names in a marker, renames the files and removes
 * the marker. recover() reads that marker: with its end line present it repeats the renames still
 * due, otherwise it deletes the temporary files. The folder is flushed between steps because their
 * order on disk decides which way recovery goes.
 */
#include "data/rewrite.h"

#include <sstream>

#include "data/file_io.h"

namespace tobrin::rewrite {
namespace {

constexpr const char* kTemporarySuffix = ".tobrin-new";
constexpr const char* kMarkerSuffix = ".tobrin-commit";
constexpr const char* kMarkerEnd = "end";

std::string stemOf(const std::string& dbfPath) {
  const size_t dot = dbfPath.rfind('.');
  return dot == std::string::npos ? dbfPath : dbfPath.substr(0, dot);
}

}  // namespace

std::string temporaryPath(const std::string& finalPath) { return finalPath + kTemporarySuffix; }

std::string markerPath(const std::string& dbfPath) { return dbfPath + kMarkerSuffix; }

// The temporary files must be complete before the call. A failure returns at once and leaves the
// marker and remaining files for recover().
Status commit(const std::string& dbfPath, const std::vector<std::string>& finals) {
  const std::string folder = fileio::folderOf(dbfPath);
  const std::string marker = markerPath(dbfPath);
  // The temporary files' names reach the disk before the marker can: a complete marker
  // beside a temporary file whose name was lost would finish a mix of old and new files.
  if (Status s = fileio::syncFolder(folder); !s.ok()) return s;
  {
    std::string text;
    for (const std::string& f : finals) text += f + "\n";
    // Written last, so a marker cut short lacks this line and does not count as complete.
    text += std::string(kMarkerEnd) + "\n";
    auto file = fileio::File::create(marker);
    if (!file.ok()) return file.status();
    if (Status s = file->write(0, text); !s.ok()) return s;
    if (Status s = file->sync(); !s.ok()) return s;
  }
  // Were a rename to reach the disk before the marker's name, recover() would see no marker and
  // delete the files still waiting, leaving a mix.
  if (Status s = fileio::syncFolder(folder); !s.ok()) return s;
  for (const std::string& f : finals)
    if (Status s = fileio::rename(temporaryPath(f), f); !s.ok()) return s;
  if (Status s = fileio::syncFolder(folder); !s.ok()) return s;
  if (Status s = fileio::remove(marker); !s.ok()) return s;
  return fileio::syncFolder(folder);
}

Status recover(const std::string& dbfPath, std::string* what) {
  what->clear();
  const std::string folder = fileio::folderOf(dbfPath);
  const std::string marker = markerPath(dbfPath);
  std::vector<std::string> listed;
  bool complete = false;
  if (fileio::exists(marker)) {
    auto file = fileio::File::open(marker, false);
    if (!file.ok()) return file.status();
    auto text = file->read(0, 64 * 1024);
    if (!text.ok()) return text.status();
    std::istringstream lines(*text);
    // The files are found beside the marker, whatever folder the marker names: a backup's
    // removable disk may be mounted under another name when its backup is finished.
    for (std::string line; std::getline(lines, line);) {
      // A listed "/a/dams.DBF" beside a marker in "/b" becomes "/b/dams.DBF"; a line without a
      // slash is taken whole, since npos + 1 is 0.
      if (line == kMarkerEnd) complete = true;
      else if (!line.empty()) listed.push_back(folder + "/" + line.substr(line.rfind('/') + 1));
    }
  }
  bool changed = !listed.empty() || complete;
  if (complete) {
    for (const std::string& f : listed)
      if (fileio::exists(temporaryPath(f)))
        if (Status s = fileio::rename(temporaryPath(f), f); !s.ok()) return s;
  } else {
    const std::string stem = stemOf(dbfPath);
    for (const std::string& f : {dbfPath, stem + ".DBT", stem + ".MDX", stem + ".dbt", stem + ".mdx"}) {
      if (fileio::exists(temporaryPath(f))) {
        changed = true;
        if (Status s = fileio::remove(temporaryPath(f)); !s.ok()) return s;
      }
    }
  }
  // An empty marker sets no change, yet its existence still leads to its removal below.
  if (!changed && !fileio::exists(marker)) return Status::Ok();
  *what = complete ? "finished an interrupted pack or empty" : "undid an interrupted pack, empty or index update";
  if (Status s = fileio::syncFolder(folder); !s.ok()) return s;
  if (Status s = fileio::remove(marker); !s.ok()) return s;
  return fileio::syncFolder(folder);
}

}  // namespace tobrin::rewrite

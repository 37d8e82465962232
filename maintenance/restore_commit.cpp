#include "maintenance/restore_commit.h"

#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "data/check.h"
#include "data/data_module.h"
#include "data/file_io.h"
#include "data/schema.h"

namespace tobrin {
namespace {

// The journal: one restored file name per line, then "end". Without "end" it was cut
// short and the restore had not begun replacing files.
constexpr const char* kJournalName = "tobrin-restore.tobrin-commit";
constexpr const char* kJournalEnd = "end";

const char* const kKinds[] = {".DBF", ".DBT", ".MDX"};

bool sameText(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

// A scratch folder removed with everything in it when it goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-restore-check-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::vector<std::string> checkRestoredTables(const FileSet& restore) {
  std::vector<std::string> findings;
  ScratchFolder scratch;
  if (scratch.path().empty()) return {"Cannot make a folder to check the backup in: " + fileio::errnoText(errno)};
  for (const TableSpec& spec : allTables()) {
    bool touched = false;
    std::vector<std::pair<std::string, std::string>> links;  // name in the scratch folder, file it stands for
    for (const char* ext : kKinds) {
      std::string standsFor;
      for (const auto& names : restore.kinds)
        for (const std::string& name : names)
          if (sameText(name, spec.file + ext)) standsFor = restore.from + "/" + name;
      if (!standsFor.empty()) touched = true;
      else if (const std::string own = fileio::findInFolder(restore.to, spec.file + ext); fileio::exists(own))
        standsFor = own;
      if (!standsFor.empty()) links.emplace_back(scratch.path() + "/" + spec.file + ext, standsFor);
    }
    if (!touched) continue;
    for (const auto& [link, target] : links)
      if (::symlink(target.c_str(), link.c_str()) != 0)
        return {link + ": cannot prepare the check: " + fileio::errnoText(errno)};
    for (std::string& line : checkTable(scratch.path(), spec)) findings.push_back(std::move(line));
  }
  return findings;
}

PreparedRestore prepareRestore(const FileSet& restore, const CopyProgress& progress) {
  PreparedRestore prepared;
  // Reading for the check and copying overlap: the restore then takes about as long as
  // the copy alone.
  std::thread check([&] { prepared.findings = checkRestoredTables(restore); });
  prepared.error = copyToTemporaries(restore, progress);
  check.join();
  if (!prepared.ok()) removeTemporaries(restore);
  return prepared;
}

Status commitRestore(DataModule1& data, const FileSet& restore) {
  const std::string journal = restore.to + "/" + kJournalName;
  {
    std::string text;
    for (const auto& names : restore.kinds)
      for (const std::string& name : names) text += name + "\n";
    text += std::string(kJournalEnd) + "\n";
    auto file = fileio::File::create(journal);
    if (!file.ok()) return file.status();
    if (Status s = file->write(0, text); !s.ok()) return s;
    if (Status s = file->sync(); !s.ok()) return s;
  }
  if (Status s = fileio::syncFolder(restore.to); !s.ok()) return s;

  // The files are replaced under the tables that have them open; each is opened again as
  // many times as it was held.
  std::vector<std::pair<Table*, int>> wasOpen;
  for (const auto& table : data.tables())
    if (table->isOpen()) {
      wasOpen.emplace_back(table.get(), table->openCount());
      table->closeAll();
    }
  Status status = finishInterruptedRestore(restore.to);
  for (auto& [table, count] : wasOpen)
    for (int i = 0; i < count; ++i)
      if (Status s = table->open(); !s.ok() && status.ok()) status = s;
  return status;
}

Status finishInterruptedRestore(const std::string& folder) {
  const std::string journal = folder + "/" + kJournalName;
  if (!fileio::exists(journal)) return Status::Ok();
  auto file = fileio::File::open(journal, false);
  if (!file.ok()) return file.status();
  auto text = file->read(0, 1 << 20);
  if (!text.ok()) return text.status();
  std::vector<std::string> names;
  bool complete = false;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    if (line == kJournalEnd) complete = true;
    else if (!line.empty()) names.push_back(line);
  }
  for (const std::string& name : names) {
    const std::string temporary = folder + "/" + temporaryName(name);
    if (!fileio::exists(temporary)) continue;
    Status s = complete ? fileio::rename(temporary, folder + "/" + name) : fileio::remove(temporary);
    if (!s.ok()) return s;
  }
  if (Status s = fileio::syncFolder(folder); !s.ok()) return s;
  if (Status s = fileio::remove(journal); !s.ok()) return s;
  return fileio::syncFolder(folder);
}

}  // namespace tobrin

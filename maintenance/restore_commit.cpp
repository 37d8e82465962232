#include "maintenance/restore_commit.h"

#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "data/add_fields.h"
#include "data/check.h"
#include "data/data_module.h"
#include "data/file_io.h"
#include "data/rewrite.h"
#include "data/schema.h"

namespace tobrin {
namespace {

// The restore's journal is the table store's commit marker (rewrite.h) under a name of its
// own ("tobrin-restore.tobrin-commit"): it lists every restored file, so the whole set is
// replaced as one step.
std::string journalStem(const std::string& folder) { return folder + "/tobrin-restore"; }

const char* const kKinds[] = {".DBF", ".DBT", ".MDX"};
const char* const kLockTable = "sec";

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

// A backup made before tables gained fields lacks them: the lock table the password's hash
// (PWHASH), the preferences the inbreeding generations and the pedigrees' paper (COI_GEN,
// LETTER). The restore adds them (addFieldsTablesGained), so the check does not ask for them.
TableSpec olderLayoutAccepted(const TableSpec& spec) {
  TableSpec accepted = spec;
  std::erase_if(accepted.fields, [&](const FieldSpec& f) {
    return (spec.file == kLockTable && f.name == "PWHASH") ||
           (spec.file == "dogdef" && (f.name == "COI_GEN" || f.name == "LETTER"));
  });
  return accepted;
}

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
    for (std::string& line : checkTable(scratch.path(), olderLayoutAccepted(spec))) findings.push_back(std::move(line));
  }
  return findings;
}

PreparedRestore prepareRestore(const FileSet& restore, const CopyProgress& progress) {
  PreparedRestore prepared;
  // A backup cut off while it replaced its files is finished before anything reads them.
  if (Status s = finishInterruptedBackup(restore.from); !s.ok()) {
    prepared.error = CopyError{0, s.message()};
    return prepared;
  }
  // Reading for the check and copying overlap: the restore then takes about as long as
  // the copy alone.
  std::thread check([&] { prepared.findings = checkRestoredTables(restore); });
  prepared.error = copyToTemporaries(restore, progress);
  check.join();
  if (!prepared.ok()) removeTemporaries(restore);
  return prepared;
}

Status commitRestore(DataModule1& data, const FileSet& restore) {
  std::vector<std::string> finals;
  for (const auto& names : restore.kinds)
    for (const std::string& name : names) finals.push_back(restore.to + "/" + name);
  // The files are replaced under the tables that have them open; each is opened again as
  // many times as it was held.
  std::vector<std::pair<Table*, int>> wasOpen;
  for (const auto& table : data.tables())
    if (table->isOpen()) {
      wasOpen.emplace_back(table.get(), table->openCount());
      table->closeAll();
    }
  Status status = rewrite::commit(journalStem(restore.to), finals);
  if (status.ok()) status = addFieldsTablesGained(restore.to);
  for (auto& [table, count] : wasOpen)
    for (int i = 0; i < count; ++i)
      if (Status s = table->open(); !s.ok() && status.ok()) status = s;
  return status;
}

// What the recovery did is not reported: a restore gives its own messages.
Status finishInterruptedRestore(const std::string& folder) {
  std::string what;
  return rewrite::recover(journalStem(folder), &what);
}

}  // namespace tobrin

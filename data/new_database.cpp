#include "data/new_database.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "data/dbf_header.h"
#include "data/file_io.h"
#include "data/mdx.h"
#include "data/memo_file.h"
#include "data/schema.h"
#include "data/table.h"

namespace tobrin {
namespace {

// Where a new table is made before it joins the database (createMissingTables).
constexpr const char* kStagingFolder = ".tobrin-new-table";

// Starting lists a breeder would otherwise type in before the first register record.
const std::vector<std::string> kBreeds = {
    "Beagle", "Border Collie", "Boxer", "Bulldog", "Cavalier King Charles", "Chihuahua", "Cocker Spaniel",
    "Dachshund", "Doberman Pinscher", "German Shepherd", "Golden Retriever", "Great Dane", "Labrador Retriever",
    "Maltese", "Miniature Schnauzer", "Pomeranian", "Poodle", "Rottweiler", "Shetland Sheepdog", "Shih Tzu",
    "Siberian Husky", "Yorkshire Terrier"};
const std::vector<std::string> kSources = {"Bred", "Purchased", "Co-owned", "Leased", "Gift", "Rescue"};
const std::vector<std::string> kStatuses = {"Active", "Retired", "Sold", "Placed", "Co-owned", "Deceased"};

Status makeFolder(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
        return Status::Error(partial + ": cannot create the folder: " + fileio::errnoText(errno));
    }
    if (i < path.size()) partial += path[i];
  }
  return Status::Ok();
}

}  // namespace

Status createTable(const std::string& folder, const TableSpec& spec) {
  const dbf::Header header = dbf::headerFor(spec);
  auto file = fileio::File::create(folder + "/" + spec.file + ".DBF");
  if (!file.ok()) return file.status();
  if (Status s = file->write(0, dbf::serializeHeader(header) + static_cast<char>(dbf::kEndOfFile)); !s.ok()) return s;
  if (Status s = file->sync(); !s.ok()) return s;
  if (spec.hasMemo()) {
    auto memo = MemoFile::create(folder + "/" + spec.file + ".DBT", spec.file, true);
    if (!memo.ok()) return memo.status();
    if (Status s = memo->sync(); !s.ok()) return s;
  }
  if (!spec.tags.empty()) {
    std::vector<MdxTag> tags;
    for (const TagSpec& t : spec.tags) tags.push_back({t.name, t.field, spec.field(t.field)->width, {}});
    if (Status s = writeMdx(folder + "/" + spec.file + ".MDX", spec.file, tags); !s.ok()) return s;
  }
  return Status::Ok();
}

namespace {

bool isBackupList(const std::string& file) {
  return file == "DBFnames" || file == "DBTnames" || file == "MDXnames";
}

// The name `table` has in the backup list `list`, or empty when the list leaves it out.
std::string backupName(const std::string& list, const TableSpec& table) {
  // The expense screen's scratch table is rebuilt whenever that screen opens, and its
  // name would not fit FILENAME's 15 characters anyway.
  if (table.file == "workingtable") return {};
  const std::string ext = list.substr(0, 3);
  const bool has = ext == "DBF" || (ext == "DBT" && table.hasMemo()) || (ext == "MDX" && !table.tags.empty());
  return has ? table.file + "." + ext : std::string();
}

Status addRecords(Table& table, const std::vector<std::vector<std::pair<std::string, std::string>>>& records) {
  if (Status s = table.open(); !s.ok()) return s;
  for (const auto& record : records) {
    Status s = table.append();
    for (const auto& [field, value] : record)
      if (s.ok()) s = table.setText(field, value);
    if (s.ok()) s = table.post();
    if (!s.ok()) {
      table.close();
      return s;
    }
  }
  table.close();
  return Status::Ok();
}

std::vector<std::vector<std::pair<std::string, std::string>>> oneFieldRows(const std::string& field,
                                                                          const std::vector<std::string>& values) {
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (const std::string& v : values) rows.push_back({{field, v}});
  return rows;
}

Status fillStartingContent(const std::string& folder, const TableSpec& spec, const StartingContent& c) {
  Table table(spec, folder);
  if (spec.file == "dogdef")
    return addRecords(table, {{{"PHOTO", "y"},
                               {"EXAMPLE", c.placeholderPicture},
                               {"FLAT", "y"},
                               {"HINTS", "y"},
                               {"SOUND", "y"},
                               {"DEFSOUND", c.errorSound},
                               {"SOUND_NAME", c.errorSound},
                               {"START", "y"},
                               {"STATUSBAR", "y"},
                               {"GEST", "63"},
                               {"REG_NAME", "n"},
                               {"RECORDNO", "1"}}});
  if (spec.file == "sec") return addRecords(table, {{{"SEC", "n"}, {"AUTH", "b"}}});
  if (spec.file == "breeds") return addRecords(table, oneFieldRows("BREED_LIST", kBreeds));
  if (spec.file == "obtained") return addRecords(table, oneFieldRows("ACQ_LIST", kSources));
  if (spec.file == "disp") return addRecords(table, oneFieldRows("STATUS", kStatuses));
  if (isBackupList(spec.file)) {
    std::vector<std::string> names;
    for (const TableSpec& t : allTables())
      if (std::string name = backupName(spec.file, t); !name.empty()) names.push_back(name);
    return addRecords(table, oneFieldRows("FILENAME", names));
  }
  return Status::Ok();
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A database from before a table existed gains the table's files in the backup lists it
// already has, so backup and restore keep the new table like the others. Names a list
// holds already, in any case, are left alone.
Status listNewTables(const std::string& folder, const std::vector<std::string>& created) {
  for (const TableSpec& list : allTables()) {
    if (!isBackupList(list.file) || std::find(created.begin(), created.end(), list.file) != created.end()) continue;
    std::vector<std::string> missing;
    for (const std::string& file : created)
      if (std::string name = backupName(list.file, *findTable(file)); !name.empty()) missing.push_back(name);
    if (missing.empty()) continue;
    Table table(list, folder);
    if (Status s = table.open(); !s.ok()) return s;
    table.first();
    for (int64_t i = 0; i < table.recordCount(); ++i, table.next())
      std::erase_if(missing, [&](const std::string& name) { return lowered(name) == lowered(table.text("FILENAME")); });
    table.close();
    if (Status s = addRecords(table, oneFieldRows("FILENAME", missing)); !s.ok()) return s;
  }
  return Status::Ok();
}

}  // namespace

std::string defaultDatabaseFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg == '/') base = xdg;
  else base = std::string(std::getenv("HOME") ? std::getenv("HOME") : ".") + "/.local/share";
  return base + "/tobrin/newtobrin";
}

// Each table is made whole in a folder of its own inside the database, then moved in with
// its .DBF last: a table whose .DBF is there is complete, so a full disk or a crash half-way
// leaves no half-made table that a later run would take for a whole one.
Result<std::vector<std::string>> createMissingTables(const std::string& folder, const StartingContent& content) {
  if (Status s = makeFolder(folder); !s.ok()) return s;
  const std::string staging = folder + "/" + kStagingFolder;
  std::error_code ignored;
  std::filesystem::remove_all(staging, ignored);  // what an interrupted run left
  std::vector<std::string> created;
  for (const TableSpec& spec : allTables()) {
    if (fileio::exists(fileio::findInFolder(folder, spec.file + ".DBF"))) continue;
    Status s = makeFolder(staging);
    if (s.ok()) s = createTable(staging, spec);
    if (s.ok()) s = fillStartingContent(staging, spec, content);
    for (const char* ext : {".DBT", ".MDX", ".DBF"}) {
      const std::string made = staging + "/" + spec.file + ext;
      if (s.ok() && fileio::exists(made)) s = fileio::rename(made, folder + "/" + spec.file + ext);
    }
    std::filesystem::remove_all(staging, ignored);
    if (!s.ok()) return s;
    created.push_back(spec.file);
  }
  if (!created.empty()) {
    if (Status s = listNewTables(folder, created); !s.ok()) return s;
    if (Status s = fileio::syncFolder(folder); !s.ok()) return s;
  }
  return created;
}

}  // namespace tobrin

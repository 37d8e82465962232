/*
 * Walks a list table from its first record to its last and gathers the file names it holds, giving
 * up on the whole list at the first name that fails the check. The check answers with a reason in
 * words, and an empty reason means the name passes.
 */
#include "maintenance/backup_lists.h"

#include "data/table.h"

namespace tobrin {

std::string unsafeFileName(std::string_view name) {
  if (name.empty()) return "an empty name";
  if (name == "." || name == "..") return "a folder, not a file";
  for (char c : name) {
    if (c == '/' || c == '\\') return "a path, not a plain file name";
    if (c == ':') return "a drive or device name";
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20
    // without the cast.
    if (static_cast<unsigned char>(c) < 0x20) return "a name with control characters";
  }
  return {};
}

Result<std::vector<std::string>> listedFiles(Table& list) {
  std::vector<std::string> names;
  const std::string listName = list.spec() ? list.spec()->file : list.name();
  list.first();
  for (int64_t i = 0; i < list.recordCount(); ++i, list.next()) {
    const std::string name = list.text("FILENAME");
    if (const std::string why = unsafeFileName(name); !why.empty())
      return Status::Error("The backup list \"" + listName + "\" names \"" + name + "\" in record " +
                           std::to_string(list.recNo()) + ": " + why + ". Nothing was copied; correct the list first.");
    names.push_back(name);
  }
  list.first();
  return names;
}

}  // namespace tobrin

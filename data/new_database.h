#pragma once
// Creating the kennel database: every missing table file with its starting content.

#include <string>
#include <vector>

#include "data/schema.h"
#include "data/status.h"

namespace tobrin {

struct StartingContent {
  std::string placeholderPicture;  // dogdef.EXAMPLE and the main menu's default picture
  std::string errorSound;          // dogdef.DEFSOUND and SOUND_NAME
};

// The default database folder: $XDG_DATA_HOME/tobrin/newtobrin (~/.local/share/...).
std::string defaultDatabaseFolder();

// Writes one empty table: its .DBF, and its .DBT and .MDX where the table has memo fields
// or index tags.
// Overwrites files of the same name.
Status createTable(const std::string& folder, const TableSpec& spec);

// Creates the folder if needed and every table whose .DBF is missing, with its starting
// records; backup lists that existed already gain the new tables' files. Existing tables
// are not otherwise touched. Returns the file names (stems) of the tables it created,
// empty when all existed.
Result<std::vector<std::string>> createMissingTables(const std::string& folder,
                                                     const StartingContent& content);

}  // namespace tobrin

#pragma once
// Checking a kennel database folder against the schema, reading the files only.
//
// For every table of allTables(): the .DBF exists and its header reads; every field of the
// schema is there with its type (and, for text, its width; extra fields are fine); the
// header's record count fits the file, and nothing but the end marker follows the last
// record; every memo pointer of every record names a memo that lies inside the .DBT; and
// for a table with index tags, the .MDX holds each tag with exactly one key per record,
// equal to that record's field bytes, in key order.

#include <string>
#include <vector>

#include "data/schema.h"

namespace tobrin {

// One line per problem, each beginning with the name of the file it is in ("dogs.DBT: ...").
// Empty when the database is sound. Many records with the same fault give a few lines
// and a count of the rest.
std::vector<std::string> checkDatabase(const std::string& folder);
std::vector<std::string> checkTable(const std::string& folder, const TableSpec& spec);

// Opens every table of the folder that exists, so that each finishes what an interrupted
// write left (Table::open), and returns what was recovered, a line each. A table that
// cannot be opened, or only for reading, is left as it is for the check to describe.
std::vector<std::string> recoverDatabase(const std::string& folder);

}  // namespace tobrin

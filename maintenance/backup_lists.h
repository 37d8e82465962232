#pragma once
// The three lists of database files that backup and restore copy ("DBFnames",
// "DBTnames", "MDXnames", one FILENAME per record). A name is used only when it is a plain
// file name, so that nothing outside the two folders is ever read or written.

#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"

namespace tobrin {

class Table;

// Empty when `name` is a plain file name; otherwise why it is not.
std::string unsafeFileName(std::string_view name);

// The FILENAME of every record of an open list table, in table order. A name that is not
// a plain file name is refused with a message naming it and the list.
Result<std::vector<std::string>> listedFiles(Table& list);

}  // namespace tobrin

#pragma once
// The kennel database's tables, declared once as data: file name, fields in file order
// with type and width, display formats, required flags and index tags. Everything else
// (creating files, checking layouts, CSV, the screens' bindings) reads this list.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tobrin {

enum class FieldType { Text, SmallInt, Float, Currency, Date, Memo };

struct FieldSpec {
  std::string name;           // upper case, at most 10 characters
  FieldType type = FieldType::Text;
  int width = 20;             // characters, for Text; other types have fixed widths (dbf_format.h)
  std::string displayFormat;  // date format letters, e.g. "dddd, mmmm dd, yyyy"; empty = short date
  bool required = false;      // post refuses an empty value
  // A smallint counting things (pups, days): the screens' boxes for it, and an import,
  // refuse negative values.
  bool count = false;
};

struct TagSpec {
  std::string name;   // tag name as stored in the production index
  std::string field;  // the plain field the tag sorts on
};

struct TableSpec {
  std::string object;  // the data module's name for the table: "Dogs", "pens", ...
  std::string file;    // file name without extension: "dogs" (dogs.DBF, dogs.DBT, dogs.MDX)
  std::vector<FieldSpec> fields;
  std::vector<TagSpec> tags;
  std::string alwaysSelectedTag;  // a tag selected whenever the table is open ("obtained")
  bool singleRecord = false;      // "dogdef", "sec", "headers": screens read and edit record 1
  // false where the program reaches the file's own fields by name and declares none
  // ("disp"); the fields above are then only what a new database is created with.
  bool declaresFields = true;

  bool hasMemo() const;
  const FieldSpec* field(std::string_view name) const;  // case-insensitive; nullptr if none
};

// Every table of the database, in the order of the data module.
std::span<const TableSpec> allTables();
// By object name ("Dogs") or file name ("dogs"), case-insensitive; nullptr if none.
const TableSpec* findTable(std::string_view objectOrFile);

}  // namespace tobrin

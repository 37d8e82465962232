/*
 * Supplies table tests with a scratch folder, a sample table layout and ways to fill and read
 * tables. A test creates the files from the layout, opens a Table on them, and adds records
 * through append, setText and post. Raw file reads and writes bypass the Table, so tests can
 * compare bytes on disk.
 */
#include "tests/data/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/new_database.h"

namespace tobrin::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
  path_ = ::mkdtemp(pattern.data());
}

TempFolder::~TempFolder() { std::filesystem::remove_all(path_); }

const TableSpec& petsSpec() {
  static const TableSpec spec = [] {
    TableSpec s;
    s.object = "Pets";
    s.file = "pets";
    s.fields = {{"NAME", FieldType::Text, 20, {}, false},     {"AGE", FieldType::SmallInt, 0, {}, false},
                {"WEIGHT", FieldType::Float, 0, {}, false},   {"PRICE", FieldType::Currency, 0, {}, false},
                {"BORN", FieldType::Date, 0, {}, false},      {"NOTES", FieldType::Memo, 0, {}, false}};
    s.tags = {{"NAME", "NAME"}};
    return s;
  }();
  return spec;
}

void createTable(const std::string& folder, const TableSpec& spec) {
  // The namespace is spelled out because a plain createTable would call this function again
  // without end.
  Status s = tobrin::createTable(folder, spec);
  ASSERT_TRUE(s.ok()) << s.message();
}

void addNames(Table& table, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    ASSERT_TRUE(table.append().ok());
    ASSERT_TRUE(table.setText("NAME", n).ok()) << n;
    Status s = table.post();
    ASSERT_TRUE(s.ok()) << s.message();
  }
}

std::vector<std::string> namesInOrder(Table& table, const char* field) {
  std::vector<std::string> names;
  if (table.recordCount() == 0) return names;
  for (table.first();; table.next()) {
    // eof() is ignored until one name is collected, so a first record that already reports eof()
    // still counts.
    if (table.eof() && !names.empty()) break;
    names.push_back(table.text(field));
    if (static_cast<int64_t>(names.size()) == table.recordCount()) break;
  }
  return names;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace tobrin::testing

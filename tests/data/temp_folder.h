#pragma once
// Test fixtures: a temporary folder removed afterwards, a small table layout with every
// field type and a tag, and helpers to fill and read tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/schema.h"
#include "data/table.h"

namespace tobrin::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// "pets": NAME text(20) tagged, AGE smallint, WEIGHT float, PRICE currency, BORN date,
// NOTES memo.
const TableSpec& petsSpec();

// Creates the table's empty files in `folder` (as a new database would).
void createTable(const std::string& folder, const TableSpec& spec);
// Appends one record per name (NAME only), posting each.
void addNames(Table& table, const std::vector<std::string>& names);
// NAME of every record in the current order.
std::vector<std::string> namesInOrder(Table& table, const char* field = "NAME");

// An open, empty "pets" table in a fresh folder.
class OpenPets : public ::testing::Test {
 protected:
  void SetUp() override {
    tobrin::testing::createTable(dir.path(), petsSpec());
    ASSERT_TRUE(table.open().ok());
  }
  TempFolder dir;
  Table table{petsSpec(), dir.path()};
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace tobrin::testing

#pragma once
// A small kennel for the calendar's tests: the tables the calendar reads, empty in a
// temporary folder, filled record by record, and read as the calendar of a given day.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/dbf_header.h"
#include "data/kennel/coming_up.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/data/temp_folder.h"

namespace tobrin::testing {

class SmallKennel {
 public:
  // Records in the order they are appended: the table's file name, then field -> text.
  using Records = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;
  static constexpr int kGestation = 63;

  SmallKennel() {
    for (const char* file : {"mates", "pens", "wlist", "seasons", "dams"}) {
      createTable(folder_.path(), *findTable(file));
      tables_[file] = std::make_unique<Table>(*findTable(file), folder_.path());
    }
  }

  void add(const Records& records) {
    for (const auto& [file, fields] : records) {
      Table& table = *tables_.at(file);
      ASSERT_TRUE(table.open().ok());
      ASSERT_TRUE(table.append().ok());
      for (const auto& [field, value] : fields) ASSERT_TRUE(table.setText(field, value).ok()) << field;
      ASSERT_TRUE(table.post().ok());
      table.close();
    }
  }

  void deleteAndPack(const std::string& file, int64_t recNo) {
    Table& table = *tables_.at(file);
    ASSERT_TRUE(table.openExclusive().ok());
    ASSERT_TRUE(table.moveToRecNo(recNo));
    ASSERT_TRUE(table.deleteRecord().ok());
    ASSERT_TRUE(table.pack().ok());
    table.close();
  }

  Result<std::vector<ComingUpEntry>> read(const std::string& today, int days) {
    for (auto& [file, table] : tables_)
      if (Status s = table->open(); !s.ok()) return s;
    const ComingUpTables tables{*tables_.at("mates"), *tables_.at("pens"), *tables_.at("wlist"),
                                *tables_.at("seasons"), *tables_.at("dams")};
    auto entries = comingUp(tables, kGestation, *dbf::parseIsoDate(today), days);
    for (auto& [file, table] : tables_) table->close();
    return entries;
  }

  // The entries, failing the test when they cannot be read.
  std::vector<ComingUpEntry> entries(const std::string& today, int days) {
    auto read = this->read(today, days);
    EXPECT_TRUE(read.ok()) << read.message();
    return read.ok() ? *read : std::vector<ComingUpEntry>{};
  }

  const std::string& folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
  std::map<std::string, std::unique_ptr<Table>> tables_;
};

}  // namespace tobrin::testing

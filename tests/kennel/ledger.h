/*
 * Creates the expense table in a temporary folder, opens it and posts one record per row,
 * reporting each failed step as a test failure without stopping, so a test can go straight to
 * reading costs.
 */
#pragma once
// An open expense table holding the given purchases, for the ledger's totals.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/schema.h"
#include "data/table.h"
#include "tests/data/temp_folder.h"

namespace tobrin::testing {

using LedgerRows = std::vector<std::map<std::string, std::string>>;

struct Ledger {
  explicit Ledger(const LedgerRows& rows) {
    createTable(dir.path(), *findTable("costs"));
    if (!costs.open().ok()) ADD_FAILURE() << "cannot open the expense table";
    for (const auto& row : rows) {
      EXPECT_TRUE(costs.append().ok());
      for (const auto& [field, value] : row) EXPECT_TRUE(costs.setText(field, value).ok()) << field << " " << value;
      const Status posted = costs.post();
      EXPECT_TRUE(posted.ok()) << posted.message();
    }
  }

  // Must stay above costs, which takes its path when built and is destroyed before it.
  TempFolder dir;
  Table costs{*findTable("costs"), dir.path()};
};

}  // namespace tobrin::testing

#pragma once
// tobrin-db's expenses command: a year's spending from the expense ledger, by month or by
// vendor, as CSV on `out`; a failure is returned for tobrin-db to report.

#include <ostream>
#include <string>
#include <vector>

#include "data/status.h"

namespace tobrin {

extern const char* const kExpensesUsage;  // the command's lines of tobrin-db --help

Status runExpensesCommand(const std::string& folder, const std::vector<std::string>& operands, std::ostream& out);

}  // namespace tobrin

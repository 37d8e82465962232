#pragma once
// tobrin-db's calendar command: what is coming up in the kennel over the next days as CSV
// on `out`, and as an iCalendar file when asked; a failure is returned for tobrin-db to
// report.

#include <ostream>
#include <string>
#include <vector>

#include "data/status.h"

namespace tobrin {

extern const char* const kCalendarUsage;  // the command's lines of tobrin-db --help

Status runCalendarCommand(const std::string& folder, const std::vector<std::string>& operands, std::ostream& out);

}  // namespace tobrin

#pragma once
// tobrin-db's pedigree commands: a tree as the wizard builds it, the coefficient of
// inbreeding of a dog or of a trial mating, the mates of a dam or sire ranked by it, and
// the pedigree diagnostics' lists. Output
// goes to `out`; a failure is returned for tobrin-db to report.

#include <ostream>
#include <string>
#include <vector>

#include "data/status.h"

namespace tobrin {

extern const char* const kPedigreeUsage;  // the commands' lines of tobrin-db --help

// Whether `command` is one of them.
bool isPedigreeCommand(const std::string& command);
Status runPedigreeCommand(const std::string& folder, const std::string& command,
                          const std::vector<std::string>& operands, std::ostream& out);

}  // namespace tobrin

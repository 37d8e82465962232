#pragma once
// Runs a screen's ComputedRules after the user changed a field. The amounts they work out
// are whole cents (data/kennel/amounts.h).

#include <string>
#include <vector>

#include "data/status.h"
#include "screens/machine/screen_definition.h"

namespace tobrin {

class Table;

// Runs every rule that follows field; fills `written` with the fields the rules set (for
// their controls to show them). Stops at the first failure.
Status runComputedRules(const std::vector<ComputedRule>& rules, const std::string& field, Table& record,
                        const RuleInput& input, std::vector<std::string>& written);

}  // namespace tobrin

#pragma once
// Runs a screen's ComputedRules after the user changed a field, and the arithmetic they
// share: amounts are whole cents, so sums and products of money come out exact.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"
#include "screens/screen_definition.h"

namespace tobrin {

class Table;

// Runs every rule that follows field; fills `written` with the fields the rules set (for
// their controls to show them). Stops at the first failure.
Status runComputedRules(const std::vector<ComputedRule>& rules, const std::string& field, Table& record,
                        const RuleInput& input, std::vector<std::string>& written);

// A field's value where an empty field counts as 0: a number, or an amount in whole cents
// (a currency field exactly, a float field rounded to the cent).
double numberOrZero(const Table& table, std::string_view field);
int64_t centsOrZero(const Table& table, std::string_view field);
// Writes an amount in cents into a currency field exactly, or into a float field.
Status setAmount(Table& table, std::string_view field, int64_t cents);

}  // namespace tobrin

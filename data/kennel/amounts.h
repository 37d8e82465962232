#pragma once
// Amounts of money as the kennel's sums use them: whole cents, so sums and products come
// out exact. A currency field is read and written in cents exactly; a float field holding
// money is rounded to the cent.

#include <cstdint>
#include <string_view>

#include "data/status.h"

namespace tobrin {

class Table;

// A field's value where an empty field counts as 0: a number, or an amount in whole cents.
double numberOrZero(const Table& table, std::string_view field);
int64_t centsOrZero(const Table& table, std::string_view field);
// Writes an amount in cents into a currency field exactly, or into a float field.
Status setAmount(Table& table, std::string_view field, int64_t cents);

}  // namespace tobrin

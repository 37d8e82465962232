/*
 * Bridges table fields and whole-cent sums: the field's declared type decides whether cents pass
 * through exactly or go by way of a double.
 */
#include "data/kennel/amounts.h"

#include <cmath>

#include "data/table.h"

namespace tobrin {
namespace {

// Without a spec, or with a field the spec lacks, the amount takes the float path.
bool isCurrency(const Table& table, std::string_view field) {
  const FieldSpec* spec = table.spec() ? table.spec()->field(field) : nullptr;
  return spec && spec->type == FieldType::Currency;
}

}  // namespace

double numberOrZero(const Table& table, std::string_view field) { return table.number(field).value_or(0.0); }

int64_t centsOrZero(const Table& table, std::string_view field) {
  if (isCurrency(table, field)) return table.cents(field).value_or(0);
  return std::llround(numberOrZero(table, field) * 100.0);
}

Status setAmount(Table& table, std::string_view field, int64_t cents) {
  if (isCurrency(table, field)) return table.setCents(field, cents);
  return table.setNumber(field, double(cents) / 100.0);
}

}  // namespace tobrin

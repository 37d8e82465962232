/*
 * Runs the rules that follow a changed field, in their listed order, and moves amounts between
 * cents and whichever field type a table uses. Currency fields exchange cents directly; others are
 * scaled by 100 through a double.
 */
#include "screens/computed_fields.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include "data/table.h"

namespace tobrin {
namespace {

bool sameField(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), qsizetype(a.size()))
             .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

bool isCurrency(const Table& table, std::string_view field) {
  const FieldSpec* spec = table.spec() ? table.spec()->field(field) : nullptr;
  return spec && spec->type == FieldType::Currency;
}

}  // namespace

Status runComputedRules(const std::vector<ComputedRule>& rules, const std::string& field, Table& record,
                        const RuleInput& input, std::vector<std::string>& written) {
  for (const ComputedRule& rule : rules) {
    // Only the field the user changed is matched, so a field set by one rule does not set off
    // another.
    if (std::none_of(rule.when.begin(), rule.when.end(), [&](const std::string& f) { return sameField(f, field); }))
      continue;
    if (Status status = rule.compute(record, input); !status.ok()) return status;
    written.insert(written.end(), rule.sets.begin(), rule.sets.end());
  }
  return Status::Ok();
}

double numberOrZero(const Table& table, std::string_view field) { return table.number(field).value_or(0.0); }

int64_t centsOrZero(const Table& table, std::string_view field) {
  if (isCurrency(table, field)) return table.cents(field).value_or(0);
  // Rounding matters: 19.99 × 100 is slightly under 1999 in binary, and cutting it off would lose
  // a cent.
  return std::llround(numberOrZero(table, field) * 100.0);
}

Status setAmount(Table& table, std::string_view field, int64_t cents) {
  if (isCurrency(table, field)) return table.setCents(field, cents);
  return table.setNumber(field, double(cents) / 100.0);
}

}  // namespace tobrin

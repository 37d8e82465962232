/*
 * Runs the matching rules in their listed order on one record, so a later rule can read what an
 * earlier one stored.
 */
#include "screens/machine/computed_fields.h"

#include <algorithm>

#include <QString>

#include "data/table.h"

namespace tobrin {
namespace {

bool sameField(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), qsizetype(a.size()))
             .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

}  // namespace

Status runComputedRules(const std::vector<ComputedRule>& rules, const std::string& field, Table& record,
                        const RuleInput& input, std::vector<std::string>& written) {
  for (const ComputedRule& rule : rules) {
    // Only the field the user changed is matched; fields set by a rule start no further rules.
    if (std::none_of(rule.when.begin(), rule.when.end(), [&](const std::string& f) { return sameField(f, field); }))
      continue;
    if (Status status = rule.compute(record, input); !status.ok()) return status;
    // Appended without clearing, so after a failure the list still names what earlier rules set.
    written.insert(written.end(), rule.sets.begin(), rule.sets.end());
  }
  return Status::Ok();
}

}  // namespace tobrin

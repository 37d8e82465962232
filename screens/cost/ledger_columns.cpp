/*
 * Lays out the expense ledger's line items as data, looping over the column number and handing the
 * screen a list of controls and a list of rules. The small name functions tie these together: the
 * same number gives a column's label, box and fields wherever they are needed, and the two lookups
 * turn a control's name back into its number. The sum goes through the same amount fields.
 */
#include "screens/cost/ledger_columns.h"

#include "data/kennel/amounts.h"
#include "data/table.h"
#include "reports/layouts/expense_report.h"

namespace tobrin {
namespace {

constexpr int kRowsPerHalf = 20;
constexpr int kRow = 17, kBoxHeight = 16;
// A column takes 178 + 6 + 100 = 284 pixels, which leaves 32 between the halves.
constexpr int kHalfWidth = 316, kLabelWidth = 178, kAmountWidth = 100, kLeft = 8;

// The whole rest of the name must be a number in range: "DBText7" gives 7, while "DBText",
// "DBText7x" and "DBText41" give 0.
int columnOf(const QString& objectName, const QString& prefix) {
  if (!objectName.startsWith(prefix)) return 0;
  bool ok = false;
  const int n = objectName.mid(prefix.size()).toInt(&ok);
  return ok && n >= 1 && n <= kLedgerColumns ? n : 0;
}

}  // namespace

std::string descriptionField(int column) { return "L" + std::to_string(column); }
std::string amountField(int column) { return "C" + std::to_string(column); }
QString descriptionLabel(int column) { return QString("DBText%1").arg(column); }
QString amountBox(int column) { return QString("DBEdit%1").arg(column); }
int columnOfLabel(const QString& objectName) { return columnOf(objectName, "DBText"); }
int columnOfAmountBox(const QString& objectName) { return columnOf(objectName, "DBEdit"); }

std::vector<FieldBinding> ledgerColumnControls(int top) {
  std::vector<FieldBinding> controls;
  for (int n = 1; n <= kLedgerColumns; ++n) {
    const int x = kLeft + (n > kRowsPerHalf ? kHalfWidth : 0);
    // Column 20 lands at top + 19 * 17 = top + 323; column 21 starts again at top, with x = 8 +
    // 316 = 324.
    const int y = top + ((n - 1) % kRowsPerHalf) * kRow;
    controls.push_back({.objectName = descriptionLabel(n),
                        .field = descriptionField(n),
                        .kind = ControlKind::Label,
                        .caption = QString("Item %1 Description").arg(n),
                        .geometry = QRect(x, y, kLabelWidth, kBoxHeight)});
    controls.push_back({.objectName = amountBox(n),
                        .field = amountField(n),
                        .kind = ControlKind::Money,
                        .caption = QString("Item %1 Amount").arg(n),
                        .geometry = QRect(x + kLabelWidth + 6, y, kAmountWidth, kBoxHeight),
                        .editableIn = {{Mode::Edit, kAmountEdit}},
                        .reportsClicks = true});
  }
  return controls;
}

std::vector<ControlRule> ledgerColumnRules() {
  std::vector<ControlRule> rules;
  for (int n = 1; n <= kLedgerColumns; ++n) {
    rules.push_back({.controls = {descriptionLabel(n), amountBox(n)},
                     .sets = ControlRule::Sets::Visible,
                     .test = [field = descriptionField(n)](const RuleInput& in) -> std::optional<bool> {
                       // No answer here, which is different from false: the rule neither shows nor
                       // hides the pair.
                       if (in.editmode == kDescriptionEdit) return std::nullopt;
                       // Tested before the description is read, as an empty table has no record to
                       // read it from.
                       if (in.mode == Mode::Browse && in.record.recordCount() == 0) return false;
                       // Only the free-item text hides a column; a blank description counts as in
                       // use.
                       return QString::fromStdString(in.record.text(field)) != kFreeItem;
                     },
                     .moments = ControlRule::Showstatus | ControlRule::Named,
                     .named = {kShowColumns}});
  }
  return rules;
}

const std::vector<std::string>& ledgerAmountFields() {
  // Built on the first call and kept, so the returned reference stays valid between calls.
  static const std::vector<std::string> fields = [] {
    std::vector<std::string> f;
    for (int n = 1; n <= kLedgerColumns; ++n) f.push_back(amountField(n));
    return f;
  }();
  return fields;
}

// Adds whole cents, so no fractions build up: 12.50 and 0.10 give 1250 + 10 = 1260.
int64_t ledgerSum(const Table& costs) {
  int64_t sum = 0;
  for (const std::string& field : ledgerAmountFields()) sum += centsOrZero(costs, field);
  return sum;
}

}  // namespace tobrin

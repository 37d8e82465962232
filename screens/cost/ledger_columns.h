#pragma once
// The expense ledger's forty line items as one column description repeated: for column n,
// the description label DBText<n> over L<n> (clicked to describe the item), the amount box
// DBEdit<n> over C<n>, and the rule that shows both only while the column is in use (its
// description is not "Item Description"). Columns 1 to 20 stand in the left half, 21 to 40
// in the right half, a row each.

#include <cstdint>
#include <string>
#include <vector>

#include <QString>

#include "screens/machine/screen_definition.h"

namespace tobrin {

class Table;

constexpr int kLedgerColumns = 40;
// The ledger's two kinds of edit, as the status bar shows them: the item descriptions and the
// amounts.
inline constexpr EditKind kDescriptionEdit{"Desc"};
inline constexpr EditKind kAmountEdit{"Data"};
// The moment the column rules also answer to, when the screen names it.
inline const QString kShowColumns = QStringLiteral("showcolumns");

std::string descriptionField(int column);  // "L7"
std::string amountField(int column);       // "C7"
QString descriptionLabel(int column);      // "DBText7"
QString amountBox(int column);             // "DBEdit7"
// The column of a description label or an amount box by its object name; 0 for neither.
int columnOfLabel(const QString& objectName);
int columnOfAmountBox(const QString& objectName);

// The controls of every column, placed in two halves starting `top` pixels down the body.
std::vector<FieldBinding> ledgerColumnControls(int top);
// The rules that show a column's two controls while it is in use (showcolumns): after each
// move, save, erase and delete, when amount editing starts, and when the screen names
// kShowColumns. While descriptions are
// edited every label stays shown; an empty ledger shows no column.
std::vector<ControlRule> ledgerColumnRules();
// The amounts C1 to C40 (sumamounts' fields), and their sum in cents (empty counts as 0).
const std::vector<std::string>& ledgerAmountFields();
int64_t ledgerSum(const Table& costs);

}  // namespace tobrin

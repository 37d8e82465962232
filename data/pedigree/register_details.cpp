/*
 * Reads one animal's printed details by moving the table's cursor to the record the lookup found,
 * and joins two of them for display.
 */
#include "data/pedigree/register_details.h"

#include "data/table.h"

namespace tobrin {

std::optional<RegisterDetails> registerDetails(Table& table, const ParentLookup& lookup, Register which,
                                               std::string_view name) {
  const RegisterRow* row = lookup.find(which, name);
  if (!row || !table.isOpen()) return std::nullopt;
  const int64_t before = table.recNo();
  if (!table.moveToRecNo(row->recNo)) return std::nullopt;
  // The texts are taken while the cursor is on the animal's record, so this has to come before the
  // cursor is put back.
  RegisterDetails details{table.text("REG_NAME"), table.text("CALL_NAME"), table.text("REG_NUMBER"),
                          table.text("COLOR"),    table.text("TITLES"),    table.text("IMAGE_NAME")};
  if (before > 0) table.moveToRecNo(before);
  return details;
}

std::string numberAndTitles(const RegisterDetails& details) {
  // With one part empty the sum is just the other part, without a stray comma.
  if (details.regNumber.empty() || details.titles.empty()) return details.regNumber + details.titles;
  return details.regNumber + ", " + details.titles;
}

}  // namespace tobrin

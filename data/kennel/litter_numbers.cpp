/*
 * Looks through the mating table once for another record bearing the same litter number and copies
 * out its record number, sire and dam.
 */
#include "data/kennel/litter_numbers.h"

#include "data/table.h"

namespace tobrin {

// If records 3 and 7 both carry "12", a call for record 7 returns 3 and a call for record 3
// returns 7.
Result<std::optional<LitterMating>> otherMatingWithLitter(Table& mates, const std::string& litter, int64_t recNo) {
  std::optional<LitterMating> found;
  if (litter.empty()) return found;
  const int number = mates.fieldIndex("LIT_NUMBER"), sire = mates.fieldIndex("SIRE"), dam = mates.fieldIndex("DAM");
  if (number < 0 || sire < 0 || dam < 0)
    return Status::Error(mates.path() + ": the mating table has no LIT_NUMBER, SIRE or DAM field.");
  std::string text;
  const Status read = mates.forEachRecord([&](int64_t at, std::string_view record) -> Status {
    // Once `found` is set, later records are passed over before their text is fetched, which keeps
    // the first match.
    if (found || at == recNo) return Status::Ok();
    text.clear();
    if (Status s = mates.appendText(number, at, record, text); !s.ok()) return s;
    if (text != litter) return Status::Ok();
    LitterMating mating;
    mating.recNo = at;
    if (Status s = mates.appendText(sire, at, record, mating.sire); !s.ok()) return s;
    if (Status s = mates.appendText(dam, at, record, mating.dam); !s.ok()) return s;
    found = std::move(mating);
    return Status::Ok();
  });
  if (!read.ok()) return read;
  return found;
}

}  // namespace tobrin

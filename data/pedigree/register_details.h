#pragma once
// What a printed document tells of an animal beyond its name: its registration number,
// colour, titles and picture, read from its record in a register, the record found as the
// pedigree finds it (the lookup's name mode, the last match winning).
//
//   std::optional<RegisterDetails> sire = registerDetails(data.Sires, cache.lookup(), Register::Sires, name);
//   if (sire) print(sire->regNumber, sire->titles);

#include <optional>
#include <string>
#include <string_view>

#include "data/pedigree/parent_lookup.h"

namespace tobrin {

class Table;

struct RegisterDetails {
  std::string regName;    // REG_NAME
  std::string callName;   // CALL_NAME
  std::string regNumber;  // REG_NUMBER
  std::string colour;     // COLOR
  std::string titles;     // TITLES
  std::string picture;    // IMAGE_NAME, a path
};

// The details of `name` in the open register table `which` names (its rows as the lookup
// read them); nothing when the register holds no record of that name. The table's cursor
// is put back where it stood.
std::optional<RegisterDetails> registerDetails(Table& table, const ParentLookup& lookup, Register which,
                                               std::string_view name);

// "WS12345601, CH GCH": the registration number and titles that are recorded, "" for none.
std::string numberAndTitles(const RegisterDetails& details);

}  // namespace tobrin

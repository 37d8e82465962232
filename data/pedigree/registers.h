#pragma once
// The three tables a pedigree is built from, read into memory in table (physical) order:
// the dam register, the sire register and the pups. Each row keeps only what pedigrees
// and their diagnostics read. Names are UTF-8, trimmed of trailing blanks as the table
// store reads them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"
#include "data/table.h"

namespace tobrin {

// Which register field identifies a dog: the preference dogdef.REG_NAME, "n" registered
// names, "y" call names.
enum class NameMode { Registered, Call };

// "y" is call names; anything else registered names (the diagnostics say where an odd value
// changes what they report).
NameMode nameModeOf(std::string_view regNamePreference);

enum class Register { Dams, Sires, Pups };

struct RegisterRow {
  std::string regName;   // REG_NAME
  std::string callName;  // CALL_NAME; a pup's NAME (its ID in call-name mode)
  std::string sire;      // PAR_SIRE, "Sired by"
  std::string dam;       // PAR_DAM, "Whelped by"
  std::optional<Date> birth;  // BIRTH_DATE (the register screen's "Born"), else BIRTH
  int64_t recNo = 0;

  // The field a name is matched against in this mode.
  const std::string& key(NameMode mode) const { return mode == NameMode::Call ? callName : regName; }
};

struct PedigreeRegisters {
  std::vector<RegisterRow> dams;
  std::vector<RegisterRow> sires;
  std::vector<RegisterRow> pups;

  const std::vector<RegisterRow>& rows(Register which) const;
};

// Reads one open table of the three (a register or "pups") whole, without moving its cursor.
Result<std::vector<RegisterRow>> readRegisterRows(Table& table);

}  // namespace tobrin

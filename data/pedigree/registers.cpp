/*
 * Loads a register or pups table into rows in one pass. readRegisterRows() finds the field
 * positions once, then copies those fields from each record; the first failure ends the pass and
 * its status is returned in place of the rows.
 */
#include "data/pedigree/registers.h"

#include "data/dbf_header.h"

namespace tobrin {

NameMode nameModeOf(std::string_view regNamePreference) {
  return regNamePreference == "y" ? NameMode::Call : NameMode::Registered;
}

const std::vector<RegisterRow>& PedigreeRegisters::rows(Register which) const {
  switch (which) {
    case Register::Dams: return dams;
    case Register::Sires: return sires;
    case Register::Pups: return pups;
  }
  // Reached only by a value outside the enumerators, which then gets the dams.
  return dams;
}

Result<std::vector<RegisterRow>> readRegisterRows(Table& table) {
  // A pup's second name is its NAME; a register's its CALL_NAME.
  const bool isPups = table.hasField("NAME") && !table.hasField("CALL_NAME");
  const int regName = table.fieldIndex("REG_NAME");
  const int callName = table.fieldIndex(isPups ? "NAME" : "CALL_NAME");
  const int sire = table.fieldIndex("PAR_SIRE");
  const int dam = table.fieldIndex("PAR_DAM");
  const int birthDate = table.fieldIndex("BIRTH_DATE");
  const int birth = table.fieldIndex("BIRTH");
  // The names and parents are indispensable; a table without either birth field is still read, and
  // its rows have no birth date.
  if (regName < 0 || callName < 0 || sire < 0 || dam < 0)
    return Status::Error(table.path() + ": the table has no registered name or no parent fields");
  std::vector<RegisterRow> rows;
  rows.reserve(static_cast<size_t>(table.recordCount()));
  std::string born;
  Status s = table.forEachRecord([&](int64_t recNo, std::string_view record) -> Status {
    RegisterRow row;
    row.recNo = recNo;
    for (auto [index, out] : {std::pair{regName, &row.regName}, {callName, &row.callName}, {sire, &row.sire}, {dam, &row.dam}})
      if (Status t = table.appendText(index, recNo, record, *out); !t.ok()) return t;
    // BIRTH_DATE comes first, so BIRTH is read only where the first field is absent or gave no
    // date. The buffer is shared by all records and has to be cleared before each append.
    for (int index : {birthDate, birth}) {
      if (index < 0 || row.birth) continue;
      born.clear();
      if (Status t = table.appendText(index, recNo, record, born); !t.ok()) return t;
      row.birth = dbf::parseIsoDate(born);
    }
    rows.push_back(std::move(row));
    return Status::Ok();
  });
  if (!s.ok()) return s;
  return rows;
}

}  // namespace tobrin

#pragma once
// The pedigree diagnostics: the gaps in the registers that leave places of a pedigree
// empty, and the faults that make one wrong.
//
//   PedigreeDiagnosis d = diagnosePedigrees(dogNames, registers, "n");
//   d.unregistered  dogs of the dog list with neither a sire nor a dam record
//   d.noSire        register records without "Sired by" (registered-name mode only)
//   d.noDam         register records without "Whelped by" (registered-name mode only)
//   d.faults        loops, parents recorded on the wrong side, parents not older than
//                   their young, and dogs the first list finds only by a looser name

#include <string>
#include <string_view>
#include <vector>

#include "data/pedigree/registers.h"

namespace tobrin {

struct PedigreeDiagnosis {
  std::vector<std::string> unregistered;
  std::vector<std::string> noSire;
  std::vector<std::string> noDam;
  std::vector<std::string> faults;
};

// The headings the screen and tobrin-db show above the four lists.
extern const char* const kUnregisteredHeading;
extern const char* const kNoSireHeading;
extern const char* const kNoDamHeading;
extern const char* const kFaultsHeading;

// A dog counts as registered when a sire's, else a dam's, name (CALL_NAME when the
// preference is "y", REG_NAME otherwise) begins with the dog's name, case ignored. The
// second and third lists are made only when the preference is "n". Each list keeps the
// order of the records it comes from.
PedigreeDiagnosis diagnosePedigrees(const std::vector<std::string>& dogNames, const PedigreeRegisters& registers,
                                    std::string_view regNamePreference);

// A name folded as the case-insensitive find folds it (Windows-1252 letters to lower
// case); nullopt for a name Windows-1252 cannot hold, which no record can begin with.
std::optional<std::string> foldedName(std::string_view utf8);

}  // namespace tobrin

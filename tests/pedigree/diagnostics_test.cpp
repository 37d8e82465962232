// The pedigree diagnostics' four lists on small registers, and the dog check against the
// per-dog scan on random ones.

#include <gtest/gtest.h>

#include "data/pedigree/diagnostics.h"
#include "tests/pedigree/random_registers.h"
#include "tests/pedigree/reference_pedigree.h"

namespace tobrin {
namespace {

using Names = std::vector<std::string>;

// Runs diagnosePedigrees on small registers and compares its lists of unregistered dogs, missing
// sires, missing dams and faults, order included. A test fills the registers from row and then
// calls number, because a fault may cite a record by its number. The last argument is the stored
// name mode as text, "n" for registered names and "y" for call names. The final test holds the dog
// check against a slower scan of random kennels.
RegisterRow row(std::string regName, std::string sire, std::string dam, std::string callName = {}) {
  RegisterRow r;
  r.regName = std::move(regName);
  r.callName = std::move(callName);
  r.sire = std::move(sire);
  r.dam = std::move(dam);
  return r;
}

// Call it once the registers are filled: it numbers the rows present, from 1 in each register.
void number(PedigreeRegisters& r) {
  // Goes through pointers so that the registers themselves are numbered; a list of the vectors
  // would hold copies.
  for (auto* rows : {&r.dams, &r.sires, &r.pups})
    for (size_t i = 0; i < rows->size(); ++i) (*rows)[i].recNo = static_cast<int64_t>(i + 1);
}

TEST(PedigreeDiagnostics, ANamePrefixInAnotherCaseCountsAsRegisteredButIsAFault) {
  PedigreeRegisters r;
  r.sires = {row("REX OF THE HILL", "Old Rex", "Nell")};
  r.dams = {row("Bella", "Old Rex", "Nell")};
  number(r);
  // "REX OF THE HILL" begins with "Rex" once case is ignored, so Rex is not listed as
  // unregistered. Bella matches exactly and gives no fault.
  const PedigreeDiagnosis d = diagnosePedigrees({"Rex", "Bella", "Stray"}, r, "n");
  EXPECT_EQ(d.unregistered, Names{"Stray"});
  EXPECT_EQ(d.faults, Names{"\"Rex\" counts as registered because of \"REX OF THE HILL\" in the sire register, "
                            "but a pedigree finds only the exact name"});
}

TEST(PedigreeDiagnostics, EmptyParentsAreListedInRegisteredNameModeOnly) {
  PedigreeRegisters r;
  r.sires = {row("Tam", "", "Jean"), row("Rab", "Old", "Nan")};
  r.dams = {row("Bess", "", "Meg"), row("Meg", "", "")};
  number(r);
  const PedigreeDiagnosis names = diagnosePedigrees({}, r, "n");
  // Sires are listed before dams. Meg lacks both parents and so appears in both lists.
  EXPECT_EQ(names.noSire, (Names{"Tam", "Bess", "Meg"}));
  EXPECT_EQ(names.noDam, Names{"Meg"});
  // An empty or unknown text behaves like "y" here: only "n" fills the two lists.
  for (const char* other : {"y", "", "x"}) {
    const PedigreeDiagnosis d = diagnosePedigrees({}, r, other);
    EXPECT_TRUE(d.noSire.empty() && d.noDam.empty()) << "REG_NAME \"" << other << "\"";
  }
}

TEST(PedigreeDiagnostics, CallNameModeFindsDogsByCallName) {
  PedigreeRegisters r;
  r.sires = {row("Lowmoor Tam of Glen", "", "", "Tam")};
  r.dams = {row("Lowmoor Bess", "", "", "Bessie")};
  number(r);
  EXPECT_EQ(diagnosePedigrees({"Tam", "Bessie", "Lowmoor Bess"}, r, "y").unregistered, Names{"Lowmoor Bess"});
  // "Tam" occurs inside "Lowmoor Tam of Glen" but does not begin it, so by registered name he is
  // not found.
  EXPECT_EQ(diagnosePedigrees({"Tam", "Bessie", "Lowmoor Bess"}, r, "n").unregistered, (Names{"Tam", "Bessie"}));
}

TEST(PedigreeDiagnostics, EmptyRegistersAndDogListGiveEmptyLists) {
  const PedigreeDiagnosis d = diagnosePedigrees({}, {}, "n");
  EXPECT_TRUE(d.unregistered.empty() && d.noSire.empty() && d.noDam.empty() && d.faults.empty());
  EXPECT_EQ(diagnosePedigrees({"Rex"}, {}, "n").unregistered, Names{"Rex"});
}

TEST(PedigreeDiagnostics, FaultsNameTheRecords) {
  PedigreeRegisters r;
  // Tam and Rab are each other's sire, yet the loop is reported once, starting from Tam. Parents
  // without any record, such as Nan, give no fault.
  r.sires = {row("Tam", "Rab", "Jean"), row("Rab", "Tam", "Nan"), row("Jock", "Jean", "Bess"), row("Selfie", "Selfie", "")};
  r.dams = {row("Jean", "Old", "Nan"), row("Bess", "", "")};
  // Equal dates are the boundary: a pup must be born later than its dam, so the same day is
  // already a fault.
  r.sires[0].birth = std::chrono::year{2020} / 5 / 1;
  r.dams[0].birth = std::chrono::year{2020} / 5 / 1;  // born the same day as her son
  r.pups = {row("Pup 1", "Bess", "Tam")};
  number(r);
  const PedigreeDiagnosis d = diagnosePedigrees({}, r, "n");
  // Loops come first, then parents in the wrong register, then birth dates.
  EXPECT_EQ(d.faults, (Names{
                          "\"Tam\" is its own ancestor: Tam -> Rab -> Tam",
                          "\"Selfie\" is its own ancestor: Selfie -> Selfie",
                          "\"Jean\" is the sire (Sired by) of \"Jock\" (sire register) but is recorded only in the dam register",
                          "\"Bess\" is the sire (Sired by) of \"Pup 1\" (pups) but is recorded only in the dam register",
                          "\"Tam\" is the dam (Whelped by) of \"Pup 1\" (pups) but is recorded only in the sire register",
                          "\"Tam\" (sire register), born 2020-05-01, is not younger than its dam (Whelped by) \"Jean\", born 2020-05-01",
                      }));
}

TEST(PedigreeDiagnostics, NamelessRecordsAreNamedByNumber) {
  PedigreeRegisters r;
  // With no name to quote, the fault falls back on the register and the number that number() gave.
  r.sires = {row("", "Bess", "")};
  r.dams = {row("Bess", "", "")};
  number(r);
  EXPECT_EQ(diagnosePedigrees({}, r, "n").faults,
            Names{"\"Bess\" is the sire (Sired by) of record 1 of the sire register but is recorded only in the dam register"});
}

TEST(PedigreeDiagnostics, DogCheckMatchesThePerDogScan) {
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    const testing::RandomKennel k = testing::randomKennel({.sires = 500, .dams = 500, .seed = seed});
    for (const char* mode : {"n", "y"}) {
      // The diagnosis takes the mode as text, while the reference takes the NameMode that
      // nameModeOf makes of it.
      EXPECT_EQ(diagnosePedigrees(k.dogNames, k.registers, mode).unregistered,
                testing::referenceUnregistered(k.dogNames, k.registers, nameModeOf(mode)))
          << "seed " << seed << " mode " << mode;
    }
  }
}

}  // namespace
}  // namespace tobrin

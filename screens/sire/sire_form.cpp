#include "screens/sire/sire_form.h"

namespace tobrin {

const RegisterDefinition& sire_form() {
  static const RegisterDefinition sire{
      .formName = "sire_form",
      .statusName = "Sire",
      .table = "Sires",
      .memoName = "sirememo",
      .report = "sirerpt1_form",
      .positionSaysRecord = true,
      .idLabel = "Micro Chip",
      .ownerTab = "Owner",
      .breederTab = "Breeder",
      .siredByNameLabel = "OwnerName",
      .mailHint = "Send Mail to Dunmo ...",
      .exitHint = "Exit to Main Menu ...",
      .helpNote = {MenuEntry::Action::Open, "Male Screen", "help02_form", "MaleScreen1"},
      // The chosen order decides which of several matches is found first; the field
      // searched follows the name mode.
      .findMenu = {{MenuEntry::Action::FindByTag, "by Registered Names", "REG_NAME", "RegisteredNames1"},
                   {MenuEntry::Action::FindByTag, "by Call Names", "CALL_NAME", "byCallNames1"}},
      .findTag = {},
      .findClearsTag = true,
      .keyMessageFirst = true,
  };
  return sire;
}

}  // namespace tobrin

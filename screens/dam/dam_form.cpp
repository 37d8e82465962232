#include "screens/dam/dam_form.h"

#include "screens/seasons/dam_seasons.h"

namespace tobrin {

const RegisterDefinition& dam_form() {
  static const RegisterDefinition dam{
      .formName = "dam_form",
      .statusName = "Dam",
      .table = "Dams",
      .memoName = "dammemo",
      .report = "damrpt1_form",
      .positionSaysRecord = false,
      .idLabel = "Micro Chip",
      .ownerTab = "Present Owner",
      .breederTab = "Present Breeder",
      .siredByNameLabel = "Owner Name",
      .mailHint = {},
      .exitHint = "Exit to Windows ...",
      .helpNote = {MenuEntry::Action::Open, "Female Screen", "help01_form", "FemaleScreen1"},
      // The entries name an order the dam register does not keep for call names, so both
      // search as the find button does.
      .findMenu = {{MenuEntry::Action::Find, "by Registered Name ", {}, {}},
                   {MenuEntry::Action::Find, "by Call Name", {}, {}}},
      // Registered-name order, kept for the rest of the run.
      .findTag = "REG_NAME",
      .findClearsTag = false,
      .keyMessageFirst = false,
      .extend = addSeasons,
  };
  return dam;
}

}  // namespace tobrin

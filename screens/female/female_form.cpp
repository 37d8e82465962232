#include "screens/female/female_form.h"

#include "screens/dam/dam_form.h"

namespace tobrin {

// The dam screen, on "females", with four captions of its own; the register stays in file
// order.
const RegisterDefinition& female_form() {
  static const RegisterDefinition female = [] {
    RegisterDefinition d = dam_form();
    d.formName = "female_form";
    d.statusName = "Female";
    d.table = "Females";
    d.memoName = "femalememo";
    d.report = "femalerpt1_form";
    d.idLabel = "Micro chip";
    d.ownerTab = "Owner";
    d.breederTab = "Breeder";
    d.siredByNameLabel = "OwnerName";
    d.findTag = {};
    return d;
  }();
  return female;
}

}  // namespace tobrin

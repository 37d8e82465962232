/*
 * Describes the dialog that edits the GEST preference as plain data, built on the first call and
 * handed to later callers by reference to the same object.
 */
#include "screens/mating/gestation_form.h"

namespace tobrin {

const RecordDialogDefinition& gestation_form() {
  static const RecordDialogDefinition gestation{
      .formName = "gestation_form",
      .accessibleName = "Gestation Period",
      .title = "Gestation Period",
      .table = "Dogdef",
      .boxes = {{.objectName = "DBEdit1", .field = "GEST", .kind = ControlKind::Whole,
                 .caption = "Enter gestation period in days"}},
      .width = 320,
  };
  return gestation;
}

}  // namespace tobrin

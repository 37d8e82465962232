#pragma once
// gestation_form: the gestation period in whole days (GEST of the preferences), which the
// mating screen adds to the first mating date for the projected whelp date. A dialog over
// the one record of "dogdef": "Save" stores the period, "Abort" drops the change.

#include "screens/machine/record_dialog.h"

namespace tobrin {

const RecordDialogDefinition& gestation_form();

}  // namespace tobrin

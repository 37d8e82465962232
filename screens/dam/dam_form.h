#pragma once
// dam_form: the dam register, on "dams". Its dams are the ones the pedigree wizard, the
// diagnostics and the mating screen follow.

#include "screens/register/register_definition.h"

namespace tobrin {

const RegisterDefinition& dam_form();

}  // namespace tobrin

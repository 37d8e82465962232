#pragma once
// sire_form: the sire register, on "sires". Its sires are the ones the pedigree wizard, the
// diagnostics and the mating screen follow.

#include "screens/register/register_definition.h"

namespace tobrin {

const RegisterDefinition& sire_form();

}  // namespace tobrin

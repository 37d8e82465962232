#pragma once
// male_form: the male register, on "males": every male dog of the kennel, read by nothing
// but this screen and its report (a sire must also be entered in the sire register to take
// part in a pedigree).

#include "screens/register/register_definition.h"

namespace tobrin {

const RegisterDefinition& male_form();

}  // namespace tobrin

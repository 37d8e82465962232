#pragma once
// female_form: the female register, on "females": every female dog of the kennel, read by
// nothing but this screen and its report (a dam must also be entered in the dam register
// to take part in a pedigree).

#include "screens/register/register_definition.h"

namespace tobrin {

const RegisterDefinition& female_form();

}  // namespace tobrin

#pragma once
// medical_form: one record per vet visit of a dog in "med": the date, the dog (picked from
// the dog list, bringing its picture), the vet or clinic (from the vet list), the office
// call, up to five medicines with their prescription numbers and prices, a hip X-ray with
// its date, cost and result, what insurance paid and the balance left, and comments. The
// medicine total and the balance follow every amount typed. Find searches the dogs' names;
// the print menu prints the medical report, a visit to a page.

#include "screens/machine/record_screen.h"

namespace tobrin {

ScreenDefinition medicalDefinition();
using Tmedical_form = DefinedScreen<medicalDefinition>;

}  // namespace tobrin

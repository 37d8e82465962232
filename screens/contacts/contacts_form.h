#pragma once
// contacts_form: the kennel's address book, one person a record in "cont": name, home and
// office telephones, postal address, e-mail and web address, and a memo. A record screen
// with no picture and no drop-downs; Find searches the names and the print menu prints the
// contacts as an address list (the one shown, or all).

#include "screens/machine/record_screen.h"

namespace tobrin {

ScreenDefinition contactsDefinition();
using Tcontacts_form = DefinedScreen<contactsDefinition>;

}  // namespace tobrin

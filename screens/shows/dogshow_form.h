#pragma once
// dogshow_form: the dog shows the kennel enters or plans to, one record a show in
// "dogshows": its date, its name, where it is held with the address, telephone, state, zip
// code and country, and notes. A record screen without a picture; Find searches the shows'
// names. Offered from the main menu's right-click menu.

#include "screens/machine/record_screen.h"

namespace tobrin {

ScreenDefinition dogshowDefinition();
using Tdogshow_form = DefinedScreen<dogshowDefinition>;

}  // namespace tobrin

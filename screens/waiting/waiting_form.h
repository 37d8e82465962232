#pragma once
// waiting_form: the waiting list of buyers, one request per record in "wlist": the date it
// was taken, the customer, and the pup wanted (breed, colour and markings, sex, registered
// or not, a preferred sire and dam from the dog list). A record screen with the mating
// screen's tool bar and messages; its print entry prints the whole list by request date
// ("Waiting List"), so the pick order reads off one sheet.

#include "screens/machine/record_screen.h"

namespace tobrin {

ScreenDefinition waitingDefinition();
using Twaiting_form = DefinedScreen<waitingDefinition>;

}  // namespace tobrin

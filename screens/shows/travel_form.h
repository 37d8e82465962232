#pragma once
// travel_form: trips to shows, one record a trip in "trip": the event and its date, then a
// page for each of the nine days on the road with the day's date, where the night was spent
// (lodging, city, state, country) and what the day cost (lodging, breakfast, lunch, dinner,
// fuel), and a page of notes. A record screen without a picture; Find searches the events.
// Offered from the main menu's right-click menu.

#include "screens/machine/record_screen.h"

namespace tobrin {

ScreenDefinition travelDefinition();
using Ttravel_form = DefinedScreen<travelDefinition>;

}  // namespace tobrin

#pragma once
// seasons_form: the seasons (heats) of the dam shown on the dam screen, one record each in
// "seasons": the day it began, the day it ended and notes. It shows and counts her seasons
// alone, a new one is hers from the start, and a season that ends before it begins is
// refused.

#include "screens/machine/record_screen.h"

namespace tobrin {

ScreenDefinition seasonsDefinition();
using Tseasons_form = DefinedScreen<seasonsDefinition>;

}  // namespace tobrin

#pragma once
// The widget classes of the control kinds, for screens and tests that reach a control as
// its own class (a date box's calendar, a drop-down's list): DateBox, LookupBox, FixedBox,
// NumberBox and PictureBox.

#include "screens/machine/kinds/date_kind.h"
#include "screens/machine/kinds/fixed_kind.h"
#include "screens/machine/kinds/lookup_kind.h"
#include "screens/machine/kinds/number_kind.h"
#include "screens/machine/kinds/picture_kind.h"


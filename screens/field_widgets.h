#pragma once
// The widget classes of the control kinds, for screens and tests that reach a control as
// its own class (a date box's calendar, a drop-down's list): DateBox, LookupBox, FixedBox,
// NumberBox and PictureBox.

#include "screens/kinds/date_kind.h"
#include "screens/kinds/fixed_kind.h"
#include "screens/kinds/lookup_kind.h"
#include "screens/kinds/number_kind.h"
#include "screens/kinds/picture_kind.h"


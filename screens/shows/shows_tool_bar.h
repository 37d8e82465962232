#pragma once
// The tool bar the dog-show and travel screens share: the record screen's usual buttons
// without a memo button (their notes are always shown) and without printing.

#include <vector>

#include "screens/machine/screen_definition.h"

namespace tobrin {

std::vector<ToolButton> showsToolBar();

}  // namespace tobrin

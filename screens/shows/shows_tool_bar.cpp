/*
 * Derives the shared tool bar from a copy of the standard one, so its changes reach no other
 * screen.
 */
#include "screens/shows/shows_tool_bar.h"

#include <algorithm>

namespace tobrin {

std::vector<ToolButton> showsToolBar() {
  std::vector<ToolButton> bar = standardToolBar();
  // Buttons are dropped by action, not name, and the rest keep their order.
  std::erase_if(bar, [](const ToolButton& b) { return b.action == ToolAction::Memo || b.action == ToolAction::Print; });
  for (ToolButton& button : bar)
    if (button.action == ToolAction::Help)
      button.menu->entries = aboutAndHelpEntries();
  return bar;
}

}  // namespace tobrin

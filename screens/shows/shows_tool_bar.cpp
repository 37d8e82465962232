#include "screens/shows/shows_tool_bar.h"

#include <algorithm>

namespace tobrin {

std::vector<ToolButton> showsToolBar() {
  std::vector<ToolButton> bar = standardToolBar();
  std::erase_if(bar, [](const ToolButton& b) { return b.action == ToolAction::Memo || b.action == ToolAction::Print; });
  for (ToolButton& button : bar)
    if (button.action == ToolAction::Help)
      button.menu->entries = {{MenuEntry::Action::About, "About", {}, "About1"},
                              {MenuEntry::Action::Open, "Tobrin Help", "tobrinhelpmenu_form", "TobrinHelp1"}};
  return bar;
}

std::map<QString, QString> showsHints() {
  return {
      {"deletebtn", "Delete Current Record ..."},       {"firstbtn", "Goto First Record ..."},
      {"nextbtn", "Goto Next Record ..."},              {"previousbtn", "Goto Previous Record ..."},
      {"lastbtn", "Goto Last Record ..."},              {"findbtn", "Find a Specific Record ..."},
      {"addbtn", "Add a New Record ..."},               {"abortbtn", "Delete New Record You Just Added ..."},
      {"editbtn", "Edit Current Record ..."},           {"erasebtn", "Erase Changes to Current Record ..."},
      {"savebtn", "Save Current Record ..."},           {"helpbtn", "Help Menu ..."},
      {"mailbtn", "Send Mail to Dunmo ..."},            {"exitbtn", "Exit to Main Menu ..."},
  };
}

}  // namespace tobrin

/*
 * Two independent pieces for a screen built elsewhere: the first overwrites a few settings in a
 * definition the caller already holds, the second returns a fresh map of hints keyed by button
 * name.
 */
#include "screens/mating/mating_pattern.h"

namespace tobrin {

void applyMatingPattern(ScreenDefinition& screen) {
  // Assignments here replace what the definition held, so a caller that wants a different value
  // must set it after this call.
  screen.button("findbtn").action = ToolAction::None;
  screen.deleteSteps.showstatusBeforePack = true;
  screen.texts.firstRecord = "This is the First Record";
  screen.texts.lastRecord = "This is the Last Record";
  screen.texts.typingWarning = "You Must be in add or edit mode to enter data.";
}

std::map<QString, QString> matingEditingHints() {
  return {
      {"deletebtn", "Delete Current Record."},
      {"firstbtn", "Goto First Record."},
      {"nextbtn", "Goto Next Record."},
      {"previousbtn", "Goto Previous Record"},
      {"lastbtn", "Goto Last Record."},
      {"findbtn", "Find a Specific Record."},
      {"addbtn", "Add a New Record."},
      {"abortbtn", "Delete New Record You Just Added."},
      {"editbtn", "Edit Current Record."},
      {"erasebtn", "Erase Changes to Current Record."},
  };
}

}  // namespace tobrin

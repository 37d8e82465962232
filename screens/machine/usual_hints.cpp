/*
 * Builds a fresh map of tool tips from a fixed table, then applies the screen's own entries to it,
 * so a caller may change its result without touching another screen's hints.
 */
#include "screens/machine/usual_hints.h"

namespace tobrin {

std::map<QString, QString> usualHints(const std::map<QString, QString>& otherwise) {
  std::map<QString, QString> hints = {
      {"deletebtn", "Delete Current Record ..."},
      {"firstbtn", "Goto First Record ..."},
      {"nextbtn", "Goto Next Record ..."},
      {"previousbtn", "Goto Previous Record ..."},
      {"lastbtn", "Goto Last Record ..."},
      {"findbtn", "Find a Specific Record ..."},
      {"addbtn", "Add a New Record ..."},
      {"abortbtn", "Delete New Record You Just Added ..."},
      {"editbtn", "Edit Current Record ..."},
      {"erasebtn", "Erase Changes to Current Record ..."},
      {"memobtn", "Toggle Memo on and off ..."},
      {"savebtn", "Save Current Record ..."},
      {"helpbtn", "Help Menu ..."},
      {"mailbtn", "Send Mail to Dunmo ..."},
      {"printbtn", "Print Current Record ..."},
      {"exitbtn", "Exit to Main Menu ..."},
  };
  // Runs after the table is filled, so the screen's wording wins. {"printbtn", ""} leaves 15 of
  // the 16 hints, a text for a name not listed above adds a 17th, and dropping an unlisted name
  // does nothing.
  for (const auto& [name, hint] : otherwise) {
    if (hint.isEmpty())
      hints.erase(name);
    else
      hints[name] = hint;
  }
  return hints;
}

}  // namespace tobrin

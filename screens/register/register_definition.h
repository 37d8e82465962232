#pragma once
// What tells the four register screens (dam, sire, female, male) apart. They share one
// layout, one record layout and every step of the record-screen pattern; a definition
// holds only what differs: the table, the status bar, a few captions and hints, the help
// entry, the find behaviour and the order of message and sound on a key in Browse mode.

#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "screens/machine/screen_definition.h"

namespace tobrin {

struct RegisterDefinition {
  QString formName;          // "dam_form"
  QString statusName;        // status panel 0: "Dam"
  std::string table;         // data-module object: "Dams"
  QString memoName;          // "dammemo"
  QString report;            // the register report's form name: "damrpt1_form"
  bool positionSaysRecord;   // panel 2 reads "Record 3 of 12" rather than "3 of 12"

  // Captions.
  QString idLabel;           // label of ID: "Micro Chip"
  QString ownerTab;          // first tab: "Present Owner"
  QString breederTab;        // third tab: "Present Breeder"
  QString siredByNameLabel;  // name label on the "Sired by" page: "Owner Name"

  // Hints that differ between the screens; empty: none.
  QString mailHint;
  QString exitHint;

  // The help drop-down's last entry and the help note it opens.
  MenuEntry helpNote;

  // Find. The find drop-down's entries; the index tag the find button selects (and that
  // stays selected); whether a search returns the register to file order afterwards.
  std::vector<MenuEntry> findMenu;
  std::string findTag;
  bool findClearsTag;

  // A key typed in Browse mode: the message first and the sound when it is closed, rather
  // than the sound first.
  bool keyMessageFirst;

  // What this register shows beyond the others (the dam's seasons): changes made last to
  // the definition the four share. Empty: none.
  std::function<void(ScreenDefinition&)> extend = {};
};

}  // namespace tobrin

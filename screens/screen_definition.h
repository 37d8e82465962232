#pragma once
// What makes one record screen different from another, written as data: its tables, its
// names, heights and texts, its extra tool-bar buttons and its menus. RecordScreen reads
// this and implements everything the screens share.

#include <map>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace tobrin {

// A tool-bar button of the screen's own, placed between erase and memo.
struct ExtraButton {
  enum class Use {
    SavedRecord,   // usable in Browse mode, on a saved record
    WhileEditing,  // usable only in Add and Edit mode
  };
  QString name;   // "photobtn"
  QString label;  // readable name: "Photo"
  QString icon;   // name in the tool-bar icon set: "photo"
  Use use = Use::WhileEditing;
};

// An entry of the help or print drop-down menu.
struct MenuEntry {
  enum class Action { Separator, About, HelpScreen, PrintCurrent, PrintAll };
  Action action = Action::Separator;
  QString text;
  QString helpForm;  // HelpScreen: the help screen's form name
};

// The preferences of "dogdef" that the screen applies when it opens.
struct AppliedPreferences {
  bool photo = true;      // PHOTO: shows or hides imagepanel
  bool hints = true;      // HINTS: tool tips on or off
  bool flat = true;       // FLAT: flat or raised tool bar
  bool statusBar = true;  // STATUSBAR: status bar and the window height
  // STATUSBAR: true when only "y" shows the bar and a value that is neither "y" nor "n"
  // leaves it as it was; false when every value but "n" shows it.
  bool statusBarStrict = false;
};

// The screen's own wording of the pattern's messages.
struct ScreenTexts {
  QString firstRecord = "This is the first Record.";
  QString lastRecord = "This is the last Record.";
  QString noRecordsToFind = "There are No Records to Find.";
  QString noMatch = "No Match Found.";
  QString modeWarning = "You Must be in ADD or Edit Mode to modify Data.";
  QString deleteConfirm = "Deleted Records Cannot be Recovered. Click Yes to Continue Deleting Record?";
};

struct ScreenDefinition {
  QString formName;                       // "doglist_form"
  QString statusName;                     // status panel 0: "Doglist"
  std::string mainTable;                  // data-module object: "Dogs"
  std::vector<std::string> otherTables;   // opened and closed with the screen, "Dogdef" included
  std::string findField;                  // default find field: "name"
  int width = 560;
  int height = 377;                       // with the status bar
  int heightWithoutStatusBar = 358;
  bool titleBarButtons = false;           // false: a fixed window left only through Exit
  std::map<QString, QString> hints;       // tool tips by button name; missing = none
  std::vector<ExtraButton> extraButtons;
  std::vector<MenuEntry> helpMenu;
  std::vector<MenuEntry> printMenu;
  QString helpForm;                       // what the help button's face opens
  QString memoName = "memo";              // the bound memo that the memo button toggles
  // Buttons that need a record, disabled when the main table is empty.
  QStringList disabledWhenEmpty = {"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn",
                                   "findbtn", "editbtn", "erasebtn", "memobtn", "printbtn"};
  AppliedPreferences preferences;
  bool soundFollowsPreference = false;    // the error sound plays only when SOUND is "y"
  ScreenTexts texts;
};

}  // namespace tobrin

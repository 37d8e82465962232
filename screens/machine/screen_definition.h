#pragma once
// What makes one record screen different from another, written as data: its tables, names,
// heights and texts, its tool bar and menus, its status bar, its delete and navigation
// steps, its layout (panels with their captions and rows, tab pages, texts of its own), its
// bound controls with their labels (also on panels and tab pages), the rules that show, hide,
// enable or disable controls, and the fields it computes. RecordScreen reads this and
// implements everything the screens share; a screen overrides only where it departs.
// Members a definition often leaves out carry "= {}", so that designated initializers may
// skip them without a compiler warning.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include "data/status.h"
#include "reports/report_layout.h"
#include "screens/machine/field_binding.h"
#include "screens/machine/screen_mode.h"

namespace tobrin {

class DataModule1;
class Table;

// An entry of a drop-down or pop-up menu.
struct MenuEntry {
  enum class Action {
    Separator,
    None,          // shown, does nothing
    About,         // the About box
    Open,          // the screen of form name `target` (help screens, lists, mail); disabled
                   // when the shell offers no screen of that name
    PrintCurrent,  // the report's page of the current record
    PrintAll,      // every page of the report
    Find,          // the find dialog, as the find button
    FindByTag,     // selects index tag `target` of the main table, then as Find
    Screen,        // RecordScreen::menuEntryClick(name)
    PrintDocument, // a document of the screen's own, RecordScreen::printDocument(name); like
                   // the report's entries it is offered under "Save as PDF..." too
  };
  Action action = Action::Separator;
  QString text = {};
  QString target = {};
  QString name = {};  // the entry's object name ("PrintCurrentPage1"); optional
};

// An entry named after its text, as the menu designer names it: "Current Record" is
// "CurrentRecord1".
MenuEntry namedEntry(MenuEntry::Action action, const QString& text, QString target = {});
// The print menu's entries: the page of the record shown, and every page.
std::vector<MenuEntry> printEntries(const QString& current = "Current Record", const QString& all = "All Records");
// The help menu's usual entries: the About box and the help menu screen.
std::vector<MenuEntry> aboutAndHelpEntries(const QString& help = "Tobrin Help");

struct MenuSpec {
  QString name;  // object name: "helpmenu", "printermenu", "find"
  std::vector<MenuEntry> entries;
};

// A tool-bar button. The shared actions run the pattern's handlers whatever the button's
// name ("priorbtn" is a Previous button); Screen buttons call RecordScreen::toolButtonClick.
enum class ToolAction {
  None, Delete, First, Next, Previous, Last, Find, Add, Abort, Edit, Erase, Memo, Save, Help, Mail, Print,
  Exit, Screen,
  Open,  // the screen of form name ToolButton::target; disabled when the shell offers none
};

// A preference of "dogdef" that disables a tool button in some states ("PHOTO" "n" disables
// the mail button while editing).
struct PreferenceOff {
  std::string preference;  // "PHOTO"
  std::string value;       // "n"
  States states;
};

struct ToolButton {
  QString name;   // "deletebtn"
  QString label;  // readable name, also the accessible name: "Delete"
  QString icon;   // name in the tool-bar icon set: "delete"
  ToolAction action = ToolAction::Screen;
  States usableIn;  // the states in which the button is usable
  bool newGroup = false;   // a separator before it
  bool checkable = false;  // stays pressed or released (the memo button)
  std::optional<MenuSpec> menu = {};  // a drop-down (possibly empty on purpose)
  QString target = {};      // Open: the form name of the screen it opens
  // Edit: the kind of edit the button starts, on a screen that edits in more than one way.
  EditKind editKind = {};
  std::optional<PreferenceOff> offWhen = {};
};

// The usual buttons in the usual order and groups, with the screen's own buttons as a group
// before memo. Help and print carry the (empty) menus "helpmenu" and "printermenu".
std::vector<ToolButton> standardToolBar(std::vector<ToolButton> extras = {});

// The status bar: one text per panel. In the texts {name} is the screen's status name,
// {mode} the mode, {editmode} the edit sub-mode and {position} the record position; any
// other {key} is asked of RecordScreen::statusValue(key).
struct StatusBarSpec {
  QStringList panels = {"{name}", "{mode}", "{position}", ""};
  QString position = "Record {recno} of {count}";
  QString emptyPosition = "Record 0 of 0";
  bool addCountsNewRecord = false;  // while adding, the new record counts: "Record 10 of 10"
};

// The steps of deletecurrent and of the delete button.
struct DeleteSteps {
  bool confirm = true;                // the delete button asks first
  bool showstatusBeforePack = false;  // mode "Browse" and showstatus between delete and pack
  bool reposition = true;             // back onto the record that followed; false: the first record
};

// First, next, previous and last at either end of the table.
struct NavigationSteps {
  bool endMessages = true;  // "This is the last Record." and its like; false: silence
  bool soundFirst = true;   // the sound starts before the message; false: after it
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
  bool nameMode = false;  // REG_NAME: call names ("y") or registered names ("n"), see callNames()
};

// The screen's own wording of the pattern's messages.
struct ScreenTexts {
  QString firstRecord = "This is the first Record.";
  QString lastRecord = "This is the last Record.";
  // Previous reaching the first record and next reaching the last, where the screen words
  // them otherwise than the first and last buttons; empty: firstRecord and lastRecord.
  QString previousReachedFirst = {};
  QString nextReachedLast = {};
  QString noRecordsToFind = "There are No Records to Find.";
  QString noMatch = "No Match Found.";
  QString modeWarning = "You Must be in ADD or Edit Mode to modify Data.";
  QString typingWarning = {};  // the warning for a key typed in Browse mode; empty: modeWarning
  bool typingSoundFirst = true;  // that warning follows the sound; false: the sound follows it
  QString deleteConfirm = "Deleted Records Cannot be Recovered. Click Yes to Continue Deleting Record?";
};

// What a rule or a computation reads.
struct RuleInput {
  const Table& record;       // the main table on its current record
  const Table& preferences;  // "dogdef"
  Mode mode;
  EditKind editmode;
  std::optional<bool> callNames;  // the name mode, when the screen applies it
};

// Shows/hides or enables/disables controls, or words labels, by the record, the
// preferences or the mode. `controls` are object names: bound controls (their labels follow
// them), panels, tab pages, labels; tool buttons are not meant here. The test returns
// nullopt to leave them as they are.
struct ControlRule {
  enum class Sets {
    Visible,
    Enabled,
    Text,  // labels read texts[0] when the test is true, texts[1] when false
  };
  enum Moment : unsigned {
    Opening = 1,     // setpreferences
    Showstatus = 2,  // every showstatus (each move, add, save, delete)
    Erase = 4,       // after erase has cancelled the changes
    Named = 8,       // when the screen names one of `named` (RecordScreen::applyRules)
  };
  QStringList controls;
  Sets sets = Sets::Visible;
  std::function<std::optional<bool>(const RuleInput&)> test;
  unsigned moments = Opening;
  std::vector<std::string> afterChangeOf = {};  // also after the user changes one of these fields
  QStringList texts = {};                       // Sets::Text
  QStringList named = {};                       // Named: the screen's own moments ("showcolumns")
};

// A field the screen keeps from others: when the user changes one of `when`, `compute`
// writes the fields of `sets` (whose controls then show the new values). Runs only while
// the record is being added or edited.
struct ComputedRule {
  std::vector<std::string> when;
  std::vector<std::string> sets;
  std::function<Status(Table& record, const RuleInput& input)> compute;
};

// A panel's labelled controls set out a row each, label and box, in the order they are bound.
struct PanelForm {
  QMargins margins;  // the caption, when the panel has one, lies within the top margin
  int rowSpacing = 4;
};

// A panel of the screen body that controls can be placed on (FieldBinding::parent).
struct PanelSpec {
  QString name;
  QString parent = {};  // another panel, a tab page; empty: the body
  QRect geometry;
  bool framed = true;
  // A caption on the frame, across the panel's top, named captionName.
  QString caption = {};
  QString captionName = {};
  std::optional<PanelForm> form = {};  // empty: the controls sit where their geometry says
  // At 0 or more, a panel of the body reaches down to this many pixels above the body's
  // bottom, leaving no empty band below it; what lies along its bottom edge (a memo) grows
  // with it.
  int bottomGap = -1;
};

// A text of the screen's own, not a field's: a heading over a column of boxes, a note, the
// caption of a group. Its accessible name is the text without the blanks that pad it.
struct FixedText {
  QString name;
  QString text;
  QRect geometry;
  QString parent = {};  // a panel; empty: the body
  // A text the screen works out from the record shown (and other tables of the data
  // module), read again at every showstatus: each move, add, save and delete, and when a
  // screen opened from this one closes. It is read out as what it says; `text` names what
  // it is for while it says nothing.
  std::function<QString(const Table& record, DataModule1& data)> value = {};
};

// The records of one key only: the screen shows, counts and adds only the records whose
// field under index tag `tag` equals the key read each time the screen opens (a dam's
// seasons: those of the dam shown on the dam screen). A new record starts with the key in
// `field`; while the key is empty there is nothing to add to, and Add rests. The status bar
// counts the records from 1.
struct KeyRange {
  std::string tag;    // "DAM"
  std::string field;  // the tag's field: "DAM"
  std::function<std::string(DataModule1& data)> key;
};

// A page control whose pages hold labelled boxes, one row per box (its caption is the
// label). The pages are named `name` + "page" + n (from 1), so controls can also be placed
// on them through FieldBinding::parent.
struct TabPage {
  QString caption;
  std::vector<FieldBinding> boxes;
};
struct TabPages {
  QString name;         // "PageControl1"
  QString parent = {};  // a panel; empty: the body
  QRect geometry;
  std::vector<TabPage> pages;
  std::optional<PanelForm> rows = {};  // how close the rows are set; empty: the style's spacing
};

// A field a new record starts with, filled when Add is pressed: a fixed text, today's date,
// or a preference of "dogdef" (the placeholder picture EXAMPLE).
struct ValueOnAdd {
  std::string field;
  enum class From { Text, Today, Preference };
  From from = From::Text;
  std::string value = {};  // Text: the text; Preference: the field of "dogdef"
};

// The screen's report. Records print in the main table's current order, or in the order
// of an index tag, or sorted by a field; a one-record-per-page report's "Current Record" is
// the page of the record shown, a list report's is a page listing that record alone.
struct ReportSpec {
  std::function<ReportLayout(const Table& preferences)> layout = {};  // empty: nothing prints
  std::string tag = {};        // an index tag of the main table to print in; empty: as shown
  std::string sortField = {};  // a field to sort by (with tag empty), ascending
  bool list = false;           // several records per page
};

struct ScreenDefinition {
  QString formName;                       // "doglist_form"
  QString statusName;                     // {name} of the status bar: "Doglist"
  std::string mainTable;                  // data-module object: "Dogs"
  std::vector<std::string> otherTables;   // opened and closed with the screen, "Dogdef" included
  // Tables the lookup lists read and nothing else needs before the user picks from them:
  // opened when the lists are read (after the first paint, or when a drop-down first needs
  // its list), so a dog list of many thousands does not hold up the opening; closed with
  // the screen.
  std::vector<std::string> listTables;
  std::string findField;                  // default find field: "name"; empty: none
  std::string callNameFindField;          // with the name mode on call names, Find searches this
  std::string findTag;                    // index tag the find button selects first; empty: none
  int width = 560;
  int height = 377;                       // with the status bar
  int heightWithoutStatusBar = 358;
  bool titleBarButtons = false;           // false: a fixed window left only through Exit
  bool titleBarHelp = false;              // the title bar's help button (opens helpForm)
  std::vector<ToolButton> toolBar = standardToolBar();
  std::map<QString, QString> hints;       // tool tips by object name; missing = none
  // Buttons that need a record, disabled in Browse mode while the main table is empty.
  QStringList disabledWhenEmpty = {"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn",
                                   "findbtn", "editbtn", "erasebtn", "memobtn", "printbtn"};
  // Buttons that a browse-only run (the access lock) may not use.
  QStringList disabledWhenLocked = {"deletebtn", "addbtn", "editbtn", "abortbtn", "erasebtn"};
  std::optional<MenuSpec> popupMenu;          // the right mouse button anywhere on the screen
  QString helpForm;                       // help button's face and F1
  QString mailForm = "frmMain";           // the mail button
  QString memoName = "memo";              // the bound memo that the memo button toggles
  bool memoStaysShown = false;            // the memo button only shows the memo, which then stays
  QString memoHiddenFocus = {};           // the control the focus moves to when the memo hides
  StatusBarSpec statusBar;
  DeleteSteps deleteSteps;
  NavigationSteps navigation;
  AppliedPreferences preferences;
  bool soundFollowsPreference = false;    // the error sound plays only when SOUND is "y"
  bool refreshAfterSave = false;          // re-read the main table right after a save
  bool findClearsTag = false;             // a search returns the table to file order afterwards
  std::vector<ValueOnAdd> valuesOnAdd = {};
  std::optional<KeyRange> range = {};
  // What the record must pass before Save posts it (everything typed stored): a failure
  // stops the save with its text, the record still being added or edited.
  std::function<Status(const Table& record)> saveCheck = {};
  ReportSpec report = {};
  ScreenTexts texts;

  std::vector<PanelSpec> panels;
  std::vector<TabPages> tabs;
  std::vector<FixedText> fixedTexts;      // built after the controls
  std::vector<FieldBinding> controls;     // bound when the screen is built
  std::vector<ControlRule> rules;
  std::vector<ComputedRule> computed;

  // The button of that name; it must exist.
  ToolButton& button(const QString& name);
};

// A window's width and its heights with and without the status bar (STATUSBAR chooses).
struct WindowSize {
  int width;
  int height;
  int heightWithoutStatusBar;
};

// The start of every definition: the screen's form name, the {name} its status bar shows,
// its main table, opened with "Dogdef" (every screen reads its preferences), and the size
// of its window.
inline ScreenDefinition definitionOn(QString formName, QString statusName, std::string mainTable,
                                     WindowSize size) {
  ScreenDefinition screen;
  screen.formName = std::move(formName);
  screen.statusName = std::move(statusName);
  screen.mainTable = std::move(mainTable);
  screen.otherTables = {"Dogdef"};
  screen.width = size.width;
  screen.height = size.height;
  screen.heightWithoutStatusBar = size.heightWithoutStatusBar;
  return screen;
}

}  // namespace tobrin

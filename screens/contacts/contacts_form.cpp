/*
 * Describes the address book's screen as data, which the shared record screen turns into a working
 * window. box places one captioned edit box on the row grid, boxes lists them all, and
 * contactsDefinition adds the buttons, menus, delete steps and report around them.
 */
#include "screens/contacts/contacts_form.h"

#include "data/data_module.h"
#include "reports/layouts/contacts_report.h"
#include "screens/machine/caption_layout.h"
#include "screens/machine/usual_hints.h"

namespace tobrin {
namespace {

// Two columns of boxes, each with its captions right-aligned before it.
constexpr RowGrid kRows{.top = 8, .pitch = 26};
// The city box runs from 110 to 300, which leaves 70 pixels before the second column: enough for
// its 60-pixel captions and a small gap. Widening that box or the captions would make them
// overlap.
constexpr int kFirstBox = 110, kSecondBox = 370;
constexpr int kFirstLabel = 96, kSecondLabel = 60;

FieldBinding box(const char* name, const char* field, const char* caption, int row, int x, int width) {
  const FieldBinding b = labelledBox(name, field, ControlKind::Edit, caption, kRows.at(row, x, width));
  // Any x other than kFirstBox gets the narrower caption, so a third column would need a case of
  // its own.
  return labelBefore(b, x == kFirstBox ? kFirstLabel : kSecondLabel);
}

std::vector<FieldBinding> boxes() {
  return {
      box("DBEdit1", "NAME", "Name", 0, kFirstBox, 380),
      box("DBEdit2", "PHONE_HOME", "Phone # Home", 1, kFirstBox, 120),
      box("DBEdit3", "PHONE_OFF", "Office", 1, kSecondBox, 120),
      box("DBEdit4", "ADDRESS", "Address", 2, kFirstBox, 380),
      box("DBEdit5", "EMAIL", "e-mail Address", 3, kFirstBox, 380),
      box("DBEdit6", "URL", "Url Address", 4, kFirstBox, 380),
      box("DBEdit7", "CITY", "City", 5, kFirstBox, 190),
      box("DBEdit8", "STATE", "State", 5, kSecondBox, 120),
      box("DBEdit9", "ZIP", "Zip Code", 6, kFirstBox, 100),
      box("DBEdit10", "COUNTRY", "Country", 6, kSecondBox, 120),
  };
}

}  // namespace

ScreenDefinition contactsDefinition() {
  ScreenDefinition screen = definitionOn("contacts_form", "Contacts", "Conts", {520, 293, 273});
  screen.findField = "NAME";
  screen.hints = usualHints({{"nextbtn", "Goto Next Record"}});
  // The tool bar has to be set before the button() calls below, which change buttons it already
  // holds; assigning it later would discard their menus and modes.
  screen.toolBar = standardToolBar();
  screen.button("helpbtn").usableIn = {Mode::Add, Mode::Edit};
  screen.button("findbtn").menu = MenuSpec{"findpopup", {namedEntry(MenuEntry::Action::Find, "Name")}};
  screen.button("helpbtn").menu = MenuSpec{"helppopup", aboutAndHelpEntries()};
  screen.button("printbtn").menu = MenuSpec{"printerpopup", printEntries()};
  screen.button("mailbtn").offWhen = PreferenceOff{"PHOTO", "n", {Mode::Edit}};
  screen.helpForm = "tobrinhelpmenu_form";
  screen.preferences.photo = false;
  screen.memoStaysShown = true;
  screen.deleteSteps.confirm = false;
  screen.deleteSteps.showstatusBeforePack = true;
  screen.refreshAfterSave = true;
  screen.texts.previousReachedFirst = "This is the First Record.";
  screen.report = {.layout = [](const Table&) { return contactsrpt_form(); }, .list = true};
  screen.controls = boxes();
  // The top is 8 + 5 × 26 − 4 = 134 and the height 2 × 26 + 40 = 92, so the memo takes the place
  // of the last two rows, from city to country. It follows the grid if the pitch changes.
  screen.controls.push_back({.objectName = "memo",
                             .field = "MEMO",
                             .kind = ControlKind::Memo,
                             .caption = "Memo",
                             .geometry = QRect(4, kRows.top + 5 * kRows.pitch - 4, 512, 2 * kRows.pitch + 40)});
  return screen;
}

}  // namespace tobrin

/*
 * Describes the boarding screen as data and hands it to RecordScreen. boardDefinition gathers the
 * two columns of fields, the tool bar, menus, hints, report and money rule into one
 * ScreenDefinition; the constructor then only changes how some of the widgets take focus, and the
 * two handlers work the find dialog. Widgets, buttons and fields are referred to by name
 * throughout, so renaming one means changing each place that uses the name.
 */
#include "screens/board/board_form.h"

#include "data/data_module.h"
#include "data/kennel/boarding_charges.h"
#include "data/table.h"
#include "reports/layouts/customer_report.h"
#include "screens/machine/caption_layout.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/find_dialog.h"
#include "screens/machine/usual_hints.h"

namespace tobrin {
namespace {

// Two columns: the customer and the dog on the left, the stay and its money on the right.
constexpr RowGrid kRows{.top = 8, .pitch = 26};
constexpr int kLeftBox = 116, kRightBox = 430, kLeftLabel = 104, kRightLabel = 130;
// Gives 8 + 10 * 26 + 6 = 274, which puts the note below rows 0 to 9 of the columns. An eleventh
// row would need this to move down.
constexpr int kMemoTop = kRows.top + 10 * kRows.pitch + 6;
// These must match the names in rightColumn, since the constructor looks the widgets up by them.
const char* const kDatePickers[] = {"DatePicker3", "DatePicker4", "DatePicker1", "DatePicker2"};

// The column is told from x alone: exactly kLeftBox gets the 104 wide label, and any other
// position gets the 130 wide one.
FieldBinding box(const char* name, const char* field, ControlKind kind, const char* caption, int row, int x, int width) {
  return labelBefore(labelledBox(name, field, kind, caption, kRows.at(row, x, width)),
                     x == kLeftBox ? kLeftLabel : kRightLabel);
}

std::vector<FieldBinding> leftColumn() {
  // The Breed table that fills this list is also named in listTables in boardDefinition.
  const FieldBinding breed =
      listing(box("DBLookupComboBox1", "BREED", ControlKind::Lookup, "Breed", 5, kLeftBox, 180), "Breed", "BREED_LIST");
  FieldBinding sex = box("DBComboBox1", "SEX", ControlKind::Fixed, "Dog Sex", 6, kLeftBox, 100);
  sex.items = {"Male", "Female"};
  sex.inBrowse = InBrowse::Refuse;
  return {
      box("DBEdit1", "NAME", ControlKind::Edit, "Customers Name", 0, kLeftBox, 180),
      box("DBEdit2", "PHONE", ControlKind::Edit, "Phone number", 1, kLeftBox, 180),
      box("DBEdit3", "CELL", ControlKind::Edit, "Customer Cell", 2, kLeftBox, 180),
      box("DBEdit4", "ID", ControlKind::Edit, "Customer ID", 3, kLeftBox, 180),
      box("DBEdit5", "DOG_NAME", ControlKind::Edit, "Dogs Name", 4, kLeftBox, 180),
      breed,
      sex,
      box("DBEdit7", "MICROCHIP", ControlKind::Edit, "Microchip", 7, kLeftBox, 180),
  };
}

// COST, BAL_DUE and TOTAL are display controls because computeStayCharges works them out. COST
// shares a row with RATE: it starts 86 to the right of a box 80 wide, which leaves a gap of 6. The
// picker numbers do not follow the rows, so go by the field name when changing one.
std::vector<FieldBinding> rightColumn() {
  return {
      box("DatePicker3", "DATE_IN", ControlKind::Date, "Checked in", 0, kRightBox, 120),
      box("DatePicker4", "DATE_OUT", ControlKind::Date, "Checked out", 1, kRightBox, 120),
      box("DBEdit11", "STAY", ControlKind::Number, "Length of Stay", 2, kRightBox, 80),
      box("DBEdit10", "RATE", ControlKind::Money, "daily Rate", 3, kRightBox, 80),
      bound("DBEdit16", "COST", ControlKind::Display, "Cost of Stay", kRows.at(3, kRightBox + 86, 80)),
      box("DatePicker1", "DEP_DATE", ControlKind::Date, "Date Deposit Paid", 4, kRightBox, 120),
      box("DBEdit17", "DEPOSIT", ControlKind::Money, "Deposit Paid", 5, kRightBox, 80),
      box("DBEdit18", "BAL_DUE", ControlKind::Display, "Balance Due", 6, kRightBox, 80),
      box("DatePicker2", "BAL_DATE", ControlKind::Date, "Date Balance Paid", 7, kRightBox, 120),
      box("DBEdit14", "BAL_PAID", ControlKind::Money, "Balance Paid", 8, kRightBox, 80),
      box("DBEdit19", "TOTAL", ControlKind::Display, "Total", 9, kRightBox, 80),
  };
}

// The standard tool bar without help and mail, with its previous button named priorbtn and
// a memo button that does nothing.
std::vector<ToolButton> boardToolBar() {
  std::vector<ToolButton> bar;
  // Each button is a copy, so it can be changed here and then moved into the new bar.
  for (ToolButton button : standardToolBar()) {
    if (button.action == ToolAction::Help || button.action == ToolAction::Mail) continue;
    // The hints in boardDefinition use the new name.
    if (button.name == "previousbtn") button.name = "priorbtn";
    if (button.action == ToolAction::Memo) {
      button.action = ToolAction::None;
      button.checkable = false;
    }
    // The button's face loses its print action; printing starts from the Customer List entry of
    // the menu that boardDefinition attaches to printbtn.
    if (button.action == ToolAction::Print) button.action = ToolAction::None;
    bar.push_back(std::move(button));
  }
  return bar;
}

ScreenDefinition boardDefinition() {
  ScreenDefinition screen = definitionOn("board_Form", "File :Boarding", "pens", {600, 545, 525});
  screen.listTables = {"Breed"};
  screen.findField = "name";
  // Set before the button() calls below, which attach menus to buttons of this bar by name.
  screen.toolBar = boardToolBar();
  screen.button("findbtn").menu = MenuSpec{"findmenu", {namedEntry(MenuEntry::Action::Screen, "by Customer Name")}};
  screen.button("printbtn").menu = MenuSpec{"printmenu", {namedEntry(MenuEntry::Action::PrintAll, "Customer List")}};
  // The entries with {} are for buttons that boardToolBar renames or leaves out, so they have no
  // hint text.
  screen.hints = usualHints({
      {"previousbtn", {}},
      {"priorbtn", "Goto Previous Record ..."},
      {"findbtn", "Search For Specific Record ..."},
      {"abortbtn", "Abort New Record ..."},
      {"editbtn", "Edit Cirrent Record ..."},
      {"erasebtn", "Erase Changes to Record ..."},
      {"memobtn", "Open Utility Menu ..."},
      {"helpbtn", {}},
      {"mailbtn", {}},
      {"exitbtn", "Exit to Windows ..."},
  });
  // Deleting needs a stay to delete; every other button stays as it is on an empty table.
  screen.disabledWhenEmpty = {"deletebtn"};
  screen.statusBar.panels = {"{name}", "Mode : {mode}", "{position}", ""};
  screen.statusBar.addCountsNewRecord = true;
  // The layout does not depend on the table, so the argument goes unused.
  screen.report = {.layout = [](const Table&) { return pensrpt_form(); }, .list = true};
  screen.deleteSteps = {.confirm = false, .showstatusBeforePack = true, .reposition = false};
  screen.navigation.endMessages = false;
  screen.preferences.photo = false;
  screen.preferences.statusBarStrict = true;
  screen.soundFollowsPreference = true;
  // A stay starts today: check-in, check-out and both payments, until the user picks others.
  for (const char* field : {"DEP_DATE", "BAL_DATE", "DATE_IN", "DATE_OUT"})
    screen.valuesOnAdd.push_back({.field = field, .from = ValueOnAdd::From::Today});
  screen.controls = leftColumn();
  // The temporary vector lives until the loop ends, so its bindings can be moved out instead of
  // copied. They follow the left column's in the list.
  for (FieldBinding& b : rightColumn()) screen.controls.push_back(std::move(b));
  // The width is 600 - 116 - 12 = 472, so the note spans both columns and ends 12 short of the 600
  // given to definitionOn.
  screen.controls.push_back(
      labelBefore(labelledBox("DBMemo1", "COMMENTS", ControlKind::Memo, "Note:", QRect(kLeftBox, kMemoTop, 600 - kLeftBox - 12, 150)),
                  kLeftLabel));
  // The fields in when are the inputs and those in sets the results. No field is in both, so a
  // result is not an input of its own rule. DATE_IN and DATE_OUT are not inputs here; the length
  // of stay comes from STAY. A new input to computeStayCharges belongs in when as well.
  screen.computed = {{.when = {"RATE", "STAY", "DEPOSIT", "BAL_PAID"},
                      .sets = {"COST", "BAL_DUE", "TOTAL"},
                      .compute = [](Table& pens, const RuleInput&) { return computeStayCharges(pens); }}};
  return screen;
}

}  // namespace

// The base class gets the whole definition first, so the widgets looked up in this body must exist
// once its constructor returns.
Tboard_Form::Tboard_Form(Shell& shell, QWidget* parent) : RecordScreen(shell, boardDefinition(), parent) {
  // The date pickers and the sex list are reached with the mouse, not the Tab key.
  for (const char* name : kDatePickers) binder().widget(name)->setFocusPolicy(Qt::ClickFocus);
  // Click focus takes a widget out of the Tab order but still lets the mouse reach it.
  binder().widget("DBComboBox1")->setFocusPolicy(Qt::ClickFocus);
}

// The button's face repeats the search for the text last entered, without the dialog.
void Tboard_Form::findbtnClick() { findDialogFind(findDialog()->text()); }

// Handles only the by Customer Name entry of the find menu and ignores other names.
void Tboard_Form::menuEntryClick(const QString& name) {
  if (name != "byCustomerName1") return;
  findDialog()->show();
  // Showing a dialog that is already open changes nothing, so raising it brings it out from behind
  // other windows.
  findDialog()->raise();
}

}  // namespace tobrin

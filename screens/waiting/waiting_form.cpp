/*
 * Describes the waiting-list screen as one ScreenDefinition value, from which DefinedScreen makes
 * the window. The definition starts from a common base, takes over the mating screen's pattern,
 * and then changes the tool buttons, report, hints and preferences before it lays out the panels
 * and controls. Button changes come after the pattern because they look buttons up by name.
 * Controls refer to their group by the panel's name, so the two spellings must agree.
 */
#include "screens/waiting/waiting_form.h"

#include "reports/layouts/waiting_list_report.h"
#include "screens/machine/caption_layout.h"
#include "screens/mating/mating_pattern.h"

namespace tobrin {
namespace {

// The two groups fill this width with 8 pixels around and between them: 8 + 268 = 276, the second
// starts at 284 and ends at 552, which leaves 8 on the right.
constexpr int kWidth = 560;
constexpr QRect kCustomerGroup(8, 36, 268, 262);
constexpr QRect kPupGroup(284, 36, 268, 262);
// Each group: its caption on the frame, then a label and a box a row.
constexpr PanelForm kGroupRows{.margins = QMargins(6, 20, 6, 4), .rowSpacing = 4};

// The group is the name of one of the panels set up below; the box then takes its place among that
// panel's rows and needs no rectangle here.
FieldBinding edit(const char* name, const char* field, const char* label, const char* group) {
  return inside(labelledBox(name, field, ControlKind::Edit, label), group);
}

// Puts the box among the pup requirements in every case, unlike edit(), which is told its group.
FieldBinding fixed(const char* name, const char* field, const char* label, QStringList items) {
  FieldBinding b = inside(labelledBox(name, field, ControlKind::Fixed, label), "puprequirements");
  b.items = std::move(items);
  return b;
}

}  // namespace

ScreenDefinition waitingDefinition() {
  ScreenDefinition s = definitionOn("waiting_form", "Waiting", "Wlists", {kWidth, 414, 395});
  s.listTables = {"Dogs", "Breed"};
  applyMatingPattern(s);
  // The rename must come first: the next line finds the same button under its new name.
  s.button("mailbtn").name = "emailbtn";
  s.button("emailbtn").label = "email";
  s.button("helpbtn").menu->entries = {
      namedEntry(MenuEntry::Action::Open, "Tobrin Help Menu", "tobrinhelpmenu_form"),
      namedEntry(MenuEntry::Action::Open, "Waiting Help", "helpwaiting_form"),
  };
  // The one entry prints the whole list in the order requests were taken; the face, as on
  // the mating screen, does nothing.
  s.button("printbtn").action = ToolAction::None;
  s.button("printbtn").menu->entries = {namedEntry(MenuEntry::Action::PrintAll, "Current Page")};
  s.report = {.layout = [](const Table&) { return waitinglistrpt_form(); }, .sortField = "DATE", .list = true};
  s.helpForm = "helpwaiting_form";
  // Each button carries the hint of its own action.
  s.hints = matingEditingHints();
  // Added after the mating hints are assigned, since that assignment replaces the whole set.
  s.hints.insert({
      {"memobtn", "Toggle Memo on and off."},
      {"savebtn", "Save Current Record."},
      {"helpbtn", "Help."},
      {"printbtn", "Print the Waiting List."},
      {"exitbtn", "Exit to Main Menu."},
  });
  s.preferences.photo = false;
  s.preferences.hints = false;

  // The two groups reach down to the status bar.
  s.panels = {{.name = "customer", .geometry = kCustomerGroup, .caption = " Customer ", .captionName = "customercaption",
               .form = kGroupRows, .bottomGap = 8},
              {.name = "puprequirements", .geometry = kPupGroup, .caption = " Pup Requirements ",
               .captionName = "puprequirementscaption", .form = kGroupRows, .bottomGap = 8}};
  // The date stands above the groups: its box ends at 6 + 22 = 28 and they start at 36. The memo
  // is placed by hand: 268 - 8 = 260 wide and 262 - 154 = 108 high, so from 150 it ends at 258, 4
  // pixels above the group's lower edge.
  s.controls = {
      labelAt(labelledBox("DBEdit1", "DATE", ControlKind::Date, "Date", QRect(48, 6, 150, 22)), QRect(8, 9, 38, 16)),
      edit("DBEdit2", "NAME", "Name", "customer"),
      edit("DBEdit3", "PHONE", "Phone", "customer"),
      edit("DBEdit4", "ADDRESS", "Address", "customer"),
      edit("DBEdit5", "CITY", "City", "customer"),
      edit("DBEdit6", "STATE", "State", "customer"),
      edit("DBEdit7", "ZIP", "Zip", "customer"),
      edit("DBEdit8", "COUNTRY", "Country", "customer"),
      inside(listing(labelledBox("DBLookupComboBox1", "BREED", ControlKind::Lookup, "Breed"), "Breed", "BREED_LIST"),
             "puprequirements"),
      edit("DBEdit9", "COLOR", "Color Markings", "puprequirements"),
      fixed("DBComboBox1", "SEX", "Sex", {"Male", "Female", "Either One"}),
      fixed("DBComboBox2", "REG", "Registered", {"Yes", "No", "See Memo"}),
      inside(listing(labelledBox("DBLookupComboBox3", "SIRE", ControlKind::Lookup, "Sired by"), "Dogs", "NAME"),
             "puprequirements"),
      inside(listing(labelledBox("DBLookupComboBox2", "DAM", ControlKind::Lookup, "Whelped by"), "Dogs", "NAME"),
             "puprequirements"),
      inside(bound("memo", "MEMO", ControlKind::Memo, "Memo",
                   QRect(4, 150, kPupGroup.width() - 8, kPupGroup.height() - 154)),
             "puprequirements"),
  };
  return s;
}

}  // namespace tobrin

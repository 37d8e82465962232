#include "screens/waiting/waiting_form.h"

#include <QFormLayout>
#include <QLabel>

#include "reports/layouts/waiting_list_report.h"
#include "screens/field_binder.h"
#include "screens/mating/mating_pattern.h"

namespace tobrin {
namespace {

constexpr int kWidth = 560;
constexpr QRect kCustomerGroup(8, 36, 268, 262);
constexpr QRect kPupGroup(284, 36, 268, 262);
constexpr int kCaptionHeight = 18;

FieldBinding edit(const char* name, const char* field, const char* label) {
  return {.objectName = QString::fromLatin1(name), .field = field, .caption = QString::fromLatin1(label).trimmed(),
          .parent = {}, .label = QString::fromLatin1(label)};
}

FieldBinding inGroup(FieldBinding binding, const char* group) {
  binding.parent = QString::fromLatin1(group);
  return binding;
}

FieldBinding list(const char* name, const char* field, const char* label, const char* table, const char* listField) {
  FieldBinding b = inGroup(edit(name, field, label), "puprequirements");
  b.kind = ControlKind::Lookup;
  b.listTable = table;
  b.listField = listField;
  return b;
}

FieldBinding fixed(const char* name, const char* field, const char* label, QStringList items) {
  FieldBinding b = inGroup(edit(name, field, label), "puprequirements");
  b.kind = ControlKind::Fixed;
  b.items = std::move(items);
  return b;
}

ScreenDefinition waitingDefinition() {
  ScreenDefinition s;
  s.formName = "waiting_form";
  s.statusName = "Waiting";
  s.mainTable = "Wlists";
  s.otherTables = {"Dogdef"};
  s.listTables = {"Dogs", "Breed"};
  s.width = kWidth;
  s.height = 414;
  s.heightWithoutStatusBar = 395;
  applyMatingPattern(s);
  s.button("mailbtn").name = "emailbtn";
  s.button("emailbtn").label = "email";
  s.button("helpbtn").menu->entries = {
      {MenuEntry::Action::Open, "Tobrin Help Menu", "tobrinhelpmenu_form", "TobrinHelpMenu1"},
      {MenuEntry::Action::Open, "Waiting Help", "helpwaiting_form", "WaitingHelp1"},
  };
  // The one entry prints the whole list in the order requests were taken; the face, as on
  // the mating screen, does nothing.
  s.button("printbtn").action = ToolAction::None;
  s.button("printbtn").menu->entries = {{MenuEntry::Action::PrintAll, "Current Page", {}, "CurrentPage1"}};
  s.report = {.layout = [](const Table&) { return waitinglistrpt_form(); }, .sortField = "DATE", .list = true};
  s.helpForm = "helpwaiting_form";
  // Each button carries the hint of its own action.
  s.hints = matingEditingHints();
  s.hints.insert({
      {"memobtn", "Toggle Memo on and off."},
      {"savebtn", "Save Current Record."},
      {"helpbtn", "Help."},
      {"printbtn", "Print the Waiting List."},
      {"exitbtn", "Exit to Main Menu."},
  });
  s.preferences.photo = false;
  s.preferences.hints = false;

  s.panels = {{.name = "customer", .geometry = kCustomerGroup}, {.name = "puprequirements", .geometry = kPupGroup}};
  FieldBinding date = edit("DBEdit1", "DATE", "Date");
  date.kind = ControlKind::Date;
  date.geometry = QRect(48, 6, 150, 22);
  FieldBinding memo = inGroup(edit("memo", "MEMO", ""), "puprequirements");
  memo.kind = ControlKind::Memo;
  memo.caption = "Memo";
  memo.label.clear();
  memo.geometry = QRect(4, 150, kPupGroup.width() - 8, kPupGroup.height() - 154);
  s.controls = {
      date,
      inGroup(edit("DBEdit2", "NAME", "Name"), "customer"),
      inGroup(edit("DBEdit3", "PHONE", "Phone"), "customer"),
      inGroup(edit("DBEdit4", "ADDRESS", "Address"), "customer"),
      inGroup(edit("DBEdit5", "CITY", "City"), "customer"),
      inGroup(edit("DBEdit6", "STATE", "State"), "customer"),
      inGroup(edit("DBEdit7", "ZIP", "Zip"), "customer"),
      inGroup(edit("DBEdit8", "COUNTRY", "Country"), "customer"),
      list("DBLookupComboBox1", "BREED", "Breed", "Breed", "BREED_LIST"),
      inGroup(edit("DBEdit9", "COLOR", "Color Markings"), "puprequirements"),
      fixed("DBComboBox1", "SEX", "Sex", {"Male", "Female", "Either One"}),
      fixed("DBComboBox2", "REG", "Registered", {"Yes", "No", "See Memo"}),
      list("DBLookupComboBox3", "SIRE", "Sired by", "Dogs", "NAME"),
      list("DBLookupComboBox2", "DAM", "Whelped by", "Dogs", "NAME"),
      memo,
  };
  return s;
}

}  // namespace

Twaiting_form::Twaiting_form(Shell& shell, QWidget* parent) : RecordScreen(shell, waitingDefinition(), parent) {
  layOut();
}

void Twaiting_form::layOut() {
  const FieldBinding* date = binder().binding("DBEdit1");
  binder().label("DBEdit1")->setGeometry(8, date->geometry.y() + 3, 38, 16);
  // Each group: its caption on the frame, then a label and a box a row.
  for (const auto& [group, caption] : {std::pair{"customer", " Customer "}, std::pair{"puprequirements", " Pup Requirements "}}) {
    auto* panel = findChild<QWidget*>(group);
    auto* title = new QLabel(caption, panel);
    title->setObjectName(QString::fromLatin1(group) + "caption");
    title->setAccessibleName(QString::fromLatin1(caption).trimmed());
    title->setGeometry(6, 2, panel->width() - 12, kCaptionHeight - 2);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(6, kCaptionHeight + 2, 6, 4);
    form->setVerticalSpacing(4);
    for (const FieldBinding& b : definition().controls)
      if (b.parent == QLatin1String(group) && !b.label.isEmpty()) form->addRow(binder().label(b.objectName), binder().widget(b.objectName));
  }
}

}  // namespace tobrin

#include "screens/register/register_screen.h"

#include <QFormLayout>
#include <QTabWidget>

#include "data/data_module.h"
#include "data/table.h"
#include "reports/layouts/register_report.h"
#include "screens/field_binder.h"
#include "screens/field_widgets.h"
#include "screens/shell.h"

namespace tobrin {
namespace {

// The window: 470 pixels high with the status bar, 451 without.
constexpr int kWidth = 640, kHeight = 470;
// Identity area: a label column and two field columns left of the picture.
constexpr int kRow = 26, kTop = 6;
constexpr int kLabelX = 8, kLabelW = 76, kFieldX = 86, kNarrowW = 150, kWideW = 340;
constexpr int kSecondLabelX = 242, kSecondLabelW = 62, kSecondFieldX = 306, kSecondFieldW = 120;
constexpr QRect kImagePanel(440, kTop, 192, 176);
constexpr QRect kPageControl(4, kTop + 7 * kRow + 6, kWidth - 8, 226);

QRect row(int index, int x, int width) { return {x, kTop + index * kRow, width, 22}; }

FieldBinding box(const char* name, const char* field, ControlKind kind, const QString& label, QRect place) {
  FieldBinding b;
  b.objectName = QString::fromLatin1(name);
  b.field = field;
  b.kind = kind;
  b.caption = label;
  b.label = label;
  b.geometry = place;
  return b;
}

FieldBinding lookup(const char* name, const char* field, const QString& label, QRect place, const char* table,
                    const char* listField) {
  FieldBinding b = box(name, field, ControlKind::Lookup, label, place);
  b.listTable = table;
  b.listField = listField;
  return b;
}

// The identity area. RegLookupBox and CallLookupBox share one place and the name mode shows
// one of them; each carries its own label, so the first label reads "Reg. Name" or
// "Call Name" with it.
std::vector<FieldBinding> identityControls(const RegisterDefinition& kind) {
  FieldBinding picture = box("Image", "IMAGE_NAME", ControlKind::Picture, {}, QRect(2, 2, kImagePanel.width() - 4,
                                                                                     kImagePanel.height() - 4));
  picture.caption = "Picture";
  picture.parent = "imagepanel";
  picture.placeholderTable = "Dogdef";
  picture.placeholderField = "EXAMPLE";
  FieldBinding memo = box("", "MEMO", ControlKind::Memo, {}, QRect(4, 2, kWidth - 8, kPageControl.top() - 4));
  memo.objectName = kind.memoName;
  memo.caption = "Memo";
  // The dog chosen from the dog list brings its picture.
  FieldBinding regName = lookup("RegLookupBox", "REG_NAME", "Reg. Name", row(0, kFieldX, kWideW), "Dogs", "NAME");
  regName.copyOnPick = {{"IMAGE", "IMAGE_NAME"}};
  FieldBinding callName = lookup("CallLookupBox", "CALL_NAME", "Call Name", row(0, kFieldX, kWideW), "Dogs", "NAME");
  callName.copyOnPick = regName.copyOnPick;
  return {
      regName,
      callName,
      box("DBEdit49", "CALL_NAME", ControlKind::Edit, "Call Name", row(1, kFieldX, kWideW)),
      box("DBEdit50", "REG_NUMBER", ControlKind::Edit, "Reg No.", row(2, kFieldX, kNarrowW)),
      lookup("DBLookupComboBox4", "BREED", "Breed", row(2, kSecondFieldX, kSecondFieldW), "Breed", "BREED_LIST"),
      box("DBEdit51", "COLOR", ControlKind::Edit, "Color", row(3, kFieldX, kNarrowW)),
      box("DBEdit52", "ID", ControlKind::Edit, kind.idLabel, row(3, kSecondFieldX, kSecondFieldW)),
      box("DBEdit55", "BIRTH_DATE", ControlKind::Date, "Born", row(4, kFieldX, kWideW)),
      lookup("DBLookupComboBox1", "ACQ", "Acquired", row(5, kFieldX, kNarrowW), "Obtained", "ACQ_LIST"),
      box("DBEdit53", "ACQ_DATE", ControlKind::Date, "Date", row(5, kSecondFieldX, kSecondFieldW)),
      lookup("DBLookupComboBox6", "DISP", "Status", row(6, kFieldX, kNarrowW), "Disp", "STATUS"),
      box("DBEdit54", "DISP_DATE", ControlKind::Date, "Date", row(6, kSecondFieldX, kSecondFieldW)),
      picture,
      memo,
  };
}

// Where each label of the identity area sits: left of its box, in the first or second
// label column.
int labelX(const FieldBinding& b) { return b.geometry.x() == kFieldX ? kLabelX : kSecondLabelX; }
int labelWidth(const FieldBinding& b) { return b.geometry.x() == kFieldX ? kLabelW : kSecondLabelW; }

// One page of eight contact boxes: name, phone, address, city, state, zip, country, e-mail.
// The two parent pages carry the parent's drop-down first and spell two fields shorter.
TabPage contactPage(const QString& caption, const QString& nameLabel, const std::string& prefix, bool parentPage,
                    std::optional<FieldBinding> parent = std::nullopt) {
  const std::pair<QString, std::string> lines[] = {
      {nameLabel, "NAME"}, {"Phone No.", "PHONE"}, {"Address", parentPage ? "ADD" : "ADDRESS"},
      {"City", "CITY"},    {"State", "STATE"},     {"Zip Code", "ZIP"},
      {"Country", "COUNTRY"}, {"e-mail", "EMAIL"},
  };
  TabPage page{caption, {}};
  if (parent) page.boxes.push_back(*parent);
  for (const auto& [label, suffix] : lines) {
    const std::string field = prefix + suffix;
    FieldBinding b;
    b.objectName = QString::fromStdString(field).toLower() + "edit";
    b.field = field;
    b.caption = caption + " " + label;
    b.label = label;
    page.boxes.push_back(b);
  }
  return page;
}

TabPages tabPages(const RegisterDefinition& kind) {
  FieldBinding sire = lookup("DBLookupComboBox2", "PAR_SIRE", "Sire", {}, "Dogs", "NAME");
  FieldBinding dam = lookup("DBLookupComboBox3", "PAR_DAM", "Dam", {}, "Dogs", "NAME");
  return {"PageControl1", {}, kPageControl,
          {contactPage(kind.ownerTab, "Name", "O_", false),
           contactPage("Previous Owner", "Name", "PO_", false),
           contactPage(kind.breederTab, "Name", "B_", false),
           contactPage("Previous Breeder", "Name", "PB_", false),
           contactPage("Sired by", kind.siredByNameLabel, "SO_", true, sire),
           contactPage("Whelped by", "Owner Name", "WO_", true, dam)}};
}

std::map<QString, QString> hints(const RegisterDefinition& kind) {
  std::map<QString, QString> h = {
      {"deletebtn", "Delete Current Record ..."},
      {"firstbtn", "Goto First Record ..."},
      {"nextbtn", "Goto Next Record ..."},
      {"previousbtn", "Goto Previous Record ..."},
      {"lastbtn", "Goto Lasr Record ..."},
      {"findbtn", "Find a Specific Record ..."},
      {"addbtn", "Add a New Record ..."},
      {"abortbtn", "Delete Record you just added ..."},
      {"editbtn", "Edit Current Record ..."},
      {"erasebtn", "Erase Changes Made to Current Record ..."},
      {"aidbtn", "Medical Records ..."},
      {"memobtn", "Toggle Memo on and off ..."},
      {"savebtn", "Save Current Record ..."},
      {"helpbtn", "Help ..."},
      {"printbtn", "Print Current Record ..."},
  };
  if (!kind.mailHint.isEmpty()) h["mailbtn"] = kind.mailHint;
  if (!kind.exitHint.isEmpty()) h["exitbtn"] = kind.exitHint;
  return h;
}

// Shows the controls for the name mode in use: registered names, or call names only.
ControlRule nameModeRule(QStringList controls, bool shownForCallNames) {
  ControlRule rule;
  rule.controls = std::move(controls);
  rule.sets = ControlRule::Sets::Visible;
  rule.test = [shownForCallNames](const RuleInput& in) -> std::optional<bool> {
    if (!in.callNames) return std::nullopt;
    return *in.callNames == shownForCallNames;
  };
  return rule;
}

ScreenDefinition screenDefinition(const RegisterDefinition& kind) {
  ScreenDefinition s;
  s.formName = kind.formName;
  s.statusName = kind.statusName;
  s.mainTable = kind.table;
  s.otherTables = {"Reg", "Dogdef"};
  s.listTables = {"Dogs", "Breed", "Disp", "Obtained"};
  // In call-name mode the first box fills CALL_NAME and leaves REG_NAME empty, so Find
  // searches the call names then.
  s.findField = "REG_NAME";
  s.callNameFindField = "CALL_NAME";
  s.findTag = kind.findTag;
  s.width = kWidth;
  s.height = kHeight;
  s.heightWithoutStatusBar = 451;
  s.titleBarButtons = true;
  s.titleBarHelp = true;

  ToolButton aid;
  aid.name = "aidbtn";
  aid.label = "Medical Records";
  aid.icon = "medical";
  aid.action = ToolAction::Open;
  aid.target = "medical_form";
  aid.usableIn = {Mode::Browse, Mode::Edit};
  s.toolBar = standardToolBar({aid});
  s.button("mailbtn").offWhen = PreferenceOff{"PHOTO", "n", {Mode::Edit}};
  s.button("findbtn").menu = MenuSpec{"find", kind.findMenu};
  s.button("helpbtn").menu = MenuSpec{"help",
                                  {{MenuEntry::Action::About, "About", {}, "About1"},
                                   {},
                                   {MenuEntry::Action::Open, "Tobrin Help Menu", "tobrinhelpmenu_form", "TobrinHelpMenu1"},
                                   kind.helpNote}};
  s.button("printbtn").menu = MenuSpec{"printer",
                                   {{MenuEntry::Action::PrintCurrent, "Print Current Record", {}, "PrintCurrentPage1"},
                                    {MenuEntry::Action::PrintAll, "Print All Records", {}, "PrintAllPages1"}}};
  s.popupMenu = MenuSpec{"editpopup",
                     {{MenuEntry::Action::Open, "Acquired List", "acquiredlist_form", "AcquiredList1"},
                      {MenuEntry::Action::Open, "Breed List", "breedlist_form", "BreedList1"},
                      {MenuEntry::Action::Open, "Status List", "statuslist_form", "StatusList1"},
                      {MenuEntry::Action::Open, "Vendor List", "vendorlist_form", "VendorList1"},
                      {MenuEntry::Action::Open, "Vet or Clinic List", "vetlist_form", "VetorClinicList1"},
                      {},
                      {MenuEntry::Action::Open, "Business Header", "header_form", "BusinessHeader1"},
                      {},
                      {MenuEntry::Action::Open, "Glossary", "glossary_form", "Glossary1"},
                      {},
                      {MenuEntry::Action::None, "Close", {}, "Close1"}}};
  s.hints = hints(kind);
  s.disabledWhenEmpty = {"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn",
                         "editbtn",   "erasebtn", "aidbtn",  "memobtn",     "printbtn"};
  s.helpForm = "tobrinhelpmenu_form";
  s.memoName = kind.memoName;
  s.statusBar.position = kind.positionSaysRecord ? "Record {recno} of {count}" : "{recno} of {count}";
  s.deleteSteps.showstatusBeforePack = true;
  s.preferences.nameMode = true;
  s.refreshAfterSave = true;
  s.findClearsTag = kind.findClearsTag;
  // A new record names the placeholder picture until a dog is chosen.
  s.valuesOnAdd = {{"IMAGE_NAME", ValueOnAdd::From::Preference, "EXAMPLE"}};
  s.report.layout = [report = kind.report](const Table& preferences) {
    const RegisterReport* kind = registerReport(report);
    return registerrpt1_form(kind ? kind->title : QString(), QString::fromStdString(preferences.text("EXAMPLE")));
  };
  s.texts.firstRecord = "This is the First Record.";
  s.texts.lastRecord = "This is the Last Record.";
  s.texts.typingSoundFirst = !kind.keyMessageFirst;

  s.panels = {{"imagepanel", {}, kImagePanel, true}};
  s.tabs = {tabPages(kind)};
  s.controls = identityControls(kind);
  s.rules = {nameModeRule({"RegLookupBox", "DBEdit49", "DBEdit50"}, false),
             nameModeRule({"CallLookupBox"}, true)};
  return s;
}

}  // namespace

RegisterScreen::RegisterScreen(Shell& shell, const RegisterDefinition& definition, QWidget* parent)
    : RecordScreen(shell, screenDefinition(definition), parent), kind_(definition) {
  for (const FieldBinding& control : identityControls(kind_)) {
    QWidget* label = binder().label(control.objectName);
    if (label) label->setGeometry(labelX(control), control.geometry.y() + 3, labelWidth(control), 16);
  }
  // The date boxes' calendars carry the names their close-ups answer to.
  for (const auto& [box, calendar] : {std::pair{"DBEdit55", "birthcalendar"}, std::pair{"DBEdit53", "acquiredcalendar"},
                                      std::pair{"DBEdit54", "statuscalendar"}}) {
    if (auto* date = qobject_cast<DateBox*>(binder().widget(box)))
      date->nameCalendar(calendar, binder().binding(box)->caption + " calendar");
  }
  // Eight boxes, and a drop-down on the parent pages, fit the page only closely set; a page's
  // boxes are built when it is first shown, so each is set then.
  if (auto* pages = findChild<QTabWidget*>("PageControl1")) {
    const auto closelySet = [pages](int index) {
      if (auto* form = qobject_cast<QFormLayout*>(pages->widget(index)->layout())) {
        form->setVerticalSpacing(1);
        form->setContentsMargins(6, 3, 6, 3);
      }
    };
    closelySet(pages->currentIndex());
    connect(pages, &QTabWidget::currentChanged, this, closelySet);
  }
}

}  // namespace tobrin

#include "screens/register/register_screen.h"

#include "data/data_module.h"
#include "data/table.h"
#include "reports/layouts/register_report.h"
#include "screens/machine/caption_layout.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/usual_hints.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/shell.h"
#include "screens/mates/mates_form.h"

namespace tobrin {
namespace {

// The window: 470 pixels high with the status bar, 451 without.
constexpr int kWidth = 640, kHeight = 470;
// Identity area: a label column and two field columns left of the picture.
constexpr int kRow = 26, kTop = 6;
constexpr int kLabelX = 8, kLabelW = 76, kFieldX = 86, kNarrowW = 150, kWideW = 340;
constexpr int kSecondLabelX = 238, kSecondLabelW = 66, kSecondFieldX = 306, kSecondFieldW = 120;
constexpr QRect kImagePanel(440, kTop, 192, 176);
constexpr QRect kPageControl(4, kTop + 7 * kRow + 6, kWidth - 8, 226);

// The dam and sire registers, the ones pedigrees follow, rank the other one's dogs as mates.
bool ranksMates(const RegisterDefinition& kind) { return kind.table == "Dams" || kind.table == "Sires"; }

QRect row(int index, int x, int width) { return RowGrid{.top = kTop, .pitch = kRow}.at(index, x, width); }

// A box of the identity area, its label left of it in the first or the second label column.
FieldBinding box(const char* name, const char* field, ControlKind kind, const QString& label, QRect place) {
  const bool first = place.x() == kFieldX;
  return labelAt(labelledBox(name, field, kind, label, place),
                 {first ? kLabelX : kSecondLabelX, place.y() + 3, first ? kLabelW : kSecondLabelW, 16});
}

FieldBinding lookup(const char* name, const char* field, const QString& label, QRect place, const char* table,
                    const char* listField) {
  return listing(box(name, field, ControlKind::Lookup, label, place), table, listField);
}

// The identity area. RegLookupBox and CallLookupBox share one place and the name mode shows
// one of them; each carries its own label, so the first label reads "Reg. Name" or
// "Call Name" with it.
std::vector<FieldBinding> identityControls(const RegisterDefinition& kind) {
  FieldBinding picture = inside(
      bound("Image", "IMAGE_NAME", ControlKind::Picture, "Picture", QRect(2, 2, kImagePanel.width() - 4, kImagePanel.height() - 4)),
      "imagepanel");
  picture.placeholderTable = "Dogdef";
  picture.placeholderField = "EXAMPLE";
  const FieldBinding memo =
      bound(kind.memoName, "MEMO", ControlKind::Memo, "Memo", QRect(4, 2, kWidth - 8, kPageControl.top() - 4));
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
  const FieldBinding sire = listing(labelledBox("DBLookupComboBox2", "PAR_SIRE", ControlKind::Lookup, "Sire"), "Dogs", "NAME");
  const FieldBinding dam = listing(labelledBox("DBLookupComboBox3", "PAR_DAM", ControlKind::Lookup, "Dam"), "Dogs", "NAME");
  // Eight boxes, and a drop-down on the parent pages, fit a page only closely set.
  return {"PageControl1", {}, kPageControl,
          {contactPage(kind.ownerTab, "Name", "O_", false),
           contactPage("Previous Owner", "Name", "PO_", false),
           contactPage(kind.breederTab, "Name", "B_", false),
           contactPage("Previous Breeder", "Name", "PB_", false),
           contactPage("Sired by", kind.siredByNameLabel, "SO_", true, sire),
           contactPage("Whelped by", "Owner Name", "WO_", true, dam)},
          PanelForm{.margins = QMargins(6, 3, 6, 3), .rowSpacing = 1}};
}

std::map<QString, QString> hints(const RegisterDefinition& kind) {
  return usualHints({
      {"lastbtn", "Goto Lasr Record ..."},
      {"abortbtn", "Delete Record you just added ..."},
      {"erasebtn", "Erase Changes Made to Current Record ..."},
      {"aidbtn", "Medical Records ..."},
      {"helpbtn", "Help ..."},
      {"mailbtn", kind.mailHint},
      {"exitbtn", kind.exitHint},
  });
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
  ScreenDefinition s = definitionOn(kind.formName, kind.statusName, kind.table, {kWidth, kHeight, 451});
  s.otherTables = {"Reg", "Dogdef"};
  s.listTables = {"Dogs", "Breed", "Disp", "Obtained"};
  // In call-name mode the first box fills CALL_NAME and leaves REG_NAME empty, so Find
  // searches the call names then.
  s.findField = "REG_NAME";
  s.callNameFindField = "CALL_NAME";
  s.findTag = kind.findTag;
  s.titleBarButtons = true;
  s.titleBarHelp = true;

  ToolButton aid;
  aid.name = "aidbtn";
  aid.label = "Medical Records";
  aid.icon = "medical";
  aid.action = ToolAction::Open;
  aid.target = "medical_form";
  aid.usableIn = {Mode::Browse, Mode::Edit};
  std::vector<ToolButton> extras{aid};
  if (ranksMates(kind)) {
    ToolButton mates;
    mates.name = "matesbtn";
    mates.label = kind.table == "Dams" ? "Best-matched sires" : "Best-matched dams";
    mates.icon = "mates";
    mates.usableIn = {Mode::Browse};
    extras.push_back(mates);
  }
  s.toolBar = standardToolBar(extras);
  s.button("mailbtn").offWhen = PreferenceOff{"PHOTO", "n", {Mode::Edit}};
  s.button("findbtn").menu = MenuSpec{"find", kind.findMenu};
  s.button("helpbtn").menu = MenuSpec{"help",
                                  {namedEntry(MenuEntry::Action::About, "About"),
                                   {},
                                   namedEntry(MenuEntry::Action::Open, "Tobrin Help Menu", "tobrinhelpmenu_form"),
                                   kind.helpNote}};
  s.button("printbtn").menu = MenuSpec{"printer",
                                   {{MenuEntry::Action::PrintCurrent, "Print Current Record", {}, "PrintCurrentPage1"},
                                    {MenuEntry::Action::PrintAll, "Print All Records", {}, "PrintAllPages1"}}};
  s.popupMenu = MenuSpec{"editpopup",
                     {namedEntry(MenuEntry::Action::Open, "Acquired List", "acquiredlist_form"),
                      namedEntry(MenuEntry::Action::Open, "Breed List", "breedlist_form"),
                      namedEntry(MenuEntry::Action::Open, "Status List", "statuslist_form"),
                      namedEntry(MenuEntry::Action::Open, "Vendor List", "vendorlist_form"),
                      namedEntry(MenuEntry::Action::Open, "Vet or Clinic List", "vetlist_form"),
                      {},
                      namedEntry(MenuEntry::Action::Open, "Business Header", "header_form"),
                      {},
                      namedEntry(MenuEntry::Action::Open, "Glossary", "glossary_form"),
                      {},
                      namedEntry(MenuEntry::Action::None, "Close")}};
  s.hints = hints(kind);
  s.disabledWhenEmpty = {"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn",
                         "editbtn",   "erasebtn", "aidbtn",  "memobtn",     "printbtn"};
  if (ranksMates(kind)) s.disabledWhenEmpty.push_back("matesbtn");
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
  if (kind.extend) kind.extend(s);
  return s;
}

}  // namespace

RegisterScreen::RegisterScreen(Shell& shell, const RegisterDefinition& definition, QWidget* parent)
    : RecordScreen(shell, screenDefinition(definition), parent), kind_(definition) {
  // The date boxes' calendars carry the names their close-ups answer to.
  for (const auto& [box, calendar] : {std::pair{"DBEdit55", "birthcalendar"}, std::pair{"DBEdit53", "acquiredcalendar"},
                                      std::pair{"DBEdit54", "statuscalendar"}}) {
    if (auto* date = qobject_cast<DateBox*>(binder().widget(box)))
      date->nameCalendar(calendar, binder().binding(box)->caption + " calendar");
  }
}

Tmates_form& RegisterScreen::matesWindow() {
  if (!mates_) mates_ = new Tmates_form(shell(), this);
  return *mates_;
}

void RegisterScreen::toolButtonClick(const QString& name) {
  if (name != "matesbtn") return RecordScreen::toolButtonClick(name);
  // The dog shown by the name pedigrees know it by; the other register ranked for it.
  const std::string shown = mainTable().text(callNames().value_or(false) ? "CALL_NAME" : "REG_NAME");
  Tmates_form& mates = matesWindow();
  mates.rank(kind_.table == "Dams" ? Register::Sires : Register::Dams, QString::fromStdString(shown));
  mates.exec();
}

}  // namespace tobrin

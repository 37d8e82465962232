#include "screens/cost/cost_form.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "data/data_module.h"
#include "data/kennel/amounts.h"
#include "data/table.h"
#include "reports/layouts/expense_report.h"
#include "screens/machine/caption_layout.h"
#include "screens/cost/ledger_columns.h"
#include "screens/cost/spending_form.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/shell.h"
#include "ui/message_box.h"
#include "ui/named.h"

namespace tobrin {
namespace {

constexpr int kWidth = 640, kColumnsTop = 40;
const QString kDescriptionWarning = "You Must be in ADD or Edit Desc Mode to modify Description.";
const QString kAmountWarning = "You Must be in Edit Data Mode to modify Dollar Value.";
const QString kSpending = "Spending...";

ToolButton button(const char* name, const char* label, const char* icon, ToolAction action, States usableIn,
                  bool newGroup = false, EditKind editKind = {}) {
  return {.name = QString::fromLatin1(name),
          .label = QString::fromLatin1(label),
          .icon = QString::fromLatin1(icon),
          .action = action,
          .usableIn = std::move(usableIn),
          .newGroup = newGroup,
          .editKind = editKind};
}

// The ledger's own tool bar: no edit, erase, help or mail buttons, but an edit and an erase
// button for each kind of edit.
std::vector<ToolButton> ledgerToolBar() {
  const States browse{Mode::Browse};
  std::vector<ToolButton> bar = {
      button("deletebtn", "Delete", "delete", ToolAction::Delete, browse, true),
      button("firstbtn", "First", "first", ToolAction::First, browse, true),
      button("nextbtn", "Next", "next", ToolAction::Next, browse),
      button("previousbtn", "Previous", "previous", ToolAction::Previous, browse),
      button("lastbtn", "Last", "last", ToolAction::Last, browse),
      button("findbtn", "Find", "find", ToolAction::Find, browse),
      button("addbtn", "Add", "add", ToolAction::Add, browse, true),
      button("abortbtn", "Abort", "abort", ToolAction::Abort, {Mode::Add}),
      button("desceditbtn", "Edit Descriptions", "edit_text", ToolAction::Edit, browse, true, kDescriptionEdit),
      button("descerasebtn", "Erase Description Changes", "erase_text", ToolAction::Erase,
             {{Mode::Edit, kDescriptionEdit}}),
      // Also from description editing, carrying on with the record being edited.
      button("dataeditbtn", "Edit Amounts", "edit_amount", ToolAction::Edit, browse, true, kAmountEdit),
      button("dataerasebtn", "Erase Amount Changes", "erase_amount", ToolAction::Erase, {{Mode::Edit, kAmountEdit}}),
      // Shows and hides the purchase's comments, which the expense report prints.
      button("memobtn", "Memo", "memo", ToolAction::Memo, browse, true),
      button("savebtn", "Save", "save", ToolAction::Save, {Mode::Add, Mode::Edit}, true),
      button("printbtn", "Print", "print", ToolAction::Print, browse, true),
      button("exitbtn", "Exit", "exit", ToolAction::Exit, browse, true),
  };
  bar[5].menu = MenuSpec{"findmenu", {namedEntry(MenuEntry::Action::Find, "by Vendor")}};
  bar[12].checkable = true;
  // Besides the report of the purchases, the year's spending by month and by vendor.
  std::vector<MenuEntry> print = printEntries();
  print.push_back({});
  print.push_back(namedEntry(MenuEntry::Action::Screen, kSpending));
  bar[14].menu = MenuSpec{"printmenu", std::move(print)};
  return bar;
}

std::vector<FieldBinding> headControls() {
  return {labelBefore(labelledBox("DatePicker", "DATE", ControlKind::Date, "Date", QRect(60, 8, 250, 22)), 44),
          labelBefore(listing(labelledBox("vendorbox", "VENDOR", ControlKind::Lookup, "Vendor", QRect(384, 8, 240, 22)),
                              "Vend", "NAME"),
                      56),
          labelBefore(red(labelledBox("DBEdit41", "D_SUBTOT", ControlKind::Display, "Total",
                                      QRect(516, kColumnsTop + 20 * 17 + 8, 100, 20))),
                      60),
          // The purchase's comments, over the lower rows of the columns while shown.
          bound("memo", "MEMO", ControlKind::Memo, "Comments", QRect(8, kColumnsTop + 20 * 17 - 140, kWidth - 16, 140))};
}

ScreenDefinition costDefinition() {
  ScreenDefinition screen = definitionOn("cost_form", "Expense", "Costs", {kWidth, 465, 446});
  screen.listTables = {"Vend"};
  screen.findField = "VENDOR";
  screen.toolBar = ledgerToolBar();
  // Each edit and erase button says which part of the purchase it is for.
  screen.hints = {{"desceditbtn", "Edit Descriptions ..."},
                  {"descerasebtn", "Erase Changes to Descriptions ..."},
                  {"dataeditbtn", "Edit $ Amounts ..."},
                  {"dataerasebtn", "Erase Changes to $ Amounts ..."}};
  screen.disabledWhenEmpty = {"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn",
                              "desceditbtn", "dataeditbtn", "memobtn", "printbtn"};
  screen.disabledWhenLocked = {"deletebtn",   "addbtn",      "abortbtn",    "desceditbtn",
                               "descerasebtn", "dataeditbtn", "dataerasebtn"};
  screen.statusBar.panels = {"{name}", "Mode: {mode} {editmode}", "{position}", "Day Total=${daytotal}", ""};
  screen.deleteSteps = {.confirm = false, .showstatusBeforePack = false, .reposition = false};
  screen.navigation.endMessages = false;
  screen.preferences.photo = false;
  // A new purchase is a date (today's until the user picks another) and a vendor, with
  // every line item free.
  screen.valuesOnAdd = {{.field = "DATE", .from = ValueOnAdd::From::Today}};
  for (int n = 1; n <= kLedgerColumns; ++n)
    screen.valuesOnAdd.push_back({.field = descriptionField(n), .value = kFreeItem.toStdString()});
  screen.report = {.layout = [](const Table&) { return expenserpt1_form(); }};
  screen.controls = headControls();
  for (FieldBinding& column : ledgerColumnControls(kColumnsTop)) screen.controls.push_back(std::move(column));
  screen.rules = ledgerColumnRules();
  // The date and the vendor change only while a purchase is added or edited.
  // The year's spending reads the ledger as saved, so it opens from Browse mode only.
  screen.rules.push_back({.controls = {"spendingbtn"},
                          .sets = ControlRule::Sets::Enabled,
                          .test = [](const RuleInput& in) -> std::optional<bool> { return in.mode == Mode::Browse; },
                          .moments = ControlRule::Opening | ControlRule::Showstatus});
  screen.rules.push_back({.controls = {"DatePicker", "vendorbox"},
                          .sets = ControlRule::Sets::Enabled,
                          .test = [](const RuleInput& in) -> std::optional<bool> { return in.mode != Mode::Browse; },
                          .moments = ControlRule::Opening | ControlRule::Showstatus});
  // sumamounts: only amount editing keeps the total as the amounts are typed.
  screen.computed = {{.when = ledgerAmountFields(),
                      .sets = {"D_SUBTOT"},
                      .compute = [](Table& costs, const RuleInput& in) {
                        if (in.mode != Mode::Edit || in.editmode != kAmountEdit) return Status::Ok();
                        return setAmount(costs, "D_SUBTOT", ledgerSum(costs));
                      }}};
  return screen;
}

}  // namespace

Tcost_form::Tcost_form(Shell& shell, QWidget* parent) : RecordScreen(shell, costDefinition(), parent) {
  for (int n = 1; n <= kLedgerColumns; ++n)
    static_cast<QLabel*>(binder().widget(descriptionLabel(n)))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  binder().widget("vendorbox")->setFocusPolicy(Qt::ClickFocus);
  // Panel2MouseMove: moving the mouse over the ledger may offer amount editing (the screen
  // already sees every event of its window through the machine's filter).
  body()->setMouseTracking(true);
  auto* spending = named(new QPushButton(kSpending, body()), "spendingbtn", "Spending");
  spending->setToolTip("Where the money went: a year's spending by month and by vendor");
  spending->setGeometry(8, kColumnsTop + 20 * 17 + 6, 100, 24);
  connect(spending, &QPushButton::clicked, this, &Tcost_form::showSpending);
}

void Tcost_form::menuEntryClick(const QString& name) {
  if (name == "Spending1") showSpending();
}

// Built when first asked for; the ledger's purchases are read again at every showing.
void Tcost_form::showSpending() {
  if (!spending_) spending_ = new Tspending_form(mainTable(), shell().opener("helpspending_form"), this);
  spending_->showLedger();
  spending_->exec();
}

// --- status and buttons ---

bool Tcost_form::showstatus() {
  if (mode() == Mode::Browse) finddaytotal();
  const bool shown = RecordScreen::showstatus();
  if (mode() == Mode::Browse) enabledataedit();
  return shown;
}

void Tcost_form::finddaytotal() {
  Table& costs = mainTable();
  if (costs.isOpen() && costs.recordCount() == 0) daytotal_.clear();  // the last purchase was deleted
  if (!costs.isOpen() || costs.recordCount() == 0) return;
  if (!totals_) {
    totals_.emplace();
    check(totals_->build(costs));
  }
  // A date no record had at the opening (a purchase added since) keeps the total shown.
  if (const std::optional<int64_t> cents = totals_->find(costs.date("DATE")))
    daytotal_ = QString::fromStdString(plainAmount(*cents));
}

QString Tcost_form::statusValue(const QString& key) const {
  return key == "daytotal" ? daytotal_ : RecordScreen::statusValue(key);
}

void Tcost_form::FormClose() {
  RecordScreen::FormClose();
  totals_.reset();
}

// Amount editing is offered while at least one line item shows (and never to a browse-only run).
void Tcost_form::enabledataedit() {
  bool anyShown = false;
  for (int n = 1; n <= kLedgerColumns && !anyShown; ++n)
    anyShown = !binder().widget(descriptionLabel(n))->isHidden();
  button("dataeditbtn")->setEnabled(anyShown && !locked());
}

void Tcost_form::browsebuttons() {
  RecordScreen::browsebuttons();
  enabledataedit();
}

void Tcost_form::editbuttons() {
  RecordScreen::editbuttons();
  if (editmode() == kDescriptionEdit) showalllabels();
}

// While descriptions are edited every column's label can be clicked, used or free.
void Tcost_form::showalllabels() {
  for (int n = 1; n <= kLedgerColumns; ++n) binder().widget(descriptionLabel(n))->show();
}

bool Tcost_form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == body() && event->type() == QEvent::MouseMove && !button("desceditbtn")->isEnabled())
    enabledataedit();
  return RecordScreen::eventFilter(watched, event);
}

// --- editing ---

void Tcost_form::addbtnClick() {
  RecordScreen::addbtnClick();
  if (mode() == Mode::Add) applyRules(kShowColumns);  // every column of the new record is free
}

Status Tcost_form::beforePost() {
  totals_.reset();  // the day totals are built again with this purchase
  // The stored total always equals the sum of the stored amounts, an amount typed last
  // included.
  return setAmount(mainTable(), "D_SUBTOT", ledgerSum(mainTable()));
}

bool Tcost_form::deletecurrent() {
  const bool deleted = RecordScreen::deletecurrent();
  totals_.reset();
  return deleted;
}

void Tcost_form::controlClick(const QString& name) {
  if (const int column = columnOfLabel(name)) describeColumn(column);
  if (columnOfAmountBox(name) && (mode() != Mode::Edit || editmode() != kAmountEdit)) {
    playsound();
    message(kAmountWarning);
  }
}

void Tcost_form::describeColumn(int column) {
  if (mode() != Mode::Edit || editmode() != kDescriptionEdit) {
    playsound();
    message(kDescriptionWarning);
    return;
  }
  // Cancelling answers the default, which frees the column like an empty answer.
  QString description = askText(this, "Enter Item Description (25 char max.)", kFreeItem, "Expenses - Item Description")
                            .value_or(kFreeItem)
                            .left(25);
  if (description.isEmpty()) description = kFreeItem;
  Table& costs = mainTable();
  if (!check(costs.setText(descriptionField(column), description.toStdString()))) return;
  check(binder().loadField(descriptionField(column)));
  if (description != kFreeItem) return;
  // A freed column drops its amount, and the total with it, at once.
  if (!check(setAmount(costs, amountField(column), 0))) return;
  check(binder().loadField(amountField(column)));
  binder().widget(amountBox(column))->hide();
  if (check(setAmount(costs, "D_SUBTOT", ledgerSum(costs)))) check(binder().loadField("D_SUBTOT"));
}

}  // namespace tobrin

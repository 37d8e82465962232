// What the record-screen machine offers the screens beyond the dog list, each shown on a
// small screen declared here: a boarding-like screen over "pens" (its own tool bar, status
// bar, delete and navigation steps, an edit sub-mode, amounts it computes, number and money
// boxes, a display, a clickable label, a day picker, a check box and a fixed list that only
// answer in Browse mode, boxes on tab pages) and a register-like screen over "dams" (lookup
// lists of the dog list with typing, two boxes on one field, the name mode, a find order,
// the pop-up menu, help by F1).

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/kennel/amounts.h"
#include "data/table.h"
#include "screen_fixture.h"
#include "screens/machine/computed_fields.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/find_dialog.h"
#include "screens/machine/lookup_list.h"
#include "screens/machine/record_screen.h"
#include "screens/machine/status_panels.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// One value serves the definition and the click handler: dataerasebtn is usable in Edit mode with
// this sub-mode, and toolButtonClick sets the same constant, so the two can't drift apart. The
// tests read its text back as "Data".
constexpr EditKind kAmounts{"Data"};

// --- a boarding-like screen over "pens" ---

ScreenDefinition boardDefinition() {
  ScreenDefinition s;
  s.formName = "boardprobe_form";
  s.statusName = "File :Boarding";
  s.mainTable = "pens";
  s.otherTables = {"Dogdef", "Breed"};
  s.findField = "name";
  s.toolBar = standardToolBar({
      {.name = "dataeditbtn", .label = "Edit amounts", .icon = "edit", .usableIn = {Mode::Browse}},
      {.name = "dataerasebtn", .label = "Erase amounts", .icon = "erase",
       .usableIn = {{Mode::Edit, kAmounts}}},
  });
  // Drops two standard buttons by name. The lookups that follow go by name as well, so they may
  // ask just for buttons that are still there.
  std::erase_if(s.toolBar, [](const ToolButton& b) { return b.name == "helpbtn" || b.name == "mailbtn"; });
  // Renames the button but leaves its action alone, so it still goes to the previous record. From
  // here on the new name counts: the hints below and the tests look it up as "priorbtn".
  s.button("previousbtn").name = "priorbtn";
  s.button("findbtn").menu = MenuSpec{"find", {{MenuEntry::Action::Find, "by Customer Name"}}};
  s.button("memobtn").action = ToolAction::None;  // "Open Utility Menu ...": no action
  s.button("memobtn").checkable = false;
  s.button("printbtn").menu = MenuSpec{"printer", {}};  // empty on purpose
  s.hints = {{"priorbtn", "Goto Previous Record ..."}, {"editbtn", "Edit Cirrent Record ..."}};
  s.disabledWhenEmpty = {};
  // Words in braces are filled in when the panels are shown; the rest is literal, including the
  // dollar sign, so the fourth panel reads "Day Total=$25". The machine gets {daytotal} from
  // statusValue. The empty last entry still makes a panel, which is why the count is 5.
  s.statusBar.panels = {"{name}", "Mode : {mode}", "{position}", "Day Total=${daytotal}", ""};
  // With three pens in the table, Add mode shows "Record 4 of 4": the record being added is
  // counted in both numbers.
  s.statusBar.addCountsNewRecord = true;
  // Without confirm a delete asks nothing, and without reposition the screen does not go back to
  // the old place after it. deleteWithoutQuestionStaysOnTheFirstRecord checks both.
  s.deleteSteps = {.confirm = false, .showstatusBeforePack = true, .reposition = false};
  s.navigation.endMessages = false;
  s.soundFollowsPreference = true;
  // The pages get object names from the tab control's name and a number starting at 1, so
  // "Customer" is PageControl1page1. A caption on the screen gets its control's name plus "label",
  // as in "celllabel".
  s.tabs = {{.name = "PageControl1",
             .geometry = {8, 150, 400, 120},
             .pages = {{"Customer",
                        {{.objectName = "phone", .field = "PHONE", .caption = "Phone", .label = "Phone number"},
                         {.objectName = "cell", .field = "CELL", .caption = "Cell", .label = "Customer Cell"}}},
                       {"Dog",
                        {{.objectName = "sex", .field = "SEX", .kind = ControlKind::Fixed, .caption = "Dog Sex",
                          .label = "Dog Sex", .inBrowse = InBrowse::Refuse, .items = {"Male", "Female"}}}}}}};
  // Declared apart from the controls so that "cost" can name it as its parent. Hiding the panel
  // therefore hides the cost box too.
  s.panels = {{.name = "paidpanel", .geometry = {420, 150, 120, 60}}};
  // The kinds differ on purpose: "balpaid" is a plain edit box on an amount that the computed
  // fields read, and "vip" is a check box on the text field ID, where a tick is stored as "y". The
  // start date of "checkin" is what the picker shows while DATE_IN is empty.
  s.controls = {
      {.objectName = "name", .field = "NAME", .caption = "Customers Name", .geometry = {8, 4, 200, 22}},
      {.objectName = "rate", .field = "RATE", .kind = ControlKind::Money, .caption = "daily Rate",
       .geometry = {8, 30, 90, 22}},
      {.objectName = "stay", .field = "STAY", .kind = ControlKind::Number, .caption = "Length of Stay",
       .geometry = {108, 30, 90, 22}},
      {.objectName = "deposit", .field = "DEPOSIT", .kind = ControlKind::Money, .caption = "Deposit Paid",
       .geometry = {208, 30, 90, 22}},
      {.objectName = "balpaid", .field = "BAL_PAID", .kind = ControlKind::Edit, .caption = "Balance Paid",
       .geometry = {308, 30, 90, 22}},
      {.objectName = "cost", .field = "COST", .kind = ControlKind::Display, .caption = "Cost",
       .parent = "paidpanel", .geometry = {4, 4, 100, 22}},
      {.objectName = "breedlabel", .field = "BREED", .kind = ControlKind::Label, .caption = "Breed",
       .geometry = {8, 56, 200, 22}},
      {.objectName = "checkin", .field = "DATE_IN", .kind = ControlKind::DayPicker, .caption = "Checked in",
       .geometry = {8, 82, 200, 22}, .startDate = QDate(2002, 1, 10)},
      {.objectName = "vip", .field = "ID", .kind = ControlKind::Check, .caption = "Regular customer",
       .geometry = {8, 108, 200, 22}, .inBrowse = InBrowse::Sound},
  };
  // Shows the panel while the deposit is not zero; an empty deposit counts as zero. The test runs
  // when the status is shown, which covers moving between records, and again after DEPOSIT
  // changes, which covers typing. Without the second trigger a deposit typed on Smith's record
  // would leave the panel hidden until the next status update.
  s.rules = {{.controls = {"paidpanel"},
              .test = [](const RuleInput& in) -> std::optional<bool> { return centsOrZero(in.record, "DEPOSIT") != 0; },
              .moments = ControlRule::Showstatus,
              .afterChangeOf = {"DEPOSIT"}}};
  // A change to one of the four inputs recomputes all three results. For rate 25, stay 4, deposit
  // 30 and 70 paid, the cost is 2500 * 4 = 10000 cents, the balance due 10000 - 3000 = 7000 and
  // the total 3000 + 7000 = 10000.
  s.computed = {{.when = {"RATE", "STAY", "DEPOSIT", "BAL_PAID"},
                 .sets = {"COST", "BAL_DUE", "TOTAL"},
                 .compute = [](Table& pens, const RuleInput&) {
                   // The stay may be a fraction, so the product is made in double and rounded once
                   // to a whole cent: 2000 * 2.5 gives 5000. Everything after this line is integer
                   // arithmetic in cents, so no binary fractions pile up.
                   const int64_t cost = std::llround(double(centsOrZero(pens, "RATE")) * numberOrZero(pens, "STAY"));
                   const int64_t deposit = centsOrZero(pens, "DEPOSIT");
                   // The first amount that can't be set ends the computation and its status goes
                   // back to the machine. Nothing here takes back amounts already set before it.
                   if (Status s = setAmount(pens, "COST", cost); !s.ok()) return s;
                   if (Status s = setAmount(pens, "BAL_DUE", cost - deposit); !s.ok()) return s;
                   return setAmount(pens, "TOTAL", deposit + centsOrZero(pens, "BAL_PAID"));
                 }}};
  return s;
}

// Adds to the definition what data can't express: a value for the status bar, a handler for
// clicked labels and one for the two tool buttons of its own. Everything else the tests see on
// this screen comes from RecordScreen working through boardDefinition.
class BoardProbe : public RecordScreen {
 public:
  explicit BoardProbe(Shell& shell) : RecordScreen(shell, boardDefinition()) {}
  // Collects the names passed to controlClick in the order of the clicks, so a test can tell which
  // control was pressed and how often.
  QStringList clicks;
  using RecordScreen::check;

 protected:
  void printPages(int64_t, int64_t) override {}
  // Answers the one placeholder the definition invents; other keys get a null string.
  QString statusValue(const QString& key) const override { return key == "daytotal" ? "25" : QString(); }
  void controlClick(const QString& name) override { clicks << name; }
  // Handles the screen's own buttons by name; names it does not know are ignored. "dataeditbtn"
  // leads into Edit mode with the Data sub-mode, and "dataerasebtn" leads back out.
  void toolButtonClick(const QString& name) override {
    if (name == "dataeditbtn") {
      // The table must accept the edit before the screen changes its mode. If it refuses, the
      // handler returns here and mode, sub-mode and buttons stay as they were.
      if (!check(mainTable().edit())) return;
      setMode(Mode::Edit);
      setEditmode(kAmounts);
      showstatus();
      // Comes last because the usable buttons depend on both the mode and the sub-mode. Run before
      // setEditmode, it would judge dataerasebtn without the Data sub-mode and leave it disabled.
      setButtonsForState();
    } else if (name == "dataerasebtn") {
      // Shares the path of the standard erase button, which also ends the sub-mode: afterwards
      // editmode is blank and the Browse buttons are back.
      erasebtnClick();
    }
  }
};

// --- a register-like screen over "dams" ---

ScreenDefinition damDefinition() {
  ScreenDefinition s;
  s.formName = "damprobe_form";
  s.statusName = "Dam";
  s.mainTable = "Dams";
  s.otherTables = {"Dogs", "Dogdef", "Breed"};
  s.findField = "reg_name";
  s.findTag = "REG_NAME";
  s.helpForm = "help01_form";
  s.titleBarButtons = true;
  s.titleBarHelp = true;
  // Replaces the default wording "Record 1 of 3". {recno} is the record's number in the file and
  // not its place in the current order, so the first dam by name can show "2 of 2".
  s.statusBar.position = "{recno} of {count}";
  // Gives the screen a choice between call names and registered names, which the rules below read
  // as in.callNames. It follows the REG_NAME preference, where "y" means call names and "n"
  // registered names.
  s.preferences.nameMode = true;
  s.button("findbtn").menu = MenuSpec{"find", {{MenuEntry::Action::FindByTag, "by Registered Name ", "REG_NAME"}}};
  // Changes just the entries, so the rest of the menu comes from the standard tool bar; the arrow
  // needs the help button to have a menu already. popupMenuAndHelp addresses the entries by
  // position, separator included, so a new entry in front would shift its checks.
  s.button("helpbtn").menu->entries = {{MenuEntry::Action::About, "About"},
                                       {MenuEntry::Action::Separator},
                                       {MenuEntry::Action::Open, "Tobrin Help Menu", "tobrinhelpmenu_form"},
                                       {MenuEntry::Action::Open, "Female Screen", "help01_form"}};
  s.popupMenu = MenuSpec{"editpopup",
                         {{MenuEntry::Action::Open, "Breed List", "breedlist_form"},
                          {MenuEntry::Action::Separator},
                          {MenuEntry::Action::Open, "Glossary", "glossary_form"},
                          {MenuEntry::Action::None, "Close"}}};
  // The part both name boxes have in common. As they name the same table and field, the binder
  // gives them one shared list, which is read once for both.
  const FieldBinding dogList{.kind = ControlKind::Lookup, .listTable = "Dogs", .listField = "NAME"};
  // Copies the common binding and fills in what differs. The object name doubles as the caption.
  // The captures are references to locals, so the lambda must not outlive this function.
  auto lookup = [&](QString name, std::string field, QRect where) {
    FieldBinding b = dogList;
    b.objectName = name;
    b.field = field;
    b.caption = name;
    b.geometry = where;
    return b;
  };
  // RegLookupBox and CallLookupBox lie on the same rectangle, and the rules below show one of them
  // at a time. CallLookupBox and DBEdit49 are bound to the same field, so a change in one has to
  // appear in the other.
  s.controls = {
      {.objectName = "Image", .field = "IMAGE_NAME", .kind = ControlKind::Picture, .caption = "Picture",
       .geometry = {400, 4, 100, 100}, .placeholderTable = "Dogdef", .placeholderField = "EXAMPLE"},
      lookup("RegLookupBox", "REG_NAME", {8, 4, 300, 22}),
      lookup("CallLookupBox", "CALL_NAME", {8, 4, 300, 22}),
      {.objectName = "DBEdit49", .field = "CALL_NAME", .caption = "Call Name", .geometry = {8, 30, 300, 22},
       .label = "Call Name"},
      {.objectName = "DBLookupComboBox4", .field = "BREED", .kind = ControlKind::Lookup, .caption = "Breed",
       .geometry = {8, 56, 300, 22}, .listTable = "Breed", .listField = "BREED_LIST"},
  };
  // The three rules work as a set: call names show CallLookupBox, registered names show
  // RegLookupBox and DBEdit49, and the label names the current choice. Of the two texts the first
  // belongs to true. The last rule negates the choice and must test it first, because
  // dereferencing an empty optional is undefined; with no choice it passes on nullopt.
  s.rules = {{.controls = {"CallLookupBox"},
              .test = [](const RuleInput& in) { return in.callNames; }},
             {.controls = {"namelabel"},
              .sets = ControlRule::Sets::Text,
              .test = [](const RuleInput& in) { return in.callNames; },
              .texts = {"Call Name", "Reg. Name"}},
             {.controls = {"RegLookupBox", "DBEdit49"},
              .test = [](const RuleInput& in) { return in.callNames ? std::optional(!*in.callNames) : std::nullopt; }}};
  return s;
}

class DamProbe : public RecordScreen {
 public:
  // The definition declares no "namelabel", so it is made here for the text rule to find by that
  // object name. The body is its parent and deletes it.
  explicit DamProbe(Shell& shell) : RecordScreen(shell, damDefinition()) {
    (new QLabel(body()))->setObjectName("namelabel");
  }

 protected:
  void printPages(int64_t, int64_t) override {}
};

}  // namespace

// Each private slot is a test run by Qt Test, and a slot ending in _data supplies the rows for the
// test of the same name. QObject has to be the first base because moc requires it. The fixture
// supplies the database, the shell and the helpers that open screens and find controls.
class RecordMachineTest : public QObject, ScreenFixture<> {
  Q_OBJECT

  Table& pens() const { return db->data().pens; }
  // Returns the same table the screen works on, so the tests read the field values of the record
  // the screen is standing on.
  Table& dams() const { return db->data().Dams; }

  // Picks as a user would: moving the current index in the open list chooses nothing until Return
  // is pressed. Rows count from 0 in the order of the list. The events are processed at the end so
  // that work queued by the pick is done before the caller checks the record.
  static void pickWithKeyboard(LookupBox* box, int row) {
    box->showPopup();
    box->view()->setCurrentIndex(box->model()->index(row, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }

 private slots:
  // Runs before every test and every data row, so each starts with the same records and an empty
  // log.
  void init() {
    start();
    // The three pens differ where it matters: Smith has a rate and a stay for the computed amounts
    // but no deposit, Jones has a deposit so that the panel shows, and Brown is the target of the
    // find test.
    db->append(pens(), {{{"NAME", "Smith"}, {"RATE", "20"}, {"STAY", "3"}, {"BREED", "Fell Collie"}},
                        {{"NAME", "Jones"}, {"DEPOSIT", "10"}},
                        {{"NAME", "Brown"}}});
    db->addDogs({"Ace of Tobrin", "Bella", "Rex Royal", "Rexford"});
    // Bella is added before Ace of Tobrin so that file order and name order differ.
    // findOrderStaysForTheRun depends on that.
    db->append(dams(), {{{"REG_NAME", "Bella"}, {"CALL_NAME", "Bee"}, {"BREED", "Fell Collie"}},
                        {{"REG_NAME", "Ace of Tobrin"}, {"CALL_NAME", "Ace"}}});
  }

  void cleanup() { stop(); }

  // --- the tool bar as data ---

  void toolBarAsData() {
    auto screen = open<BoardProbe>();
    auto* toolbar = screen->findChild<QToolBar*>("ToolBar1");
    // Writes the tool bar as one line with "|" for each separator, so a button that is missing,
    // extra or misplaced shows up in a single comparison.
    QStringList order;
    for (QAction* action : toolbar->actions())
      order << (action->isSeparator() ? QString("|") : toolbar->widgetForAction(action)->objectName());
    QCOMPARE(order.join(' '), QString("deletebtn | firstbtn nextbtn priorbtn lastbtn findbtn | addbtn abortbtn | "
                                      "editbtn erasebtn | dataeditbtn dataerasebtn | memobtn | savebtn | printbtn | "
                                      "exitbtn"));
    QCOMPARE(screen->button("priorbtn")->toolTip(), QString("Goto Previous Record ..."));
    QCOMPARE(screen->button("editbtn")->toolTip(), QString("Edit Cirrent Record ..."));
    QVERIFY(screen->button("printbtn")->menu()->actions().isEmpty());
    QVERIFY(!screen->button("memobtn")->isCheckable());

    screen->button("nextbtn")->click();
    screen->button("priorbtn")->click();  // a Previous button under its own name
    QCOMPARE(screen->statusbar()->panel(2), QString("Record 1 of 3"));
    screen->button("memobtn")->click();  // no action
    QVERIFY(db->log().events.isEmpty());

    // A drop-down entry that opens the find dialog.
    screen->menu("find")->actions().first()->trigger();
    QVERIFY(screen->findDialog()->isVisible());
    // Three small letters must find "Brown", so the search takes the start of a name and ignores
    // case.
    screen->findDialog()->setText("bro");
    screen->findDialog()->findButton()->click();
    QCOMPARE(QString::fromStdString(pens().text("NAME")), QString("Brown"));
  }

  void buttonStatesFollowModeAndSubMode() {
    auto screen = open<BoardProbe>();
    // Names are compared sorted, so this checks which buttons are enabled and not where they
    // stand.
    const QStringList browse = sortedNames({"deletebtn", "firstbtn", "nextbtn", "priorbtn", "lastbtn", "findbtn", "addbtn",
                                       "editbtn", "dataeditbtn", "memobtn", "printbtn", "exitbtn"});
    QCOMPARE(enabledButtons(), browse);
    screen->button("dataeditbtn")->click();
    QCOMPARE(screen->mode(), Mode::Edit);
    QCOMPARE(screen->editmode().text(), QString("Data"));
    // In the Data sub-mode the screen can't move, add, delete or exit; what remains is to erase,
    // save or use the memo button.
    QCOMPARE(enabledButtons(), sortedNames({"erasebtn", "dataerasebtn", "memobtn", "savebtn"}));
    QCOMPARE(screen->statusbar()->panel(1), QString("Mode : Edit"));
    screen->button("dataerasebtn")->click();
    QCOMPARE(screen->editmode().text(), QString());
    QCOMPARE(enabledButtons(), browse);
  }

  // --- the status bar as data ---

  void statusBarAsData() {
    auto screen = open<BoardProbe>();
    QCOMPARE(screen->statusbar()->count(), 5);
    const auto panels = [&] {
      QStringList texts;
      for (int i = 0; i < 5; ++i) texts << screen->statusbar()->panel(i);
      return texts;
    };
    QCOMPARE(panels(), (QStringList{"File :Boarding", "Mode : Browse", "Record 1 of 3", "Day Total=$25", ""}));
    screen->button("addbtn")->click();
    QCOMPARE(panels().mid(1, 2), (QStringList{"Mode : Add", "Record 4 of 4"}));  // the new record counts
  }

  // --- delete and navigation steps as flags ---

  void deleteWithoutQuestionStaysOnTheFirstRecord() {
    auto screen = open<BoardProbe>();
    screen->button("lastbtn")->click();
    screen->button("deletebtn")->click();
    QVERIFY(db->log().boxes().isEmpty());  // no question asked
    QCOMPARE(pens().recordCount(), 2);
    // Still the number of the deleted record, although two are left. As reposition is off, the
    // screen does not use it to go back and stands on record 1.
    QCOMPARE(screen->savedrecno(), 3);
    QCOMPARE(screen->statusbar()->panel(2), QString("Record 1 of 2"));
    QCOMPARE(QString::fromStdString(pens().text("NAME")), QString("Smith"));
  }

  void noMessagesAtTheEnds() {
    auto screen = open<BoardProbe>();
    // Starting on record 1, the first two clicks have nowhere to go, the third goes to record 3,
    // and the last two again have nowhere to go. None of them may log a message or a sound.
    for (const char* name : {"firstbtn", "priorbtn", "lastbtn", "nextbtn", "lastbtn"}) screen->button(name)->click();
    QVERIFY(db->log().events.isEmpty());
    QCOMPARE(screen->statusbar()->panel(2), QString("Record 3 of 3"));
  }

  // --- number and money boxes, computed amounts ---

  void computedAmounts_data() {
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("stay");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("total");
    QTest::newRow("whole days") << "25" << "4" << "30" << "70" << "100.00" << "70.00" << "100.00";
    QTest::newRow("half a day") << "20" << "2.5" << "" << "" << "50.00" << "50.00" << "0.00";
    // In binary floating point 0.10 * 3 is not exactly 0.30. In cents it is 10 * 3 = 30, less 20
    // leaves 10 due, and 20 + 10 gives a total of 30.
    QTest::newRow("cents stay exact") << "0.10" << "3" << "0.20" << "0.10" << "0.30" << "0.10" << "0.30";
  }
  void computedAmounts() {
    QFETCH(QString, rate);
    QFETCH(QString, stay);
    QFETCH(QString, deposit);
    QFETCH(QString, paid);
    QFETCH(QString, cost);
    QFETCH(QString, due);
    QFETCH(QString, total);
    auto screen = open<BoardProbe>();
    screen->button("editbtn")->click();
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // others are converted to it.
    for (auto [name, text] : {std::pair{"rate", rate}, {"stay", stay}, {"deposit", deposit}, {"balpaid", paid}}) {
      auto* box = control<QLineEdit>(name);
      // The rows are written with a decimal point, but the boxes read the user's locale. "2.5" is
      // therefore typed as "2,5" where the comma is the decimal sign. An empty cell is typed as 0.
      type(box, QLocale().toString(QLocale::c().toDouble(text.isEmpty() ? "0" : text)));
      leave(box);
    }
    QVERIFY2(db->log().boxes().isEmpty(), qPrintable(db->log().boxes().join('\n')));
    // Compared as numbers, so the count of decimals in the stored text does not matter.
    QCOMPARE(QString::fromStdString(pens().text("COST")).toDouble(), cost.toDouble());
    QCOMPARE(QString::fromStdString(pens().text("BAL_DUE")).toDouble(), due.toDouble());
    QCOMPARE(QString::fromStdString(pens().text("TOTAL")).toDouble(), total.toDouble());
    QCOMPARE(control<QLineEdit>("cost")->text(), QLocale().toCurrencyString(cost.toDouble()));
  }

  void amountsStoreWhenTheBoxIsLeft() {
    auto screen = open<BoardProbe>();
    screen->button("editbtn")->click();
    auto* rate = control<NumberBox>("rate");
    type(rate, "-");  // an intermediate form is no error while it is being typed
    QVERIFY(db->log().boxes().isEmpty());
    QCOMPARE(QString::fromStdString(pens().text("RATE")).toDouble(), 20.0);
    type(rate, QLocale().toString(12.5, 'f', 2));
    // A whole amount is in the record at once, so no action reads the old one.
    QCOMPARE(QString::fromStdString(pens().text("RATE")).toDouble(), 12.5);
    leave(rate);
    QCOMPARE(QString::fromStdString(pens().text("RATE")).toDouble(), 12.5);
    // Smith's stay of 3 is still in the record: 12.5 * 3 = 37.5.
    QCOMPARE(QString::fromStdString(pens().text("COST")).toDouble(), 37.5);  // the computed amount follows
    // Moves the focus off the box, after which it must show the amount as currency and no longer
    // as it was typed.
    screen->setFocus();
    QCOMPARE(rate->text(), QLocale().toCurrencyString(12.5));
  }

  void badAmountIsOneMessageNamingTheBox() {
    auto screen = open<BoardProbe>();
    screen->activateWindow();
    // Without an active window QApplication::focusWidget() returns null, and the focus check below
    // would fail whatever the screen did.
    QVERIFY(QTest::qWaitForWindowActive(screen));
    screen->button("editbtn")->click();
    auto* deposit = control<NumberBox>("deposit");
    type(deposit, "1x");
    leave(deposit);
    QCOMPARE(db->log().boxes().size(), 1);
    // The message uses the caption "Deposit Paid" and quotes the text as typed. The object name
    // "deposit" would mean little to the user.
    QVERIFY2(db->log().boxes().first().startsWith("Error Deposit Paid: '1x' is not an amount of money"),
             qPrintable(db->log().boxes().first()));
    QCOMPARE(QApplication::focusWidget(), deposit);
    QVERIFY(pens().isEmpty("DEPOSIT"));
    // Save reads the box again and refuses, so the bad amount is not lost silently.
    screen->button("savebtn")->click();
    QCOMPARE(db->log().boxes().size(), 2);
    QCOMPARE(screen->mode(), Mode::Edit);
  }

  void saveTakesTheAmountStillBeingTyped() {
    auto screen = open<BoardProbe>();
    screen->button("editbtn")->click();
    type(control<QLineEdit>("stay"), "5");
    // The stay box was not left, so Save itself has to bring in the typed 5 and recompute the
    // cost: 20 * 5 = 100.
    screen->button("savebtn")->click();
    QCOMPARE(screen->mode(), Mode::Browse);
    QCOMPARE(QString::fromStdString(pens().text("STAY")).toDouble(), 5.0);
    QCOMPARE(QString::fromStdString(pens().text("COST")).toDouble(), 100.0);
  }

  // --- the other control kinds ---

  void displayLabelAndPanels() {
    auto screen = open<BoardProbe>();
    auto* cost = control<QLineEdit>("cost");
    QVERIFY(cost->isReadOnly());
    QCOMPARE(cost->focusPolicy(), Qt::NoFocus);
    QCOMPARE(cost->parentWidget()->objectName(), QString("paidpanel"));
    QCOMPARE(control<QLabel>("breedlabel")->text(), QString("Fell Collie"));
    QTest::mouseClick(control<QLabel>("breedlabel"), Qt::LeftButton);
    QCOMPARE(screen->clicks, QStringList{"breedlabel"});

    auto* tabs = control<QTabWidget>("PageControl1");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QString("Dog"));
    QCOMPARE(control<QWidget>("cell")->parentWidget()->objectName(), QString("PageControl1page1"));
    QCOMPARE(control<QLabel>("celllabel")->text(), QString("Customer Cell"));
    // A page's boxes are built when the page is first shown.
    QVERIFY(!screen->findChild<QWidget*>("sex"));
    // Showing the second page builds its boxes. Until then a lookup of "sex" finds nothing, so a
    // test must switch pages before it asks for the box.
    tabs->setCurrentIndex(1);
    QCOMPARE(control<QWidget>("sex")->parentWidget()->objectName(), QString("PageControl1page2"));
  }

  void rulesFollowTheRecordAndTheUsersChange() {
    auto screen = open<BoardProbe>();
    auto* panel = control<QWidget>("paidpanel");
    // isHidden reports whether the widget itself was hidden, whereas isVisible would also depend
    // on its parents being shown.
    QVERIFY(panel->isHidden());  // Smith paid no deposit
    screen->button("nextbtn")->click();
    QVERIFY(!panel->isHidden());
    screen->button("priorbtn")->click();
    screen->button("editbtn")->click();
    auto* deposit = control<QLineEdit>("deposit");
    type(deposit, "5");
    leave(deposit);
    QVERIFY(!panel->isHidden());
  }

  void dayPickerWritesOnlyAPickedDay() {
    auto screen = open<BoardProbe>();
    auto* picker = control<DateBox>("checkin");
    QCOMPARE(picker->date(), std::optional(QDate(2002, 1, 10)));
    picker->pick(QDate(2024, 5, 1));  // in Browse mode
    QCOMPARE(db->log().boxes(), QStringList{kModeWarning});
    QVERIFY(pens().isEmpty("DATE_IN"));
    screen->button("editbtn")->click();
    picker->dropDown();
    // An invalid date stands for a list closed without a choice. It must not be stored, not even
    // as the start date the picker happens to show.
    picker->pick(QDate());  // closed without a day
    QVERIFY(pens().isEmpty("DATE_IN"));
    picker->pick(QDate(2024, 6, 2));
    QCOMPARE(pens().text("DATE_IN"), std::string("2024-06-02"));
    QCOMPARE(picker->date(), std::optional(QDate(2024, 6, 2)));  // the picker keeps its own day
  }

  void browsePresses() {
    auto screen = open<BoardProbe>();
    control<QCheckBox>("vip")->click();
    // InBrowse::Sound gives the sound alone, while the list with InBrowse::Refuse further down
    // gives the sound and then the warning. In both cases the control stays as it was.
    QCOMPARE(db->log().events, QStringList{"sound error.wav"});  // only the sound
    QVERIFY(!control<QCheckBox>("vip")->isChecked());
    db->log().events.clear();
    control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto* sex = control<QComboBox>("sex");
    sex->showPopup();
    QCOMPARE(db->log().events, (QStringList{"sound error.wav", kModeWarning}));
    QVERIFY(!sex->view()->isVisible());
    screen->button("editbtn")->click();
    db->log().events.clear();
    control<QCheckBox>("vip")->click();
    QCOMPARE(pens().text("ID"), std::string("y"));
    sex->showPopup();
    QVERIFY(sex->view()->isVisible());
    sex->hidePopup();
    QVERIFY(db->log().events.isEmpty());
  }

  // --- lookup lists ---

  void lookupPickStoresExactlyThePick() {
    auto screen = open<DamProbe>();
    auto* reg = control<LookupBox>("RegLookupBox");
    QCOMPARE(reg->currentText(), QString("Bella"));
    screen->button("editbtn")->click();
    pickWithKeyboard(reg, 2);
    QCOMPARE(dams().text("REG_NAME"), std::string("Rex Royal"));
    // A pick also moves the current record of the list's own table, so fields of the picked dog
    // can be read from Dogs right afterwards.
    QCOMPARE(db->data().Dogs.text("NAME"), std::string("Rex Royal"));  // the list stands on the pick

    // Closing the list without a pick stores nothing and shows the record again.
    reg->showPopup();
    reg->view()->setCurrentIndex(reg->model()->index(3, 0));
    QTest::keyClick(reg->view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(dams().text("REG_NAME"), std::string("Rex Royal"));
    QCOMPARE(reg->currentText(), QString("Rex Royal"));

    // The wheel and the arrow keys do not step through the names behind the user's back.
    QWheelEvent wheel(QPointF(5, 5), reg->mapToGlobal(QPointF(5, 5)), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(reg, &wheel);
    QTest::keyClick(reg, Qt::Key_Down);
    QCOMPARE(reg->currentText(), QString("Rex Royal"));
    QCOMPARE(dams().text("REG_NAME"), std::string("Rex Royal"));
    reg->hidePopup();
    QCoreApplication::processEvents();
  }

  void lookupPickByTypingTheFirstLetters() {
    auto screen = open<DamProbe>();
    screen->button("editbtn")->click();
    auto* reg = control<LookupBox>("RegLookupBox");
    reg->lineEdit()->selectAll();
    // Small letters match too, and the fourth one decides: "Rex Royal" has a space where "Rexford"
    // has an f, so one completion is left.
    QTest::keyClicks(reg->lineEdit(), "rexf");
    QCompleter* completer = reg->findChild<QCompleter*>();  // made at the first letter
    QVERIFY(completer);
    QCOMPARE(completer->completionCount(), 1);
    QCOMPARE(completer->currentCompletion(), QString("Rexford"));
    // Emitting the signal stands in for choosing the entry in the completer's list.
    emit completer->activated(completer->currentCompletion());
    QCoreApplication::processEvents();
    QCOMPARE(dams().text("REG_NAME"), std::string("Rexford"));
    // Typed text that names no dog is not stored; the box shows the record again.
    type(reg->lineEdit(), "Nobody");
    leave(reg->lineEdit());
    QCOMPARE(dams().text("REG_NAME"), std::string("Rexford"));
    QCOMPARE(reg->currentText(), QString("Rexford"));
  }

  void lookupInBrowseModeIsRefused() {
    open<DamProbe>();
    pickWithKeyboard(control<LookupBox>("RegLookupBox"), 2);
    QCOMPARE(db->log().boxes(), QStringList{kModeWarning});
    QCOMPARE(dams().text("REG_NAME"), std::string("Bella"));
    QCOMPARE(control<LookupBox>("RegLookupBox")->currentText(), QString("Bella"));
  }

  void lookupListIsReadOncePerOpening() {
    auto screen = open<DamProbe>();
    // Both name boxes use this one list. The retrying comparison below keeps the event loop
    // running, which the list needs because it is read after the first paint.
    LookupList* list = screen->binder().list("Dogs", "NAME");
    // Read once the screen has painted, not before: a long list would hold up the opening.
    QTRY_COMPARE(list->rowCount(), 4);
    QCOMPARE(control<LookupBox>("CallLookupBox")->model(), list);  // shared by both boxes
    screen->close();
    // Added while the screen is closed. The fifth row can appear only if showing the screen again
    // reads the list anew.
    db->addDogs({"Zed"});
    screen->show();
    QTRY_COMPARE(list->rowCount(), 5);
  }

  void lookupListIsReadWhenFirstTypedInto() {
    auto screen = open<DamProbe>();
    LookupList* list = screen->binder().list("Dogs", "NAME");
    QVERIFY(!list->isFilled());
    auto* call = control<LookupBox>("CallLookupBox");
    // Until the list is read the stored value shows as it is, unmarked.
    QCOMPARE(call->currentText(), QString("Bee"));
    QVERIFY(call->toolTip().isEmpty());
    screen->button("editbtn")->click();
    // Selects the old name so that the typed letters replace "Bee" and are not added to it.
    call->lineEdit()->selectAll();
    QTest::keyClicks(call->lineEdit(), "Re");
    QVERIFY(list->isFilled());
    // The list is filled in the middle of the typing, and that must not put the stored name back
    // over the letters already typed.
    QCOMPARE(call->lineEdit()->text(), QString("Re"));
    QCOMPARE(list->matches()->rowCount(), 2);  // "Rex Royal", "Rexford"
  }

  void twoBoxesOnOneField() {
    // Set before the screen is opened, like the preference in nameModeRules, so that the screen
    // comes up with call names.
    preferences({{"REG_NAME", "y"}});
    db->addDogs({"Bee"});
    auto screen = open<DamProbe>();
    auto* call = control<LookupBox>("CallLookupBox");
    QCOMPARE(call->currentText(), QString("Bee"));
    screen->button("editbtn")->click();
    // "Bee" was added last and stands behind the other four dogs, so row 1 is still "Bella". A
    // list in name order would have "Bee" there.
    pickWithKeyboard(call, 1);  // "Bella"
    QCOMPARE(dams().text("CALL_NAME"), std::string("Bella"));
    QCOMPARE(control<QLineEdit>("DBEdit49")->text(), QString("Bella"));
    // The box is not left here: the other box on the field must follow while the text is being
    // typed.
    type(control<QLineEdit>("DBEdit49"), "Ace of Tobrin");
    QCOMPARE(call->currentText(), QString("Ace of Tobrin"));
  }

  void nameModeRules_data() {
    QTest::addColumn<QString>("regName");
    QTest::addColumn<bool>("callBox");
    QTest::addColumn<bool>("regBox");
    QTest::addColumn<QString>("label");
    QTest::newRow("registered names") << "n" << false << true << "Reg. Name";
    QTest::newRow("call names") << "y" << true << false << "Call Name";
  }
  void nameModeRules() {
    QFETCH(QString, regName);
    QFETCH(bool, callBox);
    QFETCH(bool, regBox);
    QFETCH(QString, label);
    preferences({{"REG_NAME", regName.toStdString()}});
    auto screen = open<DamProbe>();
    QCOMPARE(screen->callNames(), std::optional(regName == "y"));
    QCOMPARE(!control<QWidget>("CallLookupBox")->isHidden(), callBox);
    QCOMPARE(!control<QWidget>("RegLookupBox")->isHidden(), regBox);
    QCOMPARE(!control<QWidget>("DBEdit49")->isHidden(), regBox);
    QCOMPARE(!control<QWidget>("DBEdit49label")->isHidden(), regBox);  // the label goes with its box
    QCOMPARE(control<QLabel>("namelabel")->text(), label);
  }

  // --- find order, menus and help ---

  void findOrderStaysForTheRun() {
    auto screen = open<DamProbe>();
    screen->menu("find")->actions().first()->trigger();
    QCOMPARE(dams().selectedTag(), std::string("REG_NAME"));
    QVERIFY(screen->findDialog()->isVisible());
    screen->findDialog()->hide();
    screen->close();
    // The order by name has to survive closing and showing the screen. It then starts on Ace of
    // Tobrin, first by name but second in the file.
    screen->show();
    QCOMPARE(dams().selectedTag(), std::string("REG_NAME"));
    QCOMPARE(dams().text("REG_NAME"), std::string("Ace of Tobrin"));  // first in name order
    QCOMPARE(screen->statusbar()->panel(2), QString("2 of 2"));        // the record's number in the file
  }

  void popupMenuAndHelp() {
    // The shell's answers are set before the screen is opened, and the menu entries are enabled or
    // disabled by them.
    shell->opens = {"breedlist_form"};
    shell->missing = {"glossary_form", "tobrinhelpmenu_form"};
    auto screen = open<DamProbe>();
    QMenu* popup = screen->menu("editpopup");
    QStringList texts;
    for (QAction* action : popup->actions()) texts << action->text();
    QCOMPARE(texts, (QStringList{"Breed List", "", "Glossary", "Close"}));
    QVERIFY(!popup->actions().at(2)->isEnabled());  // the shell offers no glossary screen
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 200), screen->mapToGlobal(QPoint(5, 200)));
    // Sent straight to the screen at a point on its empty area, so no edit box can answer with a
    // menu of its own.
    QCoreApplication::sendEvent(screen, &right);
    QTRY_VERIFY(popup->isVisible());
    popup->actions().first()->trigger();
    popup->hide();
    QVERIFY(!screen->helpmenu()->actions().at(2)->isEnabled());
    QVERIFY(screen->helpmenu()->actions().at(3)->isEnabled());
    QVERIFY(screen->windowFlags() & Qt::WindowContextHelpButtonHint);
    QTest::keyClick(control<QWidget>("DBEdit49"), Qt::Key_F1);
    // This is the event Qt sends when the question mark in the title bar is pressed. It must lead
    // to the same help screen as F1, hence the two equal help calls below.
    QEvent whatsThis(QEvent::EnterWhatsThisMode);
    QCoreApplication::sendEvent(screen, &whatsThis);
    QCOMPARE(shell->calls, (QStringList{"open breedlist_form", "help help01_form", "help help01_form"}));
    QVERIFY(db->log().events.isEmpty());  // F1 is no typed key
  }

  void helpAndMailNeedTheirScreens() {
    shell->missing = {"help01_form", "frmMain"};
    auto screen = open<DamProbe>();
    QVERIFY(!screen->button("helpbtn")->isEnabled());
    QVERIFY(!screen->button("mailbtn")->isEnabled());
    QVERIFY(!(screen->windowFlags() & Qt::WindowContextHelpButtonHint));
    QTest::keyClick(control<QWidget>("DBEdit49"), Qt::Key_F1);
    // Changing the mode works out the button states again, and that must not bring back a help
    // button whose screen is missing.
    screen->button("editbtn")->click();
    QVERIFY(!screen->button("helpbtn")->isEnabled());
    QVERIFY(shell->calls.isEmpty());
  }

  void loadingGoesOnPastAPictureThatFails() {
    const QString broken = db->path("broken.png");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // Added behind the two dams from init, so the Last button lands on it and its picture is
    // loaded then.
    db->append(dams(), {{{"REG_NAME", "Rexford"}, {"CALL_NAME", "Rexy"}, {"IMAGE_NAME", broken.toStdString()}}});
    auto screen = open<DamProbe>();
    screen->button("lastbtn")->click();
    QCOMPARE(db->log().boxes().size(), 1);
    QVERIFY(db->log().boxes().first().contains(broken));
    // The boxes declared after the picture must show the new record too: the failed picture costs
    // one message and does not end the loading.
    QCOMPARE(control<QLineEdit>("DBEdit49")->text(), QString("Rexy"));
    QCOMPARE(control<LookupBox>("RegLookupBox")->currentText(), QString("Rexford"));
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below
// it; without that the program would not link.
TOBRIN_TEST_MAIN("record_machine", RecordMachineTest)
#include "test_record_machine.moc"

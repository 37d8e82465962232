// The four register screens (dam, sire, female, male) as one screen told apart by data:
// every shared behaviour runs as a table of cases over the four definitions at once.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "screen_fixture.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/find_dialog.h"
#include "screens/machine/lookup_list.h"
#include "screens/register/help_note.h"
#include "screens/register/register_screen.h"
#include "screens/screen_registry.h"
#include "screens/machine/status_panels.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// The four names are the keys registerDefinition() takes, and they also become the row names.
// Tests that expect the same of each screen loop over this list; tests whose expectations differ
// spell out their rows by hand.
const QStringList kForms = {"dam_form", "sire_form", "female_form", "male_form"};

// The match is on the whole text, spaces at the end included, and the first hit wins. With no
// match the result is nullptr, and callers use the result at once, so pass a caption the menu is
// known to hold.
QAction* menuEntry(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

// One row per register screen, named after its form.
void addFormColumn() { QTest::addColumn<QString>("form"); }

}  // namespace

// Each test fills a register with open(), drives the screen by object name through the fixture's
// helpers, then checks the table, the panels and the log of sounds and message boxes. QObject has
// to stay the first base, because moc requires it; the fixture is a private base and stays out of
// the class's interface. A slot ending in _data supplies the rows for the slot of the same name,
// and QFETCH reads a column by its variable's name.
class RegisterScreensTest : public QObject, ScreenFixture<RegisterScreen> {
  Q_OBJECT

 public:
  // The tests that check a refusal expect the sound as db->path("error.wav"), a file under the
  // database's own folder, which is what this option is for.
  RegisterScreensTest() : ScreenFixture({.soundInDatabaseFolder = true}) {}

 private:
  // Goes from the form name to its definition, and from the definition's table name to the open
  // table. Both results are dereferenced unchecked, so the form must be one of kForms.
  Table& registerTable(const QString& form) const {
    return *db->data().table(registerDefinition(form)->table);
  }

  // Hides the fixture's open() and calls it last, so the rows are in the table before the screen
  // first reads it. Without rows the table is left as it stands: a second open() in one test shows
  // the records of the first.
  void open(const QString& form, const Rows& rows = {}) {
    if (!rows.empty()) db->append(registerTable(form), rows);
    ScreenFixture::open(*registerDefinition(form));
  }

  // Shows each tab page once, as the user does, so that its boxes are built.
  void showEveryPage() const {
    // Counting down ends on index 0, so the first page is the current one when the test goes on.
    auto* pages = control<QTabWidget>("PageControl1");
    for (int i = pages->count() - 1; i >= 0; --i) pages->setCurrentIndex(i);
  }

  // The signal is emitted by hand, with the same text that was put in the dialog, so no button
  // inside the dialog is involved. Emitting runs directly connected slots before it returns, and
  // callers check the found record straight away.
  void find(const QString& text) {
    click("findbtn");
    screen->findDialog()->setText(text);
    emit screen->findDialog()->findRequested(text);
  }
  // The list drops down and closes again without a choice.
  void dropAndClose(const QString& box) {
    auto* lookup = control<LookupBox>(box);
    lookup->showPopup();
    lookup->hidePopup();
    // Delivers whatever closing the list has queued, so that a late write to the record would
    // already have happened when the caller looks.
    QCoreApplication::processEvents();
  }
  // Gives the path the picture box reports, so tests compare file names and not pixels.
  QString picture() const { return control<PictureBox>("Image")->file(); }

 private slots:
  // Qt Test calls init() and cleanup() around each data row as well as around each test function,
  // and calls cleanup() after a failed check too.
  void init() { start(); }
  void cleanup() { stop(); }

  // --- status bar ---

  void statusBar_data() {
    addFormColumn();
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("position");
    // The wording is not uniform: with records, dam and female read "1 of 3" while sire and male
    // read "Record 1 of 3", yet an empty register reads "Record 0 of 0" on all four.
    QTest::newRow("dam, empty") << "dam_form" << 0 << "Dam" << "Record 0 of 0";
    QTest::newRow("dam, three") << "dam_form" << 3 << "Dam" << "1 of 3";
    QTest::newRow("sire, empty") << "sire_form" << 0 << "Sire" << "Record 0 of 0";
    QTest::newRow("sire, three") << "sire_form" << 3 << "Sire" << "Record 1 of 3";
    QTest::newRow("female, empty") << "female_form" << 0 << "Female" << "Record 0 of 0";
    QTest::newRow("female, three") << "female_form" << 3 << "Female" << "1 of 3";
    QTest::newRow("male, empty") << "male_form" << 0 << "Male" << "Record 0 of 0";
    QTest::newRow("male, three") << "male_form" << 3 << "Male" << "Record 1 of 3";
  }
  void statusBar() {
    QFETCH(QString, form);
    QFETCH(int, records);
    QFETCH(QString, name);
    QFETCH(QString, position);
    Rows rows;
    // Three records become "Dog 0", "Dog 1" and "Dog 2"; for zero the loop adds nothing and open()
    // leaves the register empty.
    for (int i = 0; i < records; ++i) rows.push_back({{"REG_NAME", "Dog " + std::to_string(i)}});
    open(form, rows);
    QCOMPARE(panel(0), name);
    QCOMPARE(panel(1), QString("Browse"));
    QCOMPARE(panel(2), position);
    QCOMPARE(panel(3), QString());
    // With no record there is nothing to move to, edit, print or search, so only adding, leaving,
    // help and mail stay available, and the placeholder takes the picture's place.
    if (records == 0) {
      QCOMPARE(picture(), db->placeholder());
      QStringList enabled;
      // The "btn" ending keeps the screen's own tool bar buttons and drops tool buttons that
      // belong to other widgets, which would otherwise turn up in the list.
      for (QToolButton* b : screen->findChildren<QToolButton*>())
        if (b->isEnabled() && !b->objectName().isEmpty() && b->objectName().endsWith("btn")) enabled << b->objectName();
      // findChildren() gives the buttons in the order of the widget tree; sorting frees the
      // comparison from that order.
      enabled.sort();
      QCOMPARE(enabled, (QStringList{"addbtn", "exitbtn", "helpbtn", "mailbtn"}));
    }
  }

  // --- the texts that differ, read as the definitions ---

  void captions_data() {
    // The values streamed into each row must follow the order of these columns, and their types
    // must match, or Qt Test stops the run.
    addFormColumn();
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("idLabel");
    QTest::addColumn<QString>("siredByName");
    QTest::addColumn<QString>("mailHint");
    QTest::addColumn<QString>("exitHint");
    QTest::addColumn<QString>("helpNote");
    QTest::addColumn<QStringList>("findMenu");
    // Only the dam screen says "Present"; the other three share the plain captions below.
    const QStringList present = {"Present Owner", "Previous Owner", "Present Breeder", "Previous Breeder",
                                 "Sired by", "Whelped by"};
    const QStringList plain = {"Owner", "Previous Owner", "Breeder", "Previous Breeder", "Sired by", "Whelped by"};
    // The space at the end of "by Registered Name " belongs to the caption. The texts are compared
    // character by character, so tidying it here alone makes the test fail.
    const QStringList findOne = {"by Registered Name ", "by Call Name"};
    const QStringList findMany = {"by Registered Names", "by Call Names"};
    // An empty mail hint means that the button is expected to have no tool tip. Small differences
    // between the rows, such as "Micro Chip" and "Micro chip" or "Owner Name" and "OwnerName", are
    // part of what is checked.
    QTest::newRow("dam") << "dam_form" << present << "Micro Chip" << "Owner Name" << "" << "Exit to Windows ..."
                         << "Female Screen" << findOne;
    QTest::newRow("sire") << "sire_form" << plain << "Micro Chip" << "OwnerName" << "Send Mail to Dunmo ..."
                          << "Exit to Main Menu ..." << "Male Screen" << findMany;
    QTest::newRow("female") << "female_form" << plain << "Micro chip" << "OwnerName" << ""
                            << "Exit to Windows ..." << "Female Screen" << findOne;
    QTest::newRow("male") << "male_form" << plain << "Micro Chip" << "OwnerName" << "Send Mail to Dunmo ..."
                          << "Exit to Main Menu ..." << "Male Screen" << findOne;
  }
  void captions() {
    QFETCH(QString, form);
    QFETCH(QStringList, tabs);
    QFETCH(QString, idLabel);
    QFETCH(QString, siredByName);
    QFETCH(QString, mailHint);
    QFETCH(QString, exitHint);
    QFETCH(QString, helpNote);
    QFETCH(QStringList, findMenu);
    open(form);
    auto* pages = control<QTabWidget>("PageControl1");
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
    QCOMPARE(captions, tabs);
    // Boxes and their labels on a page come into being when that page is first shown, so this has
    // to come before the binder is asked for labels on the later tabs.
    showEveryPage();
    QCOMPARE(qobject_cast<QLabel*>(screen->binder().label("DBEdit52"))->text(), idLabel);
    QCOMPARE(qobject_cast<QLabel*>(screen->binder().label("so_nameedit"))->text(), siredByName);
    // From here on a literal instead of a column means that the text is the same on all four
    // screens.
    QCOMPARE(qobject_cast<QLabel*>(screen->binder().label("wo_nameedit"))->text(), QString("Owner Name"));
    QCOMPARE(qobject_cast<QLabel*>(screen->binder().label("po_nameedit"))->text(), QString("Name"));
    QCOMPARE(screen->button("mailbtn")->toolTip(), mailHint);
    QCOMPARE(screen->button("exitbtn")->toolTip(), exitHint);
    QCOMPARE(screen->button("lastbtn")->toolTip(), QString("Goto Lasr Record ..."));
    QCOMPARE(menuTexts(screen->menu("help")), (QStringList{"About", "", "Tobrin Help Menu", helpNote}));
    QCOMPARE(menuTexts(screen->menu("printer")), (QStringList{"Print Current Record", "Print All Records", "Save as PDF..."}));
    QCOMPARE(menuTexts(screen->menu("find")), findMenu);
    QCOMPARE(menuTexts(screen->menu("editpopup")),
             (QStringList{"Acquired List", "Breed List", "Status List", "Vendor List", "Vet or Clinic List", "",
                          "Business Header", "", "Glossary", "", "Close"}));
  }

  void everyControlIsNamed_data() {
    addFormColumn();
    // newRow() copies its tag, so the temporary behind qPrintable() may go at the end of the
    // statement.
    for (const QString& form : kForms) QTest::newRow(qPrintable(form)) << form;
  }
  void everyControlIsNamed() {
    QFETCH(QString, form);
    open(form);
    // Without this the search below would see only the boxes of pages already shown, and a
    // nameless box on another tab would pass unnoticed.
    showEveryPage();
    for (QWidget* w : screen->findChildren<QWidget*>()) {
      // Only widgets that the user operates are held to the rule; labels, frames and pages are
      // passed over.
      const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                           qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                           qobject_cast<DateBox*>(w) || qobject_cast<PictureBox*>(w);
      // Qt's own parts of a control (a line edit inside a drop-down) carry no name of ours.
      if (!control || w->objectName().startsWith("qt_") || w->parentWidget()->inherits("QComboBox")) continue;
      // A date box's text part, button and calendar are reached through the box.
      bool insideDateBox = false;
      // The walk goes up the whole parent chain, because the parts of a calendar sit several
      // levels below the date box and checking the direct parent would miss them.
      for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) insideDateBox |= qobject_cast<DateBox*>(p) != nullptr;
      if (insideDateBox) continue;
      // The object name is what the tests and the binder look a control up by. Since it is empty
      // when this fails, the message gives the class and the accessible name instead.
      QVERIFY2(!w->objectName().isEmpty(), qPrintable(w->metaObject()->className() + w->accessibleName()));
      // The accessible name is what a screen reader announces, so it is required besides the
      // object name.
      QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
  }

  // A page's boxes are built when the page is first shown, showing the record then.
  void everyPageHoldsItsOwnFields() {
    open("sire_form", {{{"PO_NAME", "Earlier Owner"}, {"SO_ADD", "1 Sire Lane"}, {"WO_ADD", "2 Dam Road"}}});
    // Checked before any other tab is shown: it proves that the page is built late and that the
    // values below are filled in at that moment.
    QVERIFY(!screen->findChild<QLineEdit*>("po_nameedit"));
    showEveryPage();
    QCOMPARE(control<QLineEdit>("po_nameedit")->text(), QString("Earlier Owner"));
    QCOMPARE(control<QLineEdit>("so_addedit")->text(), QString("1 Sire Lane"));
    QCOMPARE(control<QLineEdit>("wo_addedit")->text(), QString("2 Dam Road"));
    auto* pages = control<QTabWidget>("PageControl1");
    for (int i = 0; i < pages->count(); ++i) {
      // Direct children only, because an editable drop-down holds a line edit of its own that
      // would raise the count on the pages with a lookup box.
      const int boxes = int(pages->widget(i)->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).size());
      QCOMPARE(boxes, 8);
    }
    // Pages count from 0, so 4 and 5 are the tabs "Sired by" and "Whelped by", which hold the
    // parent lists besides their eight text boxes.
    QVERIFY(pages->widget(4)->findChild<LookupBox*>("DBLookupComboBox2"));
    QVERIFY(pages->widget(5)->findChild<LookupBox*>("DBLookupComboBox3"));
  }

  // --- the menus reach the other screens by form name ---

  void popupAndHelpMenusOpenTheirScreens_data() {
    addFormColumn();
    QTest::addColumn<QString>("note");
    // Dam and female share one help note, sire and male the other.
    QTest::newRow("dam") << "dam_form" << "help01_form";
    QTest::newRow("sire") << "sire_form" << "help02_form";
    QTest::newRow("female") << "female_form" << "help01_form";
    QTest::newRow("male") << "male_form" << "help02_form";
  }
  void popupAndHelpMenusOpenTheirScreens() {
    QFETCH(QString, form);
    QFETCH(QString, note);
    // Set before the screen opens, so that the Glossary entry is already greyed out when the menu
    // is read.
    shell->missing = {"glossary_form"};
    open(form);
    QMenu* popup = screen->menu("editpopup");
    menuEntry(popup, "Breed List")->trigger();
    menuEntry(popup, "Business Header")->trigger();
    QVERIFY(!menuEntry(popup, "Glossary")->isEnabled());
    // Close must not reach the shell: the expected calls below hold no entry between the business
    // header and the help note.
    menuEntry(popup, "Close")->trigger();
    QMenu* help = screen->menu("help");
    // Taken by position, because the caption of the last entry differs between the screens:
    // "Female Screen" or "Male Screen".
    help->actions().last()->trigger();
    menuEntry(help, "Tobrin Help Menu")->trigger();
    click("helpbtn");
    // The calls are compared in order. The help menu screen appears twice, once from the menu
    // entry and once from the help button.
    QCOMPARE(shell->calls, (QStringList{"help breedlist_form", "help header_form", "help " + note,
                                        "help tobrinhelpmenu_form", "help tobrinhelpmenu_form"}));
  }

  void medicalRecordsButtonWaitsForItsScreen() {
    shell->missing = {"medical_form"};
    open("dam_form", {{{"REG_NAME", "Lady"}}});
    QVERIFY(!screen->button("aidbtn")->isEnabled());
    // Entering Edit mode sets the buttons anew, and that must not enable a button whose screen
    // does not exist.
    click("editbtn");
    QVERIFY(!screen->button("aidbtn")->isEnabled());
    // The first screen is destroyed before the list of missing screens changes, so the check below
    // is about a screen opened with medical_form present.
    screen.reset();
    shell->missing.clear();
    // No rows are passed, since "Lady" is still in the register. That record matters: on an empty
    // register this button is disabled for another reason.
    open("dam_form");
    QVERIFY(screen->button("aidbtn")->isEnabled());
    click("aidbtn");
    QCOMPARE(shell->calls, QStringList{"help medical_form"});
  }

  // --- lock rule ---

  void lockRule_data() {
    addFormColumn();
    for (const QString& form : kForms) QTest::newRow(qPrintable(form)) << form;
  }
  void lockRule() {
    QFETCH(QString, form);
    // The rule is read from the Dogsec record, so it is in place before the screen opens.
    db->setFields(db->data().Dogsec, {{"SEC", "y"}, {"AUTH", "b"}});
    // An empty register disables delete and edit by itself, so records are needed to show that the
    // lock is what disables them here.
    open(form, {{{"REG_NAME", "Lady"}}, {{"REG_NAME", "Queen"}}});
    for (const char* name : {"deletebtn", "addbtn", "editbtn", "abortbtn", "erasebtn", "savebtn"})
      QVERIFY2(!screen->button(name)->isEnabled(), name);
    // What only reads, moves, finds, prints or leads elsewhere stays available under the lock.
    for (const char* name : {"firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn", "printbtn", "exitbtn",
                             "memobtn", "helpbtn", "mailbtn", "aidbtn"})
      QVERIFY2(screen->button(name)->isEnabled(), name);
  }

  // --- find: the field follows the name mode; the order is each screen's own ---

  void findOrder_data() {
    // An empty tag stands for file order. The last column is the record that "first" reaches once
    // the search is over.
    addFormColumn();
    QTest::addColumn<QString>("tagAfterFind");
    QTest::addColumn<QString>("firstAfterFind");
    // The dam screen keeps registered-name order; the others read in file order again.
    QTest::newRow("dam") << "dam_form" << "REG_NAME" << "Ace";
    QTest::newRow("sire") << "sire_form" << "" << "Rex";
    QTest::newRow("female") << "female_form" << "" << "Rex";
    QTest::newRow("male") << "male_form" << "" << "Rex";
  }
  void findOrder() {
    QFETCH(QString, form);
    QFETCH(QString, tagAfterFind);
    QFETCH(QString, firstAfterFind);
    // File order is Rex, Ace, Bella, Bear and name order is Ace, Bear, Bella, Rex, so both the hit
    // and the first record tell which order was in force.
    open(form, {{{"REG_NAME", "Rex"}}, {{"REG_NAME", "Ace"}}, {{"REG_NAME", "Bella"}}, {{"REG_NAME", "Bear"}}});
    // Typed in capitals on purpose: "BE" has to match "Bella" and "Bear" whatever the case.
    find("BE");
    // "Bear" comes first in registered-name order, "Bella" in file order.
    QCOMPARE(QString::fromStdString(table().text("REG_NAME")), form == "dam_form" ? QString("Bear") : QString("Bella"));
    QCOMPARE(QString::fromStdString(table().selectedTag()), tagAfterFind);
    QCOMPARE(db->log().boxes(), QStringList{});
    // The table is moved directly, then forward and back through the screen's own buttons, so the
    // record reached is the first one in the order left by the search: Ace for the dam screen, Rex
    // for the others.
    table().first();
    click("nextbtn");
    click("firstbtn");
    QCOMPARE(QString::fromStdString(table().text("REG_NAME")), firstAfterFind);
    // A search without a match tells the user so and leaves the record and the order as they were.
    find("zz");
    QCOMPARE(db->log().boxes(), QStringList{"Information No Match Found."});
    QCOMPARE(QString::fromStdString(table().text("REG_NAME")), firstAfterFind);
  }

  void damOrderOutlivesTheScreen() {
    open("dam_form", {{{"REG_NAME", "Rex"}}, {{"REG_NAME", "Ace"}}});
    find("r");
    // The screen is hidden and shown again, not rebuilt. It starts over at the first record, but
    // the order chosen by the search is still on the table.
    screen->close();
    screen->show();
    QCOMPARE(table().selectedTag(), std::string("REG_NAME"));
    QCOMPARE(table().text("REG_NAME"), std::string("Ace"));
    // The position counts in file order: Ace comes first by name but was stored second, hence "2
    // of 2".
    QCOMPARE(panel(2), QString("2 of 2"));
  }

  void sireFindMenuChoosesTheOrderUntilTheSearch() {
    open("sire_form", {{{"REG_NAME", "Bo"}, {"CALL_NAME", "Zed"}},
                       {{"REG_NAME", "Ba"}, {"CALL_NAME", "Ann"}},
                       {{"REG_NAME", "Cy"}, {"CALL_NAME", "Max"}}});
    // Choosing the entry selects the order at once, before any text is searched.
    menuEntry(screen->menu("find"), "by Call Names")->trigger();
    QCOMPARE(table().selectedTag(), std::string("CALL_NAME"));
    // The dialog closed without a search: the order stays for the moves.
    screen->findDialog()->hide();
    // By call name the order is Ann, Max, Zed, so the last is Zed. In file order the last would be
    // Max, which would show that the choice had been lost.
    click("lastbtn");
    QCOMPARE(table().text("CALL_NAME"), std::string("Zed"));
    menuEntry(screen->menu("find"), "by Registered Names")->trigger();
    emit screen->findDialog()->findRequested("b");
    // "by Registered Names" ordered the search: "Ba" before "Bo"; the search searched
    // REG_NAME, and file order is back.
    QCOMPARE(table().text("REG_NAME"), std::string("Ba"));
    QCOMPARE(table().selectedTag(), std::string());
    // "Ba" was stored second, and the panel gives that place even though the search met it first.
    QCOMPARE(panel(2), QString("Record 2 of 3"));
  }

  void findFollowsTheNameMode_data() {
    addFormColumn();
    QTest::addColumn<QString>("nameMode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");
    for (const QString& form : kForms) {
      // The searched text fits only the field of its mode: "lad" occurs in a registered name and
      // "bun" in a call name, so searching the wrong field finds nothing.
      QTest::newRow(qPrintable(form + ", registered names")) << form << "n" << "lad" << "Lady Grey";
      QTest::newRow(qPrintable(form + ", call names")) << form << "y" << "bun" << "Bunny";
    }
  }
  void findFollowsTheNameMode() {
    QFETCH(QString, form);
    QFETCH(QString, nameMode);
    QFETCH(QString, text);
    QFETCH(QString, found);
    // The preference field is called REG_NAME, yet "y" in it turns call names on and "n" keeps
    // registered names. It is written before the screen opens.
    preferences({{"REG_NAME", nameMode.toStdString()}});
    // A record entered in call-name mode has no registered name.
    open(form, {{{"REG_NAME", "Lady Grey"}, {"CALL_NAME", "Grey"}}, {{"CALL_NAME", "Bunny"}}});
    find(text);
    QCOMPARE(db->log().boxes(), QStringList{});
    const std::string field = nameMode == "y" ? "CALL_NAME" : "REG_NAME";
    QCOMPARE(QString::fromStdString(table().text(field)), found);
  }

  void findOnAnEmptyRegister() {
    open("female_form");
    // The button is disabled on an empty register, and click() does nothing on a disabled button.
    // Enabling it by hand reaches the check inside the find action itself, which sounds first and
    // then tells the user.
    screen->button("findbtn")->setEnabled(true);
    screen->button("findbtn")->click();
    QCOMPARE(db->log().events, (QStringList{"sound " + db->path("error.wav"), "Information There are No Records to Find."}));
  }

  // --- name mode ---

  void nameModeSwapsTheBoxes_data() {
    addFormColumn();
    QTest::addColumn<QString>("nameMode");
    for (const QString& form : kForms) {
      QTest::newRow(qPrintable(form + ", registered names")) << form << "n";
      QTest::newRow(qPrintable(form + ", call names")) << form << "y";
    }
  }
  void nameModeSwapsTheBoxes() {
    QFETCH(QString, form);
    QFETCH(QString, nameMode);
    preferences({{"REG_NAME", nameMode.toStdString()}});
    open(form);
    const bool callNames = nameMode == "y";
    QCOMPARE(control("RegLookupBox")->isVisible(), !callNames);
    QCOMPARE(control("CallLookupBox")->isVisible(), callNames);
    // Both boxes occupy the same place and only one of them shows, so the layout does not shift
    // with the mode.
    QCOMPARE(control("CallLookupBox")->geometry(), control("RegLookupBox")->geometry());
    // These two boxes belong to registered-name mode; their labels have to go with them, or a
    // caption would stand beside nothing.
    for (const char* box : {"DBEdit49", "DBEdit50"}) {
      QCOMPARE(control(box)->isVisible(), !callNames);
      QCOMPARE(screen->binder().label(box)->isVisible(), !callNames);
    }
    // The first label reads as the box that shows.
    const QString first = callNames ? "CallLookupBox" : "RegLookupBox";
    QCOMPARE(qobject_cast<QLabel*>(screen->binder().label(first))->text(),
             callNames ? QString("Call Name") : QString("Reg. Name"));
    QVERIFY(screen->binder().label(first)->isVisible());
  }

  void callNameModeWritesTheCallName() {
    preferences({{"REG_NAME", "y"}});
    db->addDogs({"Ch. Amber Lady", "Bunny"});
    open("dam_form");
    click("addbtn");
    pick("CallLookupBox", "Bunny");
    click("savebtn");
    QCOMPARE(table().text("CALL_NAME"), std::string("Bunny"));
    // The registered name stays empty in this mode. That is the kind of record
    // findFollowsTheNameMode() searches for with "Bunny".
    QCOMPARE(table().text("REG_NAME"), std::string());
  }

  // --- the picture follows the record and the chosen dog ---

  void pictureFollowsTheRecord_data() {
    addFormColumn();
    for (const QString& form : kForms) QTest::newRow(qPrintable(form)) << form;
  }
  void pictureFollowsTheRecord() {
    QFETCH(QString, form);
    const QString red = db->writePicture("red.png", "PNG", Qt::red);
    const QString blue = db->writePicture("blue.bmp", "BMP", Qt::blue);
    const std::string redPath = red.toStdString(), bluePath = blue.toStdString();
    // One dog with a picture and one without, so that picking each in turn shows both the copy of
    // a path and the copy of an empty value.
    db->append(db->data().Dogs, {{{"NAME", "Ch. Amber Lady"}, {"IMAGE", bluePath}}, {{"NAME", "Plain Jane"}}});
    open(form, {{{"REG_NAME", "Rosy"}, {"IMAGE_NAME", redPath}}, {{"REG_NAME", "Nobody"}}});
    QCOMPARE(picture(), red);
    click("nextbtn");
    // The second record names no picture; the box must fall back to the placeholder and not keep
    // showing the last record's file.
    QCOMPARE(picture(), db->placeholder());
    click("firstbtn");
    QCOMPARE(picture(), red);

    // A new record names the placeholder; the chosen dog brings its own picture at once.
    click("addbtn");
    // On a new record the placeholder's path is really stored in the field, unlike a record with
    // an empty field, where the box only shows it.
    QCOMPARE(QString::fromStdString(table().text("IMAGE_NAME")), db->placeholder());
    QCOMPARE(picture(), db->placeholder());
    pick("RegLookupBox", "Ch. Amber Lady");
    QCOMPARE(table().text("REG_NAME"), std::string("Ch. Amber Lady"));
    QCOMPARE(table().text("IMAGE_NAME"), bluePath);
    QCOMPARE(picture(), blue);
    // A dog without a picture leaves the field empty and the placeholder shows.
    pick("RegLookupBox", "Plain Jane");
    // The pick overwrites the field even with an empty value; otherwise the picture of the dog
    // picked before would stay with the new name.
    QCOMPARE(table().text("IMAGE_NAME"), std::string());
    QCOMPARE(picture(), db->placeholder());
    // Closing the list without a choice changes nothing.
    pick("RegLookupBox", "Ch. Amber Lady");
    // The dog with the blue picture has just been picked again, so a write caused by merely
    // closing the list would show as a changed path.
    dropAndClose("RegLookupBox");
    QCOMPARE(table().text("IMAGE_NAME"), bluePath);
    click("savebtn");
    QCOMPARE(table().text("IMAGE_NAME"), bluePath);
    // The two records given to open() and the one added here.
    QCOMPARE(table().recordCount(), int64_t(3));
  }

  void typingFirstLettersFindsTheDog() {
    const QString blue = db->writePicture("blue.png", "PNG", Qt::blue);
    db->append(db->data().Dogs, {{{"NAME", "Ch. Amber Lady"}, {"IMAGE", blue.toStdString()}},
                                 {{"NAME", "Ch. Amos"}}, {{"NAME", "Bunny"}}});
    open("sire_form", {{{"REG_NAME", "Old One"}}});
    click("editbtn");
    auto* box = control<LookupBox>("RegLookupBox");
    // Selecting the old name first makes the typed letters replace "Old One" instead of joining
    // it.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "ch. am");
    // The pop-up of matches opening does not end the typing.
    QCOMPARE(box->lineEdit()->text(), QString("ch. am"));
    // Case is ignored: "ch. am" fits "Ch. Amber Lady" and "Ch. Amos" but not "Bunny". The "b"
    // typed next makes it "ch. amb", which leaves only the first.
    QCOMPARE(box->list()->matches()->rowCount(), 2);
    QTest::keyClick(box->lineEdit(), Qt::Key_B);
    QCOMPARE(box->list()->matches()->rowCount(), 1);
    // While a pop-up is open it receives the keyboard, so the arrow and Return go to it and not to
    // the line edit.
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(table().text("REG_NAME"), std::string("Ch. Amber Lady"));
    // A dog chosen by typing brings its picture just as one picked from the list does.
    QCOMPARE(picture(), blue);
    QCOMPARE(db->log().boxes(), QStringList{});
  }

  void parentsAreChosenFromTheDogList() {
    db->addDogs({"Ch. Sire Of All", "Dam Of All"});
    open("dam_form", {{{"REG_NAME", "Lady"}}});
    click("editbtn");
    // The two parent lists are on later tabs, so those pages have to be shown before pick() can
    // find the boxes.
    showEveryPage();
    pick("DBLookupComboBox2", "Ch. Sire Of All");
    pick("DBLookupComboBox3", "Dam Of All");
    click("savebtn");
    QCOMPARE(table().text("PAR_SIRE"), std::string("Ch. Sire Of All"));
    QCOMPARE(table().text("PAR_DAM"), std::string("Dam Of All"));
    // Choosing a parent must leave the dog's own picture alone; Lady had none and still has none.
    QCOMPARE(table().text("IMAGE_NAME"), std::string());
    QCOMPARE(db->log().boxes(), QStringList{});
  }

  // --- Browse mode refuses every drop-down and calendar ---

  void browseRefusesDropDownsAndCalendars_data() {
    addFormColumn();
    QTest::addColumn<QString>("control");
    // Six lookup boxes and three date boxes on four screens make 36 rows.
    for (const QString& form : kForms)
      for (const char* control : {"RegLookupBox", "DBLookupComboBox4", "DBLookupComboBox1", "DBLookupComboBox6",
                                  "DBLookupComboBox2", "DBLookupComboBox3", "DBEdit55", "DBEdit53", "DBEdit54"})
        QTest::newRow(qPrintable(form + " " + control)) << form << QString(control);
  }
  void browseRefusesDropDownsAndCalendars() {
    QFETCH(QString, form);
    QFETCH(QString, control);
    // Each list gets at least one entry, because the test chooses row 0 and an empty list would
    // offer nothing to refuse.
    db->addDogs({"Ch. Amber Lady", "Dam Of All"});
    db->append(db->data().Breed, {{{"BREED_LIST", "Beagle"}}});
    db->append(db->data().Obtained, {{{"ACQ_LIST", "Bred"}}});
    db->append(db->data().Disp, {{{"STATUS", "Active"}}});
    // The stored name differs from "Ch. Amber Lady", the dog added first, so a pick that got
    // through would change the field and be noticed.
    open(form, {{{"REG_NAME", "Dam Of All"}, {"BIRTH_DATE", "2020-03-14"}}});
    showEveryPage();
    // The binder knows which field a control edits, so one check serves all nine controls.
    const std::string before = table().text(screen->binder().binding(control)->field);
    // findChild() gives nullptr when the name belongs to another kind of widget, and that sorts
    // the date boxes from the lookup boxes.
    if (auto* date = screen->findChild<DateBox*>(control)) {
      date->pick(QDate(2021, 5, 6));
    } else {
      // "this->" is needed because the fetched column, also called control, hides the fixture's
      // method.
      auto* box = this->control<LookupBox>(control);
      box->showPopup();
      box->view()->setCurrentIndex(box->model()->index(0, 0));
      QTest::keyClick(box->view(), Qt::Key_Return);
      QCoreApplication::processEvents();
    }
    // Exactly one sound and one warning: neither opening the list nor choosing from it may add
    // another.
    QCOMPARE(db->log().events, (QStringList{"sound " + db->path("error.wav"), kModeWarning}));
    QCOMPARE(table().text(screen->binder().binding(control)->field), before);
    QCOMPARE(table().state(), Table::State::Browse);
  }

  void keyInBrowseMode_data() {
    addFormColumn();
    // Only the order differs: sire and male show the message and then sound, dam and female sound
    // first. The drop-downs and calendars sound first on all four.
    QTest::addColumn<bool>("messageFirst");
    QTest::newRow("dam") << "dam_form" << false;
    QTest::newRow("sire") << "sire_form" << true;
    QTest::newRow("female") << "female_form" << false;
    QTest::newRow("male") << "male_form" << true;
  }
  void keyInBrowseMode() {
    QFETCH(QString, form);
    QFETCH(bool, messageFirst);
    open(form, {{{"REG_NAME", "Lady"}, {"COLOR", "Red"}}});
    QTest::keyClick(control("DBEdit51"), Qt::Key_B);
    const QString sound = "sound " + db->path("error.wav");
    QCOMPARE(db->log().events, messageFirst ? (QStringList{kModeWarning, sound}) : (QStringList{sound, kModeWarning}));
    // The key is swallowed, so "Red" is not turned into something with a "b" in it.
    QCOMPARE(table().text("COLOR"), std::string("Red"));
  }

  // --- date boxes: the calendar opens on the field's day and writes only a picked day ---

  void calendarWritesOnlyAPickedDay_data() {
    addFormColumn();
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<QString>("stored");
    QTest::newRow("dam birth") << "dam_form" << "DBEdit55" << "birthcalendar" << "2019-07-04";
    QTest::newRow("dam acquired, empty") << "dam_form" << "DBEdit53" << "acquiredcalendar" << "";
    QTest::newRow("male status") << "male_form" << "DBEdit54" << "statuscalendar" << "2018-01-31";
  }
  void calendarWritesOnlyAPickedDay() {
    QFETCH(QString, form);
    QFETCH(QString, box);
    QFETCH(QString, calendar);
    QFETCH(QString, stored);
    open(form, {{{"REG_NAME", "Lady"}}});
    const std::string name = screen->binder().binding(box)->field;
    click("editbtn");
    // The date is written to the table directly, past the date box, which is possible only once
    // the record is being edited.
    QVERIFY(table().setText(name, stored.toStdString()).ok());
    // The box does not learn of a write made behind it, so the field is loaded again before the
    // calendar opens.
    QVERIFY(screen->binder().loadField(name).ok());
    auto* date = control<DateBox>(box);
    date->dropDown();
    auto* picker = control<QCalendarWidget>(calendar);
    QVERIFY(picker);
    // An empty field opens the calendar on today, and a filled one on its own day.
    QCOMPARE(picker->selectedDate(), stored.isEmpty() ? QDate::currentDate() : QDate::fromString(stored, Qt::ISODate));
    // Today is selected in the calendar for an empty field, but a selection that nobody picked
    // must not be stored.
    picker->hide();  // closed without a pick
    QCOMPARE(QString::fromStdString(table().text(name)), stored);
    date->pick(QDate(2022, 2, 22));
    // The table keeps dates as ISO 8601 text, whatever form the box displays.
    QCOMPARE(table().text(name), std::string("2022-02-22"));
    click("savebtn");
    QCOMPARE(table().text(name), std::string("2022-02-22"));
    QCOMPARE(db->log().boxes(), QStringList{});
  }

  // --- printing ---

  void printAllPrintsAPagePerRecord_data() {
    addFormColumn();
    for (const QString& form : kForms) QTest::newRow(qPrintable(form)) << form;
  }
  void printAllPrintsAPagePerRecord() {
    QFETCH(QString, form);
    const std::string red = db->writePicture("red.png", "PNG", Qt::red).toStdString();
    open(form, {{{"REG_NAME", "Alpha Dog"}, {"IMAGE_NAME", red}},
                {{"REG_NAME", "Beta Dog"}},
                {{"REG_NAME", "Gamma Dog"}, {"IMAGE_NAME", red}}});
    const QString pdf = db->path("register.pdf");
    // Printing goes to the file named by this variable, so it has to be set before the menu entry
    // is triggered.
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    menuEntry(screen->menu("printer"), "Print All Records")->trigger();
    QVERIFY(QFile::exists(pdf));
    // pdfinfo prints a line such as "Pages:           3"; the line break in the pattern keeps a
    // count like 30 from passing.
    QVERIFY(runTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+3\\n")));
    const QStringList names = {"Alpha Dog", "Beta Dog", "Gamma Dog"};
    for (int page = 1; page <= 3; ++page) {
      // The same number for -f and -l extracts a single page, and "-" sends its text to standard
      // output. Page 1 must hold the first record, and so on in file order.
      const QString text = runTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
      QVERIFY2(text.contains(names[page - 1]), qPrintable(text));
    }
    // Each page carries a picture: the record's own, or the placeholder.
    const QString images = runTool("pdfimages", {"-list", pdf});
    // pdfimages lists one image per line, beginning with page, running number and type. The
    // pattern ties the page number to the start of a line and asks for the type "image", so a mask
    // alone does not count.
    for (int page = 1; page <= 3; ++page)
      QVERIFY2(images.contains(QRegularExpression(QString("\\n\\s*%1\\s+\\d+\\s+image").arg(page))), qPrintable(images));
    // Printing walks through all the records, and the screen must be back on the one it showed
    // before.
    QCOMPARE(table().text("REG_NAME"), std::string("Alpha Dog"));
  }

  void printCurrentAfterFindPrintsTheRecordShown() {
    open("dam_form", {{{"REG_NAME", "Rex"}}, {{"REG_NAME", "Ace"}}, {{"REG_NAME", "Bella"}}});
    find("bel");
    // Bella is third in the file but second by name, the order this screen keeps after a search,
    // so printing by position in the wrong order would give another dog.
    QCOMPARE(panel(2), QString("3 of 3"));
    const QString pdf = db->path("current.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    click("printbtn");
    const QString text = runTool("pdftotext", {pdf, "-"});
    QVERIFY2(text.contains("Bella"), qPrintable(text));
    QVERIFY(!text.contains("Rex"));
    QVERIFY(!text.contains("Ace"));
    // The first file is removed so that the text read next can only come from the menu entry's own
    // print.
    QFile::remove(pdf);
    menuEntry(screen->menu("printer"), "Print Current Record")->trigger();
    QVERIFY(runTool("pdftotext", {pdf, "-"}).contains("Bella"));
    QCOMPARE(table().text("REG_NAME"), std::string("Bella"));
  }

  // --- adding, saving, deleting ---

  void addSaveAndDelete_data() {
    addFormColumn();
    for (const QString& form : kForms) QTest::newRow(qPrintable(form)) << form;
  }
  void addSaveAndDelete() {
    QFETCH(QString, form);
    db->addDogs({"Ch. New One"});
    db->append(db->data().Breed, {{{"BREED_LIST", "Beagle"}}});
    open(form, {{{"REG_NAME", "Old One"}}});
    click("addbtn");
    QCOMPARE(panel(1), QString("Add"));
    pick("RegLookupBox", "Ch. New One");
    pick("DBLookupComboBox4", "Beagle");
    // Typed key by key, so the text reaches the field through the box's own editing, as the user's
    // would.
    QTest::keyClicks(control("DBEdit51"), "Tan");
    QTest::keyClicks(control("o_nameedit"), "Pat Owner");
    click("savebtn");
    QCOMPARE(panel(1), QString("Browse"));
    QCOMPARE(table().recordCount(), int64_t(2));
    QCOMPARE(table().text("BREED"), std::string("Beagle"));
    QCOMPARE(table().text("COLOR"), std::string("Tan"));
    QCOMPARE(table().text("O_NAME"), std::string("Pat Owner"));
    // The record just saved is the current one, so it is the one deleted and "Old One" remains.
    click("deletebtn");
    QCOMPARE(table().recordCount(), int64_t(1));
    QCOMPARE(table().text("REG_NAME"), std::string("Old One"));
    // The confirmation is the only box of the whole run, which also shows that adding and saving
    // raised none.
    QCOMPARE(db->log().boxes(), QStringList{"Warning Deleted Records Cannot be Recovered. Click Yes to Continue "
                                            "Deleting Record?"});
  }

  // A date is typed in the short form, the long form or ISO 8601 (YYYY-MM-DD), in every
  // locale; a refusal, on leaving the box as at Save, names the box and shows the forms it
  // takes.
  void typedDatesInEveryLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // empty: refused
    const QString c = "C", us = "en_US", de = "de_DE";
    QTest::newRow("C, ISO") << c << "2025-12-15" << "2025-12-15";
    QTest::newRow("C, short form") << c << "15 Dec 2025" << "2025-12-15";
    QTest::newRow("C, long form") << c << "Monday, 15 December 2025" << "2025-12-15";
    // The same text is accepted under en_US. The C locale's short form is "15 Dec 2025", so here
    // it fits none of the forms.
    QTest::newRow("C, month first") << c << "12/15/2025" << "";
    QTest::newRow("en_US, short form") << us << "12/15/2025" << "2025-12-15";
    // A two-digit year has to land in this century: 25 is read as 2025, not 1925.
    QTest::newRow("en_US, two-digit year") << us << "12/15/25" << "2025-12-15";
    QTest::newRow("en_US, ISO") << us << "2025-12-15" << "2025-12-15";
    QTest::newRow("en_US, long form") << us << "Monday, December 15, 2025" << "2025-12-15";
    QTest::newRow("de_DE, short form") << de << "15.12.2025" << "2025-12-15";
    QTest::newRow("de_DE, ISO") << de << "2025-12-15" << "2025-12-15";
    // The form is right for en_US, but February has no 30th, so it must be refused and not moved
    // to a day in March.
    QTest::newRow("en_US, impossible day") << us << "2/30/2025" << "";
  }
  void typedDatesInEveryLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // put back.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    open("female_form", {{{"REG_NAME", "Lady"}}});
    click("editbtn");
    QLineEdit* born = control<DateBox>("DBEdit55")->editor();
    type(born, typed);
    leave(born);
    // Taken before Save is clicked, so the refusal on leaving the box can be told apart from the
    // one at Save.
    const QStringList told = db->log().boxes();
    click("savebtn");
    const QString savedBirth = QString::fromStdString(table().text("BIRTH_DATE"));
    const QStringList toldAtSave = db->log().boxes();
    const QString examples = DateBox::examples();
    // Put back before any comparison, because a failing QCOMPARE returns from the function and
    // would leave the following tests in the wrong locale. The examples are read above this line,
    // since they depend on the locale.
    QLocale::setDefault(before);
    if (stored.isEmpty()) {
      const QString refusal = "Error Born: '" + typed + "' is not a date; type it as " + examples;
      QCOMPARE(told, QStringList{refusal});
      // One refusal on leaving the box and the same again at Save. The screen stays in Edit mode,
      // so the typed text can still be corrected.
      QCOMPARE(toldAtSave, (QStringList{refusal, refusal}));
      QCOMPARE(screen->mode(), Mode::Edit);
    } else {
      QCOMPARE(told, QStringList{});
      QCOMPARE(savedBirth, stored);
    }
  }

  // The refusal as the breeder first met it, under the C locale, where a date is typed as
  // "15 Dec 2025".
  void aRefusedDateTellsTheFormsItTakes() {
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    open("female_form", {{{"REG_NAME", "Lady"}}});
    click("editbtn");
    QLineEdit* born = control<DateBox>("DBEdit55")->editor();
    type(born, "12/15/2025");
    leave(born);
    QLocale::setDefault(before);
    // The message is written out in full here, while typedDatesInEveryLocale() builds its
    // expectation from DateBox::examples() and would not notice wrong examples.
    QCOMPARE(db->log().boxes(),
             QStringList{"Error Born: '12/15/2025' is not a date; type it as 15 Dec 2025 or 2025-12-15"});
  }

  void memoLiesOverTheIdentityArea() {
    open("female_form", {{{"REG_NAME", "Lady"}, {"MEMO", "Shy with strangers"}}});
    // The memo's object name is particular to the screen, so this test is bound to the female
    // form.
    auto* memo = control<QPlainTextEdit>("femalememo");
    QVERIFY(!memo->isVisible());
    click("memobtn");
    QVERIFY(memo->isVisible());
    QCOMPARE(memo->toPlainText(), QString("Shy with strangers"));
  }

  void helpNotes() {
    // The notes are built straight from their definitions and need neither a screen nor a record.
    HelpNote female(help01_form());
    HelpNote male(help02_form());
    QCOMPARE(female.objectName(), QString("help01_form"));
    // Leading spaces and line breaks are part of the note's text and are compared as they stand.
    QVERIFY(female.text()->toPlainText().startsWith("   This is the Female Dog Record input screen. You need to fill \n"
                                                    "out a female record"));
    QVERIFY(female.text()->toPlainText().endsWith("\n\nTRY IT-- Click the Right Mouse Button now."));
    QVERIFY(female.text()->isReadOnly());
    QCOMPARE(menuTexts(female.popupMenu()), (QStringList{"This is a pop-up Menu", "", "Close"}));
    QVERIFY(male.text()->toPlainText().contains("of the Male Input screen.\n"));
    QVERIFY(male.text()->toPlainText().endsWith("TRY IT -\n Click the Right Mouse Button Now."));
    // Only the female note has a pop-up menu; for the male one the call gives a null pointer, so a
    // caller has to check it.
    QVERIFY(!male.popupMenu());
    // It has to be visible first, or the check after the close button would pass without the
    // button doing anything.
    male.show();
    male.findChild<QPushButton*>("closebtn")->click();
    QVERIFY(!male.isVisible());
  }

  // --- a stored value the list lacks is shown, marked ---

  void storedValueMissingFromTheListStillShows() {
    db->append(db->data().Breed, {{{"BREED_LIST", "Beagle"}}});
    // The breed list holds only "Beagle" and no dogs were added, so both the breed and the sire
    // are missing from their lists.
    open("dam_form", {{{"REG_NAME", "Lady"}, {"BREED", "Whippet"}, {"PAR_SIRE", "Gone Dog"}}});
    showEveryPage();
    auto* breed = control<LookupBox>("DBLookupComboBox4");
    QCOMPARE(breed->currentText(), QString("Whippet"));
    // Marked once the list has been read, after the screen has painted.
    QTRY_VERIFY(breed->toolTip().contains("not in the list"));
    // Checked a second time because the list has been read by now, and filling the box must not
    // clear or replace the stored text.
    QCOMPARE(breed->currentText(), QString("Whippet"));
    QCOMPARE(control<LookupBox>("DBLookupComboBox2")->currentText(), QString("Gone Dog"));
    // Editing and saving without a pick keeps the stored values.
    click("editbtn");
    // Another field is changed so that Save has something to write, and the two unlisted values go
    // through a real save.
    QTest::keyClicks(control("DBEdit51"), "Red");
    click("savebtn");
    QCOMPARE(table().text("BREED"), std::string("Whippet"));
    QCOMPARE(table().text("PAR_SIRE"), std::string("Gone Dog"));
    // A listed value shows plainly.
    click("editbtn");
    pick("DBLookupComboBox4", "Beagle");
    QCOMPARE(breed->currentText(), QString("Beagle"));
    // The mark belongs to the value shown, not to the box, so picking a listed breed has to remove
    // it.
    QVERIFY(!breed->toolTip().contains("not in the list"));
  }
};

// The class is defined in a .cpp file, so the moc output has to be included after it; without that
// include the slots' meta-object code would be missing at link time.
TOBRIN_TEST_MAIN("register_screens", RegisterScreensTest)
#include "test_register_screens.moc"

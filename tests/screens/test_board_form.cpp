// The boarding screen: the charges worked out in exact cents while a stay is edited (and
// never by moving), the four dates a new stay starts with, the position "n+1 of n+1" while
// adding, find by customer name with the button's face repeating the last search, typing
// into the check-in date, the sex list in Browse mode, its own button states, the sound
// preference and the customer list.

#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/board/board_form.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/find_dialog.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// Drives the boarding screen through its named buttons and boxes and reads the outcome back from
// the table's current record, the status-bar panels and the log of message boxes. init() builds a
// new database with four stays before every test, but leaves opening the screen to the test, so a
// changed preference, authority or emptied table has to be in place before open(). Opening clears
// the log, so boxes() holds only what the test's own gestures caused. A function ending in _data
// supplies the rows for the test of the same name.
std::map<std::string, std::string> stay(const char* name, const char* dog, const char* dateIn = "2026-07-01") {
  return {{"NAME", name}, {"DOG_NAME", dog}, {"DATE_IN", dateIn}};
}

}  // namespace

// QObject has to stay the first base, as moc requires. The fixture runs with its default options,
// so enabledButtons() looks only at the buttons of "ToolBar1".
class BoardFormTest : public QObject, public ScreenFixture<Tboard_Form> {
  Q_OBJECT

  // The buttons enabled in each state.
  static inline const QStringList kBrowse = sortedNames({"deletebtn", "firstbtn", "nextbtn", "priorbtn", "lastbtn", "findbtn", "addbtn",
                                                         "editbtn", "memobtn", "printbtn", "exitbtn"});
  static inline const QStringList kAdd = sortedNames({"abortbtn", "memobtn", "savebtn"});
  // Edit has erasebtn where Add has abortbtn. The lists are sorted because enabledButtons()
  // returns sorted names and QCOMPARE also compares the order.
  static inline const QStringList kEdit = sortedNames({"erasebtn", "memobtn", "savebtn"});

  Table& pens() const { return db->data().pens; }

 private slots:
  // The expected amounts are written like "$100.00" and stored numbers are formatted with the
  // default QLocale, so the machine's own locale must not decide the outcome.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void init() {
    start();
    // The order matters: tests reach Smith as record 1, Jones as 2, smithers as 3 and Brown as 4.
    // Brown's stored charges deliberately disagree with his rate and stay (20 × 3 is 60, not 1),
    // so any recalculation shows.
    db->append(pens(), {stay("Smith", "Rex"), stay("Jones", "Bella"), stay("smithers", "Ace"),
                        {{"NAME", "Brown"}, {"RATE", "20"}, {"STAY", "3"}, {"COST", "1"}, {"BAL_DUE", "2"},
                         {"TOTAL", "3"}, {"DEPOSIT", "10"}}});
  }
  // QtTest calls this after a failed test too, so the print variable set by the customer list test
  // does not reach the next one.
  void cleanup() { stop(); }

  // --- charges ---

  void typedChargesAreWorkedOut_data() {
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("stay");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QStringList>("shown");  // cost, balance due, total
    // Cost 25 × 4 = 100; the deposit of 30 leaves 70 due; deposit and payment, 30 + 70, make the
    // total of 100.
    QTest::newRow("rate 25, 4 days") << "25" << "4" << "30" << "70" << QStringList{"$100.00", "$70.00", "$100.00"};
    // A part of a day counts: 20 × 2.5 = 50. Empty deposit and payment boxes count as zero, so all
    // 50 is due and the total is 0.
    QTest::newRow("2.5 days at 20") << "20" << "2.5" << "" << "" << QStringList{"$50.00", "$50.00", "$0.00"};
  }
  void typedChargesAreWorkedOut() {
    QFETCH(QString, rate);
    QFETCH(QString, stay);
    QFETCH(QString, deposit);
    QFETCH(QString, paid);
    QFETCH(QStringList, shown);
    open();
    QVERIFY(click("addbtn"));
    typeAndLeave("DBEdit10", rate);
    typeAndLeave("DBEdit11", stay);
    typeAndLeave("DBEdit17", deposit);
    typeAndLeave("DBEdit14", paid);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{control<QLineEdit>("DBEdit16")->text(), control<QLineEdit>("DBEdit18")->text(),
                          control<QLineEdit>("DBEdit19")->text()}),
             shown);
    QVERIFY(click("savebtn"));
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    // Reads the added stay back from the end of the table, so the stored charges are checked as
    // well as the displayed ones.
    pens().last();
    QCOMPARE(QLocale().toCurrencyString(number("COST")), shown[0]);
    QCOMPARE(QLocale().toCurrencyString(number("BAL_DUE")), shown[1]);
    QCOMPARE(QLocale().toCurrencyString(number("TOTAL")), shown[2]);
  }

  void aBalancePaidChangesTheTotalNotTheBalanceDue() {
    open();
    QVERIFY(click("lastbtn"));  // Brown: 20 a day for 3 days, deposit 10
    QVERIFY(click("editbtn"));
    // Leaving this one box works out all three charges: total 10 + 25 = 35, balance due 60 - 10 =
    // 50, and cost 60 in place of the stored 1.
    typeAndLeave("DBEdit14", "25");
    QCOMPARE(number("TOTAL"), 35.0);
    QCOMPARE(number("BAL_DUE"), 50.0);
    QCOMPARE(number("COST"), 60.0);
  }

  void movingInBrowseModeChangesNoCharge() {
    open();
    // Visits records 4, 1, 4, 3 and 4, so Brown is entered from both directions and left twice
    // before his charges are read.
    for (const char* button : {"lastbtn", "firstbtn", "lastbtn", "priorbtn", "nextbtn"}) QVERIFY(click(button));
    QCOMPARE(text("NAME"), QString("Brown"));
    QCOMPARE(number("COST"), 1.0);  // as stored, though 20 × 3 would be 60
    QCOMPARE(number("BAL_DUE"), 2.0);
    QCOMPARE(number("TOTAL"), 3.0);
  }

  void aBadAmountIsRefusedNamingTheBox() {
    open();
    QVERIFY(click("editbtn"));
    // The second character is the letter O, not a zero.
    typeAndLeave("DBEdit10", "2O");
    QCOMPARE(boxes().size(), 1);
    QVERIFY2(boxes().first().startsWith("Error daily Rate: '2O' is not an amount of money"), qPrintable(boxes().first()));
    // Smith starts without a rate, so an empty field shows that the refused text was not stored.
    QVERIFY(pens().isEmpty("RATE"));
  }

  // --- adding ---

  void addingCountsTheNewRecordAndStartsToday() {
    open();
    QCOMPARE(panel(2), QString("Record 1 of 4"));
    QVERIFY(click("addbtn"));
    QCOMPARE((QStringList{panel(0), panel(1), panel(2)}), (QStringList{"File :Boarding", "Mode : Add", "Record 5 of 5"}));
    QCOMPARE(enabledButtons(), kAdd);
    typeAndLeave("DBEdit1", "Green");
    QVERIFY(click("savebtn"));
    pens().last();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (const char* field : {"DATE_IN", "DATE_OUT", "DEP_DATE", "BAL_DATE"}) QCOMPARE(text(field), today);
    QCOMPARE(panel(1), QString("Mode : Browse"));
    QCOMPARE(enabledButtons(), kBrowse);
  }

  // Typing the check-in date works in Add and Edit mode like any date box; in Browse mode
  // a key draws the mode warning.
  void theCheckInDateCanBeTyped() {
    open();
    auto* checkIn = control<DateBox>("DatePicker3");
    QTest::keyClick(checkIn->editor(), Qt::Key_1);
    QCOMPARE(boxes(), QStringList{kModeWarning});
    // Drops the expected warning, so the later check for no boxes covers Edit mode alone.
    db->log().events.clear();

    QVERIFY(click("editbtn"));
    type(checkIn->editor(), DateBox::shortForm(QDate(2026, 8, 3)));
    leave(checkIn->editor());
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    QVERIFY(click("savebtn"));
    QCOMPARE(text("DATE_IN"), QString("2026-08-03"));
  }

  void theSexListRefusesToDropDownInBrowseMode() {
    open();
    auto* sex = control<QComboBox>("DBComboBox1");
    sex->showPopup();
    QCOMPARE(boxes(), QStringList{kModeWarning});
    QVERIFY(text("SEX").isEmpty());
    db->log().events.clear();
    QVERIFY(click("editbtn"));
    sex->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the test
    // emits it itself.
    emit sex->activated(1);
    QVERIFY(click("savebtn"));
    QCOMPARE(text("SEX"), QString("Female"));
  }

  // --- find ---

  void findByCustomerName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QStringList>("messages");
    // The search starts from Jones, record 2, yet must find Smith before it and not smithers after
    // it: it runs from the first record, not from the current one.
    QTest::newRow("lower case finds the first Smith") << "smi" << "Smith" << QStringList{};
    QTest::newRow("upper case") << "SMITHE" << "smithers" << QStringList{};
    QTest::newRow("no match stays put") << "zz" << "Jones" << QStringList{"Information No Match Found."};
  }
  void findByCustomerName() {
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QFETCH(QStringList, messages);
    open();
    QVERIFY(click("nextbtn"));  // Jones
    screen->menu("findmenu")->actions().first()->trigger();
    // The dialog must not block: trigger() has to return with it still open for the following
    // lines to fill it in.
    QVERIFY(screen->findDialog()->isVisible());
    screen->findDialog()->setText(typed);
    screen->findDialog()->findButton()->click();
    QCOMPARE(text("NAME"), found);
    QCOMPARE(boxes(), messages);
  }

  void theFindButtonRepeatsTheLastSearch() {
    open();
    QVERIFY(click("findbtn"));  // nothing entered yet: the empty text matches the first stay
    QVERIFY(!screen->findDialog()->isVisible());
    QCOMPARE(text("NAME"), QString("Smith"));
    screen->menu("findmenu")->actions().first()->trigger();
    screen->findDialog()->setText("jo");
    screen->findDialog()->findButton()->click();
    // Moves off Jones, so that ending there again proves the button repeated the search.
    QVERIFY(click("firstbtn"));
    QVERIFY(click("findbtn"));
    QCOMPARE(text("NAME"), QString("Jones"));
    QVERIFY(boxes().isEmpty());
  }

  // --- tool bar, deleting, preferences ---

  void buttonStates_data() {
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("stays") << false << "a" << kBrowse;
    QTest::newRow("no stays: nothing to delete") << true << "a" << sortedNames([] {
      QStringList b = kBrowse;
      b.removeAll("deletebtn");
      return b;
    }());
    // With AUTH "b" the add, edit and delete buttons stay disabled.
    QTest::newRow("browse-only run") << false << "b" << sortedNames({"firstbtn", "nextbtn", "priorbtn", "lastbtn",
                                                                     "findbtn", "memobtn", "printbtn", "exitbtn"});
  }
  void buttonStates() {
    QFETCH(bool, empty);
    QFETCH(QString, auth);
    QFETCH(QStringList, enabled);
    if (empty) {
      // The table is emptied and closed again before the screen is built over it.
      QVERIFY(pens().open().ok());
      QVERIFY(pens().empty().ok());
      pens().close();
    }
    db->setFields(db->data().Dogsec, {{"SEC", "y"}, {"AUTH", auth.toStdString()}});
    open();
    QCOMPARE(enabledButtons(), enabled);
    QCOMPARE(panel(2), QString(empty ? "Record 0 of 0" : "Record 1 of 4"));
    // Only these rows have an enabled edit button. Erasing must bring back the same buttons as
    // before, so without stays deletebtn stays disabled.
    if (auth == "a") {
      QVERIFY(click("editbtn"));
      QCOMPARE(enabledButtons(), kEdit);
      QVERIFY(click("erasebtn"));
      QCOMPARE(enabledButtons(), enabled);
    }
  }

  void deletingAsksNothingAndGoesToTheFirstStay() {
    open();
    // Deletes smithers, record 3, so that landing on Smith cannot be confused with moving to a
    // neighbour of the deleted stay.
    QVERIFY(click("lastbtn"));
    QVERIFY(click("priorbtn"));
    QVERIFY(click("deletebtn"));
    QVERIFY(boxes().isEmpty());
    QCOMPARE(pens().recordCount(), 3);
    QCOMPARE(panel(2), QString("Record 1 of 3"));
    QCOMPARE(text("NAME"), QString("Smith"));
  }

  void theSoundFollowsThePreference_data() {
    QTest::addColumn<QString>("sound");
    QTest::addColumn<int>("sounds");
    QTest::newRow("y") << "y" << 1;
    QTest::newRow("n") << "n" << 0;
  }
  void theSoundFollowsThePreference() {
    QFETCH(QString, sound);
    QFETCH(int, sounds);
    preferences({{"SOUND", sound.toStdString()}});
    open();
    QTest::keyClick(control<QLineEdit>("DBEdit1"), Qt::Key_A);
    QCOMPARE(boxes(), QStringList{kModeWarning});
    // The local variable hides the fixture's method of the same name, hence this->. The warning
    // box appears either way; only the sound depends on the preference.
    QCOMPARE(int(this->sounds().size()), sounds);
  }

  void theStatusBarPreferenceSetsTheHeight_data() {
    QTest::addColumn<QString>("statusbar");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("shown");
    // Without the status bar the window is 20 pixels lower: 545 against 525.
    QTest::newRow("y") << "y" << 545 << true;
    QTest::newRow("n") << "n" << 525 << false;
  }
  void theStatusBarPreferenceSetsTheHeight() {
    QFETCH(QString, statusbar);
    QFETCH(int, height);
    QFETCH(bool, shown);
    // This call writes the preference and opens the screen itself, so no open() comes before it.
    QCOMPARE(heightWithStatusBar(statusbar), height);
    QCOMPARE(screen->statusbar()->isVisible(), shown);
  }

  void theCustomerListPrintsEveryStay() {
    const QString pdf = db->path("customers.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    open();
    // Leaves the first record, so the last check can tell whether printing moved the screen.
    QVERIFY(click("lastbtn"));
    screen->menu("printmenu")->actions().first()->trigger();
    const QString printed = test::pdfPageText(pdf, 1);
    QVERIFY(printed.contains("Customer Report"));
    // The gaps between columns may be of any width. Brown is looked for by name alone, as his row
    // has no check-in date or dog.
    for (const char* line : {"7/1/26\\s+Smith\\s+Rex", "7/1/26\\s+Jones\\s+Bella", "7/1/26\\s+smithers\\s+Ace", "Brown"})
      QVERIFY2(printed.contains(QRegularExpression(line)), line);
    QCOMPARE(text("NAME"), QString("Brown"));  // the screen stays on its record
  }
};

TOBRIN_TEST_MAIN("board_form", BoardFormTest)
#include "test_board_form.moc"

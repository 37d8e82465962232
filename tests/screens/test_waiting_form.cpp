// The waiting-list screen: its texts and tool bar, a request added from empty boxes, the
// refusals in Browse mode, the ends of the table, and the printed list in request-date
// order.

#include <QLineEdit>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/waiting/waiting_form.h"

using namespace tobrin;
using namespace tobrin::testing;

// Drives the waiting-list screen as a user would, through its buttons, boxes and menus, and reads
// the outcome back from the status panels, the record's fields, the logged message boxes, the
// recorded shell calls and the text of a PDF. Qt runs init() before and cleanup() after each test
// function and each data row, so no test leans on another's records. Within a test the order
// matters: start() makes db usable, open(rows) stores the records and then shows the screen, and
// only then can controls be reached.
class WaitingFormTest : public QObject, ScreenFixture<Twaiting_form> {
  Q_OBJECT

 public:
  WaitingFormTest()
      : ScreenFixture({.toolButtons = FixtureOptions::ToolButtons::NamedBtnOutsideBody,
                       .soundInDatabaseFolder = true,
                       .letEventsRun = true}) {}

 private:
  // Hides the fixture's open(), so the call below must be qualified, or this method would call
  // itself without end. The rows go in first so that the screen finds them when it opens.
  void open(const Rows& rows = {}) {
    if (!rows.empty()) db->append(db->data().Wlists, rows);
    ScreenFixture::open();
  }

 private slots:
  void init() {
    start();
    // These dogs and breeds are the entries that the lookup boxes must offer when a test picks a
    // sire, a dam or a breed.
    db->addDogs({"Ch. Ashby Blue Moon", "Fenwick Lady Grey"});
    db->append(db->data().Breed, {{{"BREED_LIST", "Collie"}}, {{"BREED_LIST", "Beagle"}}});
  }
  void cleanup() { stop(); }

  void anEmptyListLeavesOnlyAddHelpEmailAndExit() {
    open();
    QCOMPARE(panel(0), QString("Waiting"));
    QCOMPARE(panel(2), QString("Record 0 of 0"));
    // The expected names stand in alphabetical order, not in tool bar order.
    QCOMPARE(enabledButtons(), (QStringList{"addbtn", "emailbtn", "exitbtn", "helpbtn"}));
    QCOMPARE(screen->height(), 414);
  }

  // Each button carries the hint of its own action (memo and print no longer carry the
  // hints of save and exit).
  void hints_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hint");
    QTest::newRow("memo") << "memobtn" << "Toggle Memo on and off.";
    QTest::newRow("save") << "savebtn" << "Save Current Record.";
    QTest::newRow("print") << "printbtn" << "Print the Waiting List.";
    QTest::newRow("exit") << "exitbtn" << "Exit to Main Menu.";
    QTest::newRow("previous") << "previousbtn" << "Goto Previous Record";
    QTest::newRow("help") << "helpbtn" << "Help.";
  }
  void hints() {
    QFETCH(QString, button);
    QFETCH(QString, hint);
    open();
    QCOMPARE(screen->button(button)->toolTip(), hint);
  }

  void aNewRequestStartsEmptyAndIsSaved() {
    open({{{"NAME", "First Buyer"}, {"DATE", "2025-01-05"}}});
    QVERIFY(click("addbtn"));
    // One record already exists here, so empty boxes also show that adding doesn't carry over
    // values from the record on screen.
    for (const char* f : {"DATE", "NAME", "PHONE", "BREED", "SEX", "REG", "SIRE", "DAM", "MEMO"})
      QVERIFY2(text(f).isEmpty(), f);
    pickDate("DBEdit1", QDate(2025, 2, 1));
    QTest::keyClicks(control<QLineEdit>("DBEdit2"), "Pat Buyer");
    pick("DBLookupComboBox1", "Collie");
    // The box numbers don't follow the fields: number 3 fills SIRE and number 2 fills DAM, as the
    // checks after saving confirm.
    pick("DBLookupComboBox3", "Ch. Ashby Blue Moon");
    pick("DBLookupComboBox2", "Fenwick Lady Grey");
    auto* sex = control<QComboBox>("DBComboBox1");
    sex->setCurrentIndex(sex->findText("Either One"));
    // Setting the index from code doesn't make QComboBox emit activated(), which it keeps for a
    // user's choice, so the test emits it to stand for the pick.
    emit sex->activated(sex->currentIndex());
    QVERIFY(click("savebtn"));
    QCOMPARE(panel(2), QString("Record 2 of 2"));
    QCOMPARE(text("NAME"), QString("Pat Buyer"));
    QCOMPARE(text("DATE"), QString("2025-02-01"));
    QCOMPARE(text("BREED"), QString("Collie"));
    QCOMPARE(text("SEX"), QString("Either One"));
    QCOMPARE(text("SIRE"), QString("Ch. Ashby Blue Moon"));
    QCOMPARE(text("DAM"), QString("Fenwick Lady Grey"));
    QCOMPARE(db->log().boxes(), QStringList());
  }

  // The two groups reach down to the status bar, leaving no empty band under them, and
  // the memo, shown, fills the pup group down to its bottom.
  void theGroupsFillTheScreen() {
    open({{{"NAME", "Ruth Pell"}, {"MEMO", "Wants a bitch for showing"}}});
    QWidget* body = screen->body();
    for (const char* name : {"customer", "puprequirements"}) {
      const QRect group = control(name)->geometry();
      // QRect::bottom() is y + height - 1, so a group that ends flush with a body 400 high has
      // bottom 399 and gives 1 here, not 0. Up to 10 is accepted as a margin.
      QVERIFY2(body->height() - group.bottom() <= 10, qPrintable(QString("%1 ends %2 px above the status bar")
                                                                      .arg(name).arg(body->height() - group.bottom())));
    }
    QVERIFY(click("memobtn"));
    QWidget* memo = control("memo");
    QVERIFY(memo->isVisible());
    // A widget's geometry is relative to its parent, so this measure needs the memo to lie
    // directly in the pup group.
    QVERIFY(control("puprequirements")->height() - memo->geometry().bottom() <= 10);
  }

  void typingInBrowseModeIsRefused() {
    open({{{"NAME", "First Buyer"}}});
    QTest::keyClicks(control<QLineEdit>("DBEdit2"), "x");
    QCOMPARE(db->log().boxes(), QStringList{"Message You Must be in add or edit mode to enter data."});
    QCOMPARE(text("NAME"), QString("First Buyer"));
  }

  void nextReachesTheLastThenSaysSo() {
    open({{{"NAME", "A"}}, {{"NAME", "B"}}, {{"NAME", "C"}}});
    // The screen opens on the first of three records, so two clicks reach the last one silently;
    // only the third click has nowhere to go and brings the message.
    QVERIFY(click("nextbtn"));
    QVERIFY(click("nextbtn"));
    QCOMPARE(panel(2), QString("Record 3 of 3"));
    QCOMPARE(db->log().boxes(), QStringList());
    QVERIFY(click("nextbtn"));
    QCOMPARE(db->log().boxes(), QStringList{"Message This is the Last Record"});
    QCOMPARE(panel(2), QString("Record 3 of 3"));
  }

  void helpOpensTheWaitingHelp() {
    open();
    QVERIFY(click("helpbtn"));
    QCOMPARE(shell->calls, QStringList{"help helpwaiting_form"});
    trigger("helpmenu", "Tobrin Help Menu");
    // The earlier help call is still in the list, hence last() and not a comparison of the whole
    // list.
    QCOMPARE(shell->calls.last(), QString("help tobrinhelpmenu_form"));
  }

  void thePrintedListIsInRequestDateOrder() {
    // Stored in an order that is neither by date nor by name, so a list printed in table order
    // would fail.
    open({{{"NAME", "Third Buyer"}, {"DATE", "2025-03-10"}, {"SIRE", "Ch. Ashby Blue Moon"}},
          {{"NAME", "First Buyer"}, {"DATE", "2024-11-02"}},
          {{"NAME", "Undated Buyer"}},
          {{"NAME", "Second Buyer"}, {"DATE", "2025-01-15"}, {"DAM", "Fenwick Lady Grey"}}});
    QVERIFY(click("lastbtn"));
    const QString pdf = db->path("waiting.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    trigger("printermenu", "Current Page");
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QString text = test::pdfPageText(pdf, 1);
    // indexOf() gives -1 for a missing name. Testing only undated against 0 is enough, because the
    // rising chain then forces the other three above 0 too.
    const qsizetype first = text.indexOf("First Buyer"), second = text.indexOf("Second Buyer"),
                    third = text.indexOf("Third Buyer"), undated = text.indexOf("Undated Buyer");
    // A request without a date sorts before the dated ones.
    QVERIFY2(undated >= 0 && undated < first && first < second && second < third, qPrintable(text));
    QVERIFY(text.contains("02 Nov 2024"));
    QVERIFY(text.contains("Ch. Ashby Blue Moon"));
    // Printing in date order must not move the screen: it still stands on the fourth stored
    // record, Second Buyer, where lastbtn left it.
    QCOMPARE(panel(2), QString("Record 4 of 4"));
    // The local variable text hides the fixture's method of that name, so this-> is needed.
    QCOMPARE(this->text("NAME"), QString("Second Buyer"));
  }
};

TOBRIN_TEST_MAIN("waiting_form", WaitingFormTest)
#include "test_waiting_form.moc"

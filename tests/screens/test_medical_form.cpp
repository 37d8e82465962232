// The medical records screen: the medicine total and the balance in exact cents as amounts
// are typed (never by moving), no insurance on a new visit, the dog picked with its picture,
// pick and date refusals in Browse mode, its button states, the navigation texts, the memo
// that stays shown, the heights, and the report's page of the visit shown.

#include <QAbstractItemView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/find_dialog.h"
#include "screens/machine/lookup_list.h"
#include "screens/medical/medical_form.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// Drives the medical records screen through its buttons and boxes, with five visits behind it
// whose stored balances all disagree with their amounts, so a total recalculated at the wrong
// moment shows. init fills the dog, vet and visit tables; each test then opens the screen itself,
// after setting any preference it depends on, and cleanup stops the fixture. Results are read back
// from the stored fields, from the text the controls show and from the logged message boxes.
std::map<std::string, std::string> visit(const char* dog, const char* date, const char* fee, const char* balance) {
  return {{"NAME", dog}, {"DATE", date}, {"FEE", fee}, {"RX1_P", "2"}, {"RX_TOT", "2"}, {"BAL", balance}};
}

// Makes the choice by pressing Return in the open list, so it takes the same path as a user's pick
// and not a direct setter. The row counts from 0 in the list's model. Pending events are run
// before returning, so callers can check the fields at once.
void pickWithKeyboard(LookupBox* box, int row) {
  box->showPopup();
  box->view()->setCurrentIndex(box->model()->index(row, 0));
  QTest::keyClick(box->view(), Qt::Key_Return);
  QCoreApplication::processEvents();
}

}  // namespace

// QObject has to stay the first base class: moc requires it under multiple inheritance.
class MedicalFormTest : public QObject, public ScreenFixture<Tmedical_form> {
  Q_OBJECT

  // The buttons enabled in each state.
  static inline const QStringList kBrowse = sortedNames({"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn",
                                                         "addbtn", "editbtn", "memobtn", "mailbtn", "printbtn", "exitbtn"});

  // A reference to the data module's own table, not a copy, so rows appended through it and checks
  // made on it concern the same table.
  Table& meds() const { return db->data().Meds; }
  QString rexPicture;

 private slots:
  // Expected texts such as "$15.00" and "Tuesday, January 06, 2026" depend on the locale, so it is
  // fixed once, before any test data or screen is made.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  // Runs before each test and each data row. start() comes first because the lines after it
  // already use db.
  void init() {
    start();
    rexPicture = db->writePicture("rex.png", "PNG", Qt::darkGreen);
    // Ace has no picture and Rex has one, so picking Rex on a visit of Ace must visibly change the
    // picture field.
    db->append(db->data().Dogs, {{{"NAME", "Ace of Tobrin"}, {"IMAGE", ""}}, {{"NAME", "Rex Royal"}, {"IMAGE", rexPicture.toStdString()}}});
    // Not in alphabetical order: row 1 is expected to be Dr. Moss, where a sorted list would have
    // Hillside Clinic.
    db->append(db->data().Vets, {{{"NAME", "Hillside Clinic"}}, {{"NAME", "Dr. Moss"}}});
    // Tests rely on this order: the screen opens on record 1, and Rex Royal is in records 2 and 5.
    // Bella has a visit but no entry among the dogs.
    db->append(meds(), {visit("Ace of Tobrin", "2026-01-05", "40", "99"), visit("Rex Royal", "2026-02-06", "35", "98"),
                        visit("Ace of Tobrin", "2026-03-07", "20", "97"), visit("Bella", "2026-04-08", "25", "96"),
                        visit("Rex Royal", "2026-05-09", "30", "95")});
  }
  void cleanup() { stop(); }

  // --- totals ---

  void totalsFollowTheAmounts_data() {
    QTest::addColumn<QStringList>("typed");  // box=amount
    QTest::addColumn<double>("medicine");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QStringList>("shown");
    // The medicine total is 10 + 5 = 15, and the balance 15 + 40 + 100 - 30 = 125. The medicine
    // total is expected in two boxes, DBEdit17 and DBEdit19, and the balance in DBEdit21.
    QTest::newRow("prices 10 and 5, call 40, X-ray 100, insurance 30")
        << QStringList{"DBEdit4=10", "DBEdit10=5", "DBEdit18=40", "DBEdit22=100", "DBEdit20=30"} << 15.0 << 125.0
        << QStringList{"$15.00", "$15.00", "$125.00"};
    // 0.10 + 0.20 is not exactly 0.30 in binary floating point, so sums kept in doubles could
    // drift here. The balance adds the call: 0.30 + 0.30 = 0.60.
    QTest::newRow("cents add up exactly") << QStringList{"DBEdit4=0.10", "DBEdit7=0.20", "DBEdit18=0.30"} << 0.3 << 0.6
                                          << QStringList{"$0.30", "$0.30", "$0.60"};
    // 40 - 55.50 = -15.50: the balance may go below zero and is not held at 0. The locale supplies
    // the expected text, so the style of a negative amount is not fixed here.
    QTest::newRow("insurance paying more than the visit")
        << QStringList{"DBEdit18=40", "DBEdit20=55.50"} << 0.0 << -15.5
        << QStringList{"$0.00", "$0.00", QLocale().toCurrencyString(-15.5)};
  }
  void totalsFollowTheAmounts() {
    QFETCH(QStringList, typed);
    QFETCH(double, medicine);
    QFETCH(double, balance);
    QFETCH(QStringList, shown);
    open();
    QVERIFY(click("addbtn"));
    // Each entry splits at '=' into box name and amount. The temporary byte array lives until the
    // end of the full expression, so its pointer stays valid during the call.
    for (const QString& entry : typed) typeAndLeave(entry.section('=', 0, 0).toLatin1().constData(), entry.section('=', 1));
    // Checked before Save: the totals must already be right once the boxes have been left.
    QCOMPARE(number("RX_TOT"), medicine);
    QCOMPARE(number("BAL"), balance);
    QCOMPARE((QStringList{control<QLineEdit>("DBEdit17")->text(), control<QLineEdit>("DBEdit19")->text(),
                          control<QLineEdit>("DBEdit21")->text()}),
             shown);
    QVERIFY(click("savebtn"));
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    // QCOMPARE allows doubles a small tolerance, so exactness is proved here on whole cents.
    // llround rounds the expected value where a plain cast would cut it off; -15.5 becomes -1550.
    QCOMPARE(meds().cents("RX_TOT"), std::optional<int64_t>(std::llround(medicine * 100)));
    QCOMPARE(meds().cents("BAL"), std::optional<int64_t>(std::llround(balance * 100)));
  }

  // The totals the screen keeps stand out in red on the window's colour, as the ledger's
  // Total does; the amounts typed are black on white boxes.
  void theTotalsAreRedOnTheWindowColour() {
    open();
    for (const char* name : {"DBEdit17", "DBEdit19", "DBEdit21"}) {
      const QPalette colours = control<QLineEdit>(name)->palette();
      QVERIFY2(colours.color(QPalette::Text) == Qt::red, name);
      QVERIFY2(colours.color(QPalette::Base) == colours.color(QPalette::Window), name);
    }
    // The counter-check: without it, a screen that painted every box like a total would pass.
    const QPalette typed = control<QLineEdit>("DBEdit18")->palette();
    QVERIFY(typed.color(QPalette::Text) != Qt::red);
    QVERIFY(typed.color(QPalette::Base) != typed.color(QPalette::Window));
  }

  void aNewVisitCountsNoInsurance() {
    open();
    QVERIFY(click("addbtn"));
    // Insurance holds a written zero as soon as the visit is added, before anything is typed.
    QCOMPARE(text("INS"), QString("0.00"));
    typeAndLeave("DBEdit18", "40");
    QCOMPARE(number("BAL"), 40.0);
  }

  void movingInBrowseModeChangesNoTotal() {
    open();
    // Visits records 2, 3, 5, 4 and 1, so each kind of move is made before the totals are checked.
    for (const char* button : {"nextbtn", "nextbtn", "lastbtn", "previousbtn", "firstbtn"}) QVERIFY(click(button));
    // Ends on record 2, whose fee is 35 and whose stored balance is 98.
    QVERIFY(click("nextbtn"));
    QCOMPARE(number("RX_TOT"), 2.0);
    QCOMPARE(number("BAL"), 98.0);  // as stored, though 35 + 2 would be 37
    QCOMPARE(control<QLineEdit>("DBEdit21")->text(), QString("$98.00"));
  }

  void aBadAmountIsRefusedNamingTheBox() {
    open();
    QVERIFY(click("editbtn"));
    // The refusal comes on leaving the box, without Save, and the field keeps its stored 2.
    typeAndLeave("DBEdit4", "ten");
    QCOMPARE(boxes().size(), 1);
    QVERIFY2(boxes().first().startsWith("Error Medicine 1 Price: 'ten' is not an amount of money"),
             qPrintable(boxes().first()));
    QCOMPARE(number("RX1_P"), 2.0);
  }

  // --- the dog, the vet and the dates ---

  void pickingTheDogBringsItsPicture() {
    open();
    QVERIFY(click("editbtn"));
    pickWithKeyboard(control<LookupBox>("DBLookupComboBox1"), 1);
    QCOMPARE(text("NAME"), QString("Rex Royal"));
    // The visit's own field receives the path stored with the dog; it was empty before the pick.
    QCOMPARE(text("IMAGE_NAME"), rexPicture);
    pickWithKeyboard(control<LookupBox>("ComboBox1"), 1);
    QCOMPARE(text("VET"), QString("Dr. Moss"));
    QVERIFY(click("savebtn"));
    QCOMPARE(control<PictureBox>("image")->file(), rexPicture);
  }

  void picksAndDatesAreRefusedInBrowseMode_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("dog") << "DBLookupComboBox1";
    QTest::newRow("vet") << "ComboBox1";
    QTest::newRow("visit date") << "DBEdit1";
    QTest::newRow("X-ray date") << "DBEdit24";
  }
  void picksAndDatesAreRefusedInBrowseMode() {
    QFETCH(QString, control);
    open();
    // The row's name belongs to either a lookup box or a date box. findChild also matches the
    // type, so it returns null for a date box and the other branch runs. The local variable hides
    // the fixture's method, hence this->control.
    if (auto* list = screen->findChild<LookupBox*>(control))
      pickWithKeyboard(list, 1);
    else
      this->control<DateBox>(control.toLatin1().constData())->pick(QDate(2026, 9, 9));
    QCOMPARE(boxes(), QStringList{kModeWarning});
    // All the fields are checked for each row, so a refused change that landed in another field
    // would show too.
    QCOMPARE(text("NAME"), QString("Ace of Tobrin"));
    QVERIFY(text("IMAGE_NAME").isEmpty());
    QVERIFY(text("VET").isEmpty());
    QCOMPARE(text("DATE"), QString("2026-01-05"));
    QVERIFY(text("XRAY_DATE").isEmpty());
  }

  void datesArePickedOrTyped() {
    open();
    QVERIFY(click("editbtn"));
    control<DateBox>("DBEdit24")->pick(QDate(2026, 9, 9));
    auto* date = control<DateBox>("DBEdit1");
    // The typed date goes in the short form and is taken when the box is left; after Save the same
    // box shows the long form.
    type(date->editor(), DateBox::shortForm(QDate(2026, 1, 6)));
    leave(date->editor());
    QVERIFY(click("savebtn"));
    QCOMPARE(text("XRAY_DATE"), QString("2026-09-09"));
    QCOMPARE(text("DATE"), QString("2026-01-06"));
    QCOMPARE(date->editor()->text(), QString("Tuesday, January 06, 2026"));
  }

  // --- tool bar ---

  void helpOnlyWhileEditingAndMailByThePhotoPreference_data() {
    QTest::addColumn<QString>("photo");
    QTest::addColumn<bool>("mailInEdit");
    QTest::newRow("photos") << "y" << true;
    QTest::newRow("no photos") << "n" << false;
  }
  void helpOnlyWhileEditingAndMailByThePhotoPreference() {
    QFETCH(QString, photo);
    QFETCH(bool, mailInEdit);
    // Set before open(), so the screen comes up with the preference in force.
    preferences({{"PHOTO", photo.toStdString()}});
    open();
    QCOMPARE(enabledButtons(), kBrowse);
    QCOMPARE(control<QWidget>("imagepanel")->isHidden(), photo == "n");
    QVERIFY(click("addbtn"));
    // Mail is expected in the Add state whatever the preference; only the Edit state below
    // differs.
    QCOMPARE(enabledButtons(), sortedNames({"abortbtn", "helpbtn", "mailbtn", "memobtn", "savebtn"}));
    // The edit button is not enabled while adding, so the new visit has to be given up first.
    QVERIFY(click("abortbtn"));
    QVERIFY(click("editbtn"));
    QStringList edit = {"erasebtn", "helpbtn", "memobtn", "savebtn"};
    if (mailInEdit) edit << "mailbtn";
    QCOMPARE(enabledButtons(), sortedNames(edit));
  }

  void navigationTexts_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("previous at the beginning") << QStringList{"previousbtn"}
                                               << QStringList{"Message This is the First Record."};
    QTest::newRow("first at the beginning") << QStringList{"firstbtn"} << QStringList{"Message This is the first Record."};
    // Going to the last record must itself be silent, since exactly one message is expected after
    // both presses.
    QTest::newRow("next at the end") << QStringList{"lastbtn", "nextbtn"}
                                     << QStringList{"Message This is the last Record."};
  }
  void navigationTexts() {
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, messages);
    open();
    for (const QString& name : buttons) QVERIFY(click(name.toLatin1().constData()));
    QCOMPARE(boxes(), messages);
  }

  void deletingAsksNothing() {
    open();
    QVERIFY(click("nextbtn"));
    QVERIFY(click("deletebtn"));
    QVERIFY(boxes().isEmpty());
    // Record 2 of 5 goes, and the visit of 2026-03-07, third until now, takes its place as record
    // 2 of 4.
    QCOMPARE(meds().recordCount(), 4);
    QCOMPARE(panel(2), QString("Record 2 of 4"));
    QCOMPARE(text("DATE"), QString("2026-03-07"));
  }

  void findSearchesTheDogsNames() {
    open();
    QVERIFY(click("findbtn"));
    // Lower case finds "Rex Royal", and of its two visits the search stops at record 2, not 5.
    screen->findDialog()->setText("rex");
    screen->findDialog()->findButton()->click();
    QCOMPARE(panel(2), QString("Record 2 of 5"));
  }

  void theMemoStaysShown() {
    open();
    QVERIFY(memoStaysShownByTwoPresses("Memo"));
  }

  void theStatusBarPreferenceSetsTheHeight_data() {
    QTest::addColumn<QString>("statusbar");
    QTest::addColumn<int>("height");
    QTest::newRow("y") << "y" << 450;
    QTest::newRow("n") << "n" << 431;
    // An unknown value counts as "y"; only the "n" row loses the 19 units of height.
    QTest::newRow("anything else") << "?" << 450;
  }
  void theStatusBarPreferenceSetsTheHeight() {
    QFETCH(QString, statusbar);
    QFETCH(int, height);
    QCOMPARE(heightWithStatusBar(statusbar), height);
  }

  void currentRecordPrintsItsPage() {
    const QString pdf = db->path("medical.pdf");
    // Sends the printed pages to a file the test can read, so it must be set before the menu entry
    // is triggered.
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    open();
    QVERIFY(click("lastbtn"));
    screen->menu("printermenu")->findChild<QAction*>("CurrentRecord1")->trigger();
    // One page although the table holds five visits; the checks below show that it is the last
    // one, and that printing leaves the screen on it.
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QString page = test::pdfPageText(pdf, 1);
    QVERIFY(page.contains("Saturday, May 09, 2026"));
    QVERIFY(page.contains("Rex Royal"));
    QVERIFY(!page.contains("Medical Report"));  // the title belongs to the first page only
    QCOMPARE(panel(2), QString("Record 5 of 5"));
  }
};

TOBRIN_TEST_MAIN("medical_form", MedicalFormTest)
#include "test_medical_form.moc"

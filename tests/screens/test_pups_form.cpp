// The pups screen: the litter link (the first mating in table order with the pup's litter
// number, looked up by a map), the parents a chosen litter brings, the name mode's boxes and
// its save rule, stored dates shown, amounts and statuses refused with their messages, the
// Browse-mode refusals, and printing.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "tests/runner/test_main.h"
#include "data/new_database.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/pups/pups_form.h"

using namespace tobrin;
using namespace tobrin::testing;

// Drives the pups screen over a mating table in which litter LT-1 occurs twice with different
// parents and pictures, so a lookup that takes the wrong mating shows at once. init starts the
// fixture, then adds the matings and a status list; each test sets its preferences and passes its
// pup rows to open(), which stores them before the screen appears. Changes are made through the
// controls, and the outcome is read from the stored fields, the picture boxes, the panels and the
// message log.
class PupsFormTest : public QObject, ScreenFixture<Tpups_form> {
  Q_OBJECT

 public:
  PupsFormTest()
      : ScreenFixture({.toolButtons = FixtureOptions::ToolButtons::NamedBtnOutsideBody,
                       .soundInDatabaseFolder = true,
                       .letEventsRun = true}) {}

 private:

  // Paths of the pictures addMatings writes, set again for each test.
  QString blue_, red_, green_;

  // Three matings: LT-1 twice (the first in table order counts) and LT-2.
  void addMatings() {
    blue_ = db->writePicture("blue.png", "PNG", Qt::blue);
    red_ = db->writePicture("red.png", "PNG", Qt::red);
    green_ = db->writePicture("green.png", "PNG", Qt::green);
    // LT-2 has no dam picture, so its dam side must fall back to the placeholder. The later LT-1
    // row has green on both sides; seeing green for LT-1 means the wrong mating was used.
    db->append(db->data().Mates,
               {{{"LIT_NUMBER", "LT-1"}, {"SIRE", "First Sire"}, {"DAM", "First Dam"}, {"M_IMAGE", blue_.toStdString()},
                 {"F_IMAGE", red_.toStdString()}},
                {{"LIT_NUMBER", "LT-2"}, {"SIRE", "Second Sire"}, {"DAM", "Second Dam"}, {"M_IMAGE", green_.toStdString()}},
                {{"LIT_NUMBER", "LT-1"}, {"SIRE", "Later Sire"}, {"DAM", "Later Dam"}, {"M_IMAGE", green_.toStdString()},
                 {"F_IMAGE", green_.toStdString()}}});
  }
  // Hides the fixture's open() so that the rows are in the table before the screen reads it. The
  // base version has to be named in full, or this would call itself without end. Without rows the
  // pup table is left as it is.
  void open(const Rows& rows = {}) {
    if (!rows.empty()) db->append(db->data().Pups, rows);
    ScreenFixture::open();
  }
  QString sirePicture() const { return control<PictureBox>("sireimage")->file(); }
  QString damPicture() const { return control<PictureBox>("damimage")->file(); }
  // Asks whether the control would show if the screen did, so the answer does not depend on the
  // window being on display.
  bool shown(const char* name) const { return control(name)->isVisibleTo(screen.get()); }

 private slots:
  // start() comes first, since the steps after it use db.
  void init() {
    start();
    addMatings();
    // An older database's status list, 25 characters wide.
    TableSpec olderDisp;
    olderDisp.object = "Disp";
    olderDisp.file = "disp";
    // The second status below is exactly 25 characters long: it fills this field but exceeds the
    // 20 that STAT holds.
    olderDisp.fields = {FieldSpec{.name = "STATUS", .width = 25, .displayFormat = {}}};
    olderDisp.declaresFields = false;
    QVERIFY(createTable(db->folder().toStdString(), olderDisp).ok());
    db->append(db->data().Disp, {{{"STATUS", "Sold"}}, {{"STATUS", "Kept for showing/breeding"}}});
  }
  void cleanup() { stop(); }

  void anEmptyTableKeepsEveryBrowseButton() {
    open();
    QCOMPARE(panel(0), QString("Pups"));
    // With no pup there is no litter to look up, so both pictures must be the placeholder, and the
    // buttons for moving and deleting stay enabled all the same.
    QCOMPARE(panel(2), QString("Record 0 of 0"));
    QCOMPARE(sirePicture(), db->placeholder());
    QCOMPARE(damPicture(), db->placeholder());
    QCOMPARE(enabledButtons(), (QStringList{"addbtn", "deletebtn", "editbtn", "exitbtn", "findbtn", "firstbtn", "helpbtn",
                                            "lastbtn", "mailbtn", "memobtn", "nextbtn", "previousbtn", "printerbtn"}));
  }

  // The pictures of the litter's mating follow the pup shown; a pup whose litter has no
  // mating shows the placeholder rather than another litter's parents.
  void theLitterLink_data() {
    QTest::addColumn<QString>("litter");
    QTest::addColumn<QString>("sire");
    QTest::addColumn<QString>("dam");
    QTest::newRow("a single mating") << "LT-2" << "green.png" << "placeholder.png";
    QTest::newRow("two matings: the first in table order") << "LT-1" << "blue.png" << "red.png";
    // The number is stored with the pup but no mating carries it.
    QTest::newRow("no mating: the placeholder") << "LT-9" << "placeholder.png" << "placeholder.png";
    // An empty number must count as no litter and not match some mating by chance.
    QTest::newRow("no litter number: the placeholder") << "" << "placeholder.png" << "placeholder.png";
  }
  void theLitterLink() {
    QFETCH(QString, litter);
    QFETCH(QString, sire);
    QFETCH(QString, dam);
    // The first pup belongs to LT-1 in each row, so its pictures are on screen before the move.
    // Pictures left over from it would fail the rows that expect others.
    open({{{"LIT_NUMBER", "LT-1"}}, {{"LIT_NUMBER", litter.toStdString()}}});
    QCOMPARE(QFileInfo(sirePicture()).fileName(), QString("blue.png"));
    QVERIFY(click("nextbtn"));
    QCOMPARE(QFileInfo(sirePicture()).fileName(), sire);
    QCOMPARE(QFileInfo(damPicture()).fileName(), dam);
    // The stored number shows even when no mating has it.
    QCOMPARE(control<QComboBox>("litterComboBox")->currentText().trimmed(), litter);
  }

  void choosingALitterBringsItsParents_data() {
    QTest::addColumn<QString>("litter");
    QTest::addColumn<QString>("sire");
    QTest::addColumn<QString>("dam");
    QTest::addColumn<QString>("sirePicture");
    QTest::newRow("a single mating") << "LT-2" << "Second Sire" << "Second Dam" << "green.png";
    QTest::newRow("two matings: the first") << "LT-1" << "First Sire" << "First Dam" << "blue.png";
  }
  void choosingALitterBringsItsParents() {
    QFETCH(QString, litter);
    QFETCH(QString, sire);
    QFETCH(QString, dam);
    QFETCH(QString, sirePicture);
    open();
    QVERIFY(click("addbtn"));
    // A new pup starts with this flag written as "n", not left empty.
    QCOMPARE(text("NONBREEDER"), QString("n"));
    pick("litterComboBox", litter);
    QCOMPARE(text("LIT_NUMBER"), litter);
    QCOMPARE(text("PAR_SIRE"), sire);
    QCOMPARE(text("PAR_DAM"), dam);
    QCOMPARE(control<QLineEdit>("DBEdit3")->text(), sire);
    // The local variable hides the method of the same name, hence this->. The picture must follow
    // the choice before anything is saved.
    QCOMPARE(QFileInfo(this->sirePicture()).fileName(), sirePicture);
    QVERIFY(click("savebtn"));
    // Read again because Save must keep the parents that the choice brought in.
    QCOMPARE(text("PAR_SIRE"), sire);
    QCOMPARE(db->log().boxes(), QStringList());
  }

  // The litter drop-down lists each litter number once, however many matings carry it, and
  // the one entry brings the parents and the pictures of the first of them.
  void eachLitterNumberIsListedOnce() {
    open();
    QVERIFY(click("addbtn"));
    auto* litters = control<QComboBox>("litterComboBox");
    QStringList listed;
    // Reads the list's model directly, so the entries are counted without opening the drop-down.
    // Three matings must give two entries.
    for (int row = 0; row < litters->model()->rowCount(); ++row) listed << litters->model()->index(row, 0).data().toString();
    QCOMPARE(listed, (QStringList{"LT-1", "LT-2"}));
    pick("litterComboBox", "LT-1");
    QCOMPARE(text("PAR_SIRE"), QString("First Sire"));
    QCOMPARE(QFileInfo(sirePicture()).fileName(), QString("blue.png"));
    QCOMPARE(QFileInfo(damPicture()).fileName(), QString("red.png"));
  }

  void theNameModeSaveRule_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("registered");
    QTest::addColumn<QString>("name");
    QTest::newRow("registered names: NAME := REG_NAME") << "n" << "" << "Ashby Blue Boy" << "Ashby Blue Boy";
    // Nothing is typed in this row: saving alone replaces "Old ID" with the empty registered name.
    QTest::newRow("registered names: an empty REG_NAME empties NAME") << "n" << "Old ID" << "" << "";
    // Here the registered name is empty too, yet NAME keeps what was typed, so no copying may take
    // place in this mode.
    QTest::newRow("call names: NAME as typed") << "y" << "Blue" << "" << "Blue";
  }
  void theNameModeSaveRule() {
    QFETCH(QString, mode);
    QFETCH(QString, id);
    QFETCH(QString, registered);
    QFETCH(QString, name);
    preferences({{"REG_NAME", mode.toStdString()}});
    open({{{"LIT_NUMBER", "LT-1"}, {"NAME", id.toStdString()}}});
    QVERIFY(click("editbtn"));
    // Each mode shows only its own boxes, so the text goes into the one the user would have:
    // DBEdit19 for call names, DBEdit5 for registered names.
    if (mode == "y") {
      auto* idBox = control<QLineEdit>("DBEdit19");
      // keyClicks adds to the text already there, so the box is emptied first.
      idBox->clear();
      QTest::keyClicks(idBox, id);
    } else if (!registered.isEmpty()) {
      QTest::keyClicks(control<QLineEdit>("DBEdit5"), registered);
    }
    QVERIFY(click("savebtn"));
    QCOMPARE(text("NAME"), name);
  }

  void theNameModeShowsItsBoxes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("id");
    QTest::addColumn<bool>("registration");
    QTest::newRow("registered names") << "n" << false << true;
    QTest::newRow("call names") << "y" << true << false;
    // A preference that is neither "y" nor "n" hides nothing.
    QTest::newRow("neither: everything shows") << "" << true << true;
  }
  void theNameModeShowsItsBoxes() {
    QFETCH(QString, mode);
    QFETCH(bool, id);
    QFETCH(bool, registration);
    preferences({{"REG_NAME", mode.toStdString()}});
    open();
    QCOMPARE(shown("DBEdit19"), id);
    for (const char* name : {"DBEdit5", "DBEdit6", "DBCheckBox1", "DatePicker1", "DatePicker2", "registeredcaption"})
      QCOMPARE(shown(name), registration);
    QVERIFY(shown("DatePicker3"));  // the bill of sale in both modes
    QVERIFY(shown("paperscaption"));
  }

  void storedDatesShowInTheirBoxes() {
    // Five different days, so a box tied to the wrong field shows the wrong date. The box numbers
    // do not follow the field order: DatePicker4 holds S_DATE and DatePicker1 holds APPL.
    open({{{"S_DATE", "2025-06-01"}, {"APPL", "2025-06-02"}, {"CTF", "2025-06-03"}, {"BOS", "2025-06-04"},
           {"D_DATE", "2025-06-05"}}});
    const std::pair<const char*, QDate> boxes[] = {{"DatePicker4", {2025, 6, 1}}, {"DatePicker1", {2025, 6, 2}},
                                                   {"DatePicker2", {2025, 6, 3}}, {"DatePicker3", {2025, 6, 4}},
                                                   {"DatePicker5", {2025, 6, 5}}};
    for (const auto& [name, date] : boxes) QCOMPARE(control<DateBox>(name)->date(), std::optional<QDate>(date));
  }

  void browseModeRefusesChanges() {
    open({{{"LIT_NUMBER", "LT-2"}, {"SEX", "Male"}, {"APPL", "2025-06-02"}}});
    pick("litterComboBox", "LT-1");
    QCOMPARE(db->log().boxes(), QStringList{kModeWarning});
    QCOMPARE(text("LIT_NUMBER"), QString("LT-2"));
    // Cleared between the attempts, so each one must give exactly one warning of its own.
    db->log().events.clear();
    pickDate("DatePicker1", QDate(2025, 7, 7));
    QCOMPARE(db->log().boxes(), QStringList{kModeWarning});
    QCOMPARE(text("APPL"), QString("2025-06-02"));
    // The box must return to the stored date as well; otherwise it would show a day the record
    // does not hold.
    QCOMPARE(control<DateBox>("DatePicker1")->date(), std::optional<QDate>(QDate(2025, 6, 2)));
    db->log().events.clear();
    // This list is refused as soon as it is opened, before there is a choice to undo.
    control<QComboBox>("sexcombobox")->showPopup();
    QCOMPARE(db->log().boxes(), QStringList{kModeWarning});
  }

  void amountsAreExactAndRefuseLetters() {
    open({{{"LIT_NUMBER", "LT-1"}}});
    QVERIFY(click("editbtn"));
    auto* amount = control<QLineEdit>("DBEdit8");
    amount->setFocus();
    QTest::keyClicks(amount, "12x");
    QVERIFY(click("savebtn"));
    // The click on Save goes through but the save does not: the screen stays in the Edit state,
    // with one message and the field still empty.
    QCOMPARE(panel(1), QString("Edit"));
    QCOMPARE(db->log().boxes().size(), 1);
    QVERIFY2(db->log().boxes()[0].startsWith("Error Amount: '12x' is not an amount of money"), qPrintable(db->log().boxes()[0]));
    QVERIFY(table().isEmpty("AMOUNT"));
    // The bad text is still in the box after the refusal, so it is removed before the good amount
    // is typed.
    amount->clear();
    QTest::keyClicks(amount, "350.10");
    QVERIFY(click("savebtn"));
    // 350.10 is held as 35010 whole cents, compared without rounding tolerance.
    QCOMPARE(table().cents("AMOUNT"), std::optional<int64_t>(35010));
  }

  // An older status list's entry longer than STAT is refused when picked and again by Save;
  // the stored status is never cut to fit.
  void aStatusTooLongIsRefusedNotCut() {
    open({{{"LIT_NUMBER", "LT-1"}, {"STAT", "Sold"}}});
    QVERIFY(click("editbtn"));
    // The entry has 25 characters and STAT holds 20, so the pick is refused at once with one
    // message.
    pick("statuscombobox", "Kept for showing/breeding");
    QCOMPARE(db->log().boxes().size(), 1);
    QVERIFY2(db->log().boxes()[0].contains("the text is 25 characters long; the field holds 20"),
             qPrintable(db->log().boxes()[0]));
    // Save must refuse it a second time and stay in the Edit state; cutting the text to 20
    // characters would let it pass.
    QVERIFY(click("savebtn"));
    QCOMPARE(panel(1), QString("Edit"));
    // Giving up the edit brings back the stored "Sold", which shows that neither refusal touched
    // the record.
    QVERIFY(click("erasebtn"));
    QCOMPARE(text("STAT"), QString("Sold"));
    QVERIFY(!table().isEmpty("STAT"));
  }

  void theLockKeepsEditingOff() {
    // Written before open(), so the screen comes up with the lock already in force.
    db->setFields(db->data().Dogsec, {{"SEC", "y"}, {"AUTH", "b"}});
    open({{{"LIT_NUMBER", "LT-1"}}});
    for (const char* name : {"deletebtn", "addbtn", "abortbtn", "editbtn", "erasebtn"})
      QVERIFY2(!screen->button(name)->isEnabled(), name);
  }

  void allPupRecordsPrintWithTheirParents() {
    open({{{"LIT_NUMBER", "LT-1"}, {"PAR_SIRE", "First Sire"}, {"PAR_DAM", "First Dam"}, {"COLOR", "Sable"}},
          {{"LIT_NUMBER", "LT-2"}, {"PAR_SIRE", "Second Sire"}, {"PAR_DAM", "Second Dam"}, {"COLOR", "Tricolour"}}});
    const QString pdf = db->path("pups.pdf");
    // Sends the printer's pages to a file of this test's own, before the menu entry is triggered.
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    trigger("printermenu", "All Pup Records");
    // One page for each pup. The texts below check that each page carries its own pup's parents
    // and that the first pup's sire does not return on the second page.
    QCOMPARE(test::pdfPageCount(pdf), 2);
    QVERIFY(test::pdfPageText(pdf, 1).contains("First Sire"));
    QVERIFY(test::pdfPageText(pdf, 2).contains("Second Dam"));
    QVERIFY(!test::pdfPageText(pdf, 2).contains("First Sire"));
    // One number for each image, giving its page: two on page 1 and two on page 2. The second page
    // has two as well, although the LT-2 mating has no dam picture.
    QCOMPARE(test::pdfImagePages(pdf), (QList<int>{1, 1, 2, 2}));
  }
};

TOBRIN_TEST_MAIN("pups_form", PupsFormTest)
#include "test_pups_form.moc"

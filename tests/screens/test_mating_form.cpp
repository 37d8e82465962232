// The mating screen: the projected whelp date counted on a press of the Successful box, the
// enabling of the mating dates and the box, the litter panel's visibility, the whelping
// window, Browse-mode refusals with their texts, the lock, and printing every mating.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/mating/gestation_form.h"
#include "screens/mating/mating_form.h"
#include "screens/screen_registry.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// boxes() gives a message box back as its kind, a space and its text, hence the leading "Message".
// This is the text for typing into a date; choosing a date or a parent outside an edit brings
// kModeWarning instead.
const QString kTypingWarning = "Message You Must be in add or edit mode to enter data.";
// The controls that become usable together once both parents are known. The Successful box is left
// out because it follows a rule of its own, the first mating date.
const QStringList kDateGroup = {"date1", "date2", "date3", "artins", "matingdateslabel"};

}  // namespace

// Drives the real screen through clicks, picks and key strokes, then reads back the record, the
// status panels and the logged boxes. QtTest runs the private slots, with init() and cleanup()
// around each test and around each row of a _data table, so a test starts from a fresh fixture and
// fills the tables itself. Rows go in before open(), because several rules are evaluated from the
// record shown at opening. QObject stands first among the bases, as moc requires.
class MatingFormTest : public QObject, ScreenFixture<Tmating_form> {
  Q_OBJECT

 public:
  MatingFormTest()
      : ScreenFixture({.toolButtons = FixtureOptions::ToolButtons::NamedBtnOutsideBody,
                       .soundInDatabaseFolder = true,
                       .letEventsRun = true}) {}

 private:
  // Puts the given matings into the table and then shows the screen, in that order, so the first
  // record is there when the opening rules are applied. Without rows the screen opens on an empty
  // table.
  void open(const Rows& rows = {}) {
    if (!rows.empty()) db->append(db->data().Mates, rows);
    // The qualification is needed: this method hides the fixture's open(), and a bare open() would
    // call itself without end.
    ScreenFixture::open();
  }
  bool enabled(const QString& name) const { return control(name)->isEnabled(); }
  // isVisible() is true only when the ancestors are shown as well, so this tells what the user
  // sees rather than the panel's own flag.
  bool litterPanelShown() const { return control("matingpanel")->isVisible(); }
  // Goes through a mouse click, not setChecked(), so that a disabled box ignores it as it would
  // for the user. The event loop then runs once, so work queued by the press is done before a test
  // compares anything.
  void pressSuccessful() {
    QTest::mouseClick(control<QCheckBox>("successfulbox"), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // True only if the whole group is enabled. This is not the opposite of dateGroupDisabled(): with
  // the group half enabled both return false, so a test that needs "all off" has to ask the other
  // method.
  bool dateGroupEnabled() const {
    for (const QString& name : kDateGroup)
      if (!enabled(name)) return false;
    return true;
  }
  bool dateGroupDisabled() const {
    for (const QString& name : kDateGroup)
      if (enabled(name)) return false;
    return true;
  }

 private slots:
  // The three dogs are the entries the tests pick from the parent boxes. They are added without a
  // picture, which the placeholder check in choosingParentsBringsTheirPictures() relies on.
  void init() {
    start();
    db->addDogs({"Ch. Ashby Blue Moon", "Fenwick Lady Grey", "Moorland Tansy"});
  }
  void cleanup() { stop(); }

  void anEmptyTableLeavesOnlyAddHelpMailAndExit() {
    open();
    QCOMPARE(panel(0), QString("Mating"));
    QCOMPARE(panel(1), QString("Browse"));
    QCOMPARE(panel(2), QString("Record 0 of 0"));
    // Asks for every control of the group to be off; !dateGroupEnabled() would already pass with a
    // single one off.
    QVERIFY(dateGroupDisabled());
    QVERIFY(!enabled("successfulbox"));
    QVERIFY(!litterPanelShown());
    QCOMPARE(control<PictureBox>("sireimage")->file(), db->placeholder());
    QCOMPARE(control<PictureBox>("damimage")->file(), db->placeholder());
    // The whole list is compared, so a button enabled by mistake fails the test just as a missing
    // one does.
    QCOMPARE(enabledButtons(), (QStringList{"addbtn", "exitbtn", "helpbtn", "mailbtn"}));
  }

  // The expected dates are plain day counts. From 1 March, 30 days reach 31 March, 30 more reach
  // 30 April, and the last 3 of 63 give 3 May. From 28 December 2023 the count is 3 + 31 + 29 =
  // 63, which ends on the leap day. An empty GEST adds nothing, so the projection is the mating
  // date itself.
  void projectedWhelpDate_data() {
    QTest::addColumn<QString>("gest");
    QTest::addColumn<QDate>("mated1");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("63 days from 1 March") << "63" << QDate(2025, 3, 1) << QDate(2025, 5, 3);
    QTest::newRow("over the year end") << "63" << QDate(2025, 11, 15) << QDate(2026, 1, 17);
    QTest::newRow("onto 29 February") << "63" << QDate(2023, 12, 28) << QDate(2024, 2, 29);
    QTest::newRow("a shorter gestation") << "60" << QDate(2025, 3, 1) << QDate(2025, 4, 30);
    QTest::newRow("GEST empty counts 0") << "" << QDate(2025, 3, 1) << QDate(2025, 3, 1);
  }
  // Follows a new mating from Add to Save: parents first, which enable the dates, then the first
  // date, which enables the Successful box, then the press that counts. The order of the picks
  // matters, as a later control is disabled until the earlier step is done.
  void projectedWhelpDate() {
    QFETCH(QString, gest);
    QFETCH(QDate, mated1);
    QFETCH(QDate, expected);
    preferences({{"GEST", gest.toStdString()}});
    open();
    QVERIFY(click("addbtn"));
    // A new record starts with "n" in both fields, so the "y" found after the press comes from the
    // press.
    QCOMPARE(text("SUCCESSFUL"), QString("n"));
    QCOMPARE(text("ART_INS"), QString("n"));
    pick("MaleComboBox", "Ch. Ashby Blue Moon");
    pick("femaleComboBox", "Fenwick Lady Grey");
    pickDate("date1", mated1);
    pickDate("date2", mated1.addDays(2));  // the later dates never enter the count
    pickDate("date3", mated1.addDays(4));
    QVERIFY(enabled("successfulbox"));
    pressSuccessful();
    QCOMPARE(text("SUCCESSFUL"), QString("y"));
    QCOMPARE(text("EST_WELP"), expected.toString(Qt::ISODate));
    QVERIFY(litterPanelShown());
    QVERIFY(click("savebtn"));
    QCOMPARE(panel(2), QString("Record 1 of 1"));
    // Read again after Save, to show that the projection was stored with the record and not merely
    // displayed during the edit.
    QCOMPARE(text("EST_WELP"), expected.toString(Qt::ISODate));
    QCOMPARE(db->log().boxes(), QStringList());
  }

  // The second press turns SUCCESSFUL back to "n" and hides the panel, but the projection remains.
  // No GEST is set here, so the count uses the 63 days the preferences start with: 1 March gives 3
  // May.
  void pressingTwiceHidesThePanelAndCountsTheSameDate() {
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "n"}}});
    QVERIFY(!litterPanelShown());
    QVERIFY(click("editbtn"));
    pressSuccessful();
    QVERIFY(litterPanelShown());
    pressSuccessful();
    QVERIFY(!litterPanelShown());
    QCOMPARE(text("SUCCESSFUL"), QString("n"));
    QCOMPARE(text("EST_WELP"), QString("2025-05-03"));
  }

  // Without a first mating date there is nothing to count from: the stored projection stays.
  void pressingWithoutAFirstMatingDateLeavesTheProjection() {
    // The first record needs its date, because that is what enables the box at opening. The second
    // has none, and its projection of 2024-01-02 could not come from any count here, so finding it
    // afterwards proves it was left alone.
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"},
           {"SUCCESSFUL", "n"}, {"EST_WELP", "2025-05-03"}},
          {{"SIRE", "Moorland Tansy"}, {"DAM", "Fenwick Lady Grey"}, {"SUCCESSFUL", "n"}, {"EST_WELP", "2024-01-02"}}});
    QVERIFY(enabled("successfulbox"));
    // This is how the box can be pressed on a record without a first date: its state is not worked
    // out again on moving, so the press itself has to handle the empty date.
    QVERIFY(click("nextbtn"));  // moving on leaves the box enabled
    QVERIFY(enabled("successfulbox"));
    QVERIFY(click("editbtn"));
    pressSuccessful();
    QCOMPARE(text("EST_WELP"), QString("2024-01-02"));
    QCOMPARE(db->log().boxes(),
             QStringList{"Error The projected whelp date is counted from the 1st. mating date, which is empty. Enter the "
                         "1st. mating date, then press Successful again."});
  }

  // Covers both orders of choosing, since either parent may be the one that completes the pair and
  // must then enable the dates.
  void matingDatesNeedBothParents_data() {
    QTest::addColumn<QStringList>("picks");  // box=entry, in order
    QTest::addColumn<bool>("expected");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("sire only") << QStringList{"MaleComboBox=Ch. Ashby Blue Moon"} << false;
    QTest::newRow("dam only") << QStringList{"femaleComboBox=Fenwick Lady Grey"} << false;
    QTest::newRow("sire then dam") << QStringList{"MaleComboBox=Ch. Ashby Blue Moon", "femaleComboBox=Fenwick Lady Grey"}
                                   << true;
    QTest::newRow("dam then sire") << QStringList{"femaleComboBox=Fenwick Lady Grey", "MaleComboBox=Ch. Ashby Blue Moon"}
                                   << true;
  }
  void matingDatesNeedBothParents() {
    QFETCH(QStringList, picks);
    QFETCH(bool, expected);
    open();
    QVERIFY(click("addbtn"));
    // Splits an entry at its first "=": "MaleComboBox=Ch. Ashby Blue Moon" gives the box name and
    // the dog. The second section() call takes everything after that sign.
    for (const QString& p : picks) pick(p.section('=', 0, 0), p.section('=', 1));
    // The two checks together show that the group moves as a whole; a half-enabled group would
    // fail one of them in either case.
    QCOMPARE(dateGroupEnabled(), expected);
    QCOMPARE(dateGroupDisabled(), !expected);
    // Stays off even with both parents chosen, because no first mating date has been entered.
    QVERIFY(!enabled("successfulbox"));
  }

  // The rule at opening and Erase follows the record; choosing the dam never disables.
  void matingDateRuleAtOpeningAndErase_data() {
    QTest::addColumn<QString>("sire");
    QTest::addColumn<QString>("dam");
    QTest::addColumn<QString>("mated1");
    QTest::addColumn<bool>("dates");
    QTest::addColumn<bool>("successful");
    QTest::newRow("both parents, a date") << "Ch. Ashby Blue Moon" << "Fenwick Lady Grey" << "2025-03-01" << true << true;
    QTest::newRow("both parents, no date") << "Ch. Ashby Blue Moon" << "Fenwick Lady Grey" << "" << true << false;
    QTest::newRow("no dam") << "Ch. Ashby Blue Moon" << "" << "2025-03-01" << false << true;
    QTest::newRow("no sire") << "" << "Fenwick Lady Grey" << "" << false << false;
  }
  void matingDateRuleAtOpeningAndErase() {
    QFETCH(QString, sire);
    QFETCH(QString, dam);
    QFETCH(QString, mated1);
    QFETCH(bool, dates);
    QFETCH(bool, successful);
    open({{{"SIRE", sire.toStdString()}, {"DAM", dam.toStdString()}, {"MATED_1", mated1.toStdString()}}});
    QCOMPARE(dateGroupEnabled(), dates);
    QCOMPARE(enabled("successfulbox"), successful);
    // Erase puts both rules back after changes that moved them.
    QVERIFY(click("editbtn"));
    pick("MaleComboBox", "Moorland Tansy");
    pick("femaleComboBox", "Fenwick Lady Grey");
    pickDate("date1", QDate(2025, 6, 1));
    // Whatever the row began with, both rules now say enabled. For "no sire" the states run off,
    // on, off: disabled at opening, enabled by the picks, disabled again by Erase.
    QVERIFY(dateGroupEnabled());
    QVERIFY(enabled("successfulbox"));
    QVERIFY(click("erasebtn"));
    QCOMPARE(dateGroupEnabled(), dates);
    QCOMPARE(enabled("successfulbox"), successful);
  }

  // Erase puts back the stored SUCCESSFUL, and the panel follows it back.
  void theLitterPanelAtOpeningAndErase_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("shown");
    QTest::newRow("successful") << "y" << true;
    QTest::newRow("not successful") << "n" << false;
  }
  void theLitterPanelAtOpeningAndErase() {
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    // The second record holds the opposite SUCCESSFUL, so a panel that was evaluated again on
    // moving would flip and be noticed at the next comparison.
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"},
           {"SUCCESSFUL", stored.toStdString()}},
          {{"SIRE", "Moorland Tansy"}, {"DAM", "Fenwick Lady Grey"}, {"SUCCESSFUL", shown ? "n" : "y"}}});
    QCOMPARE(litterPanelShown(), shown);
    QVERIFY(click("nextbtn"));  // moving does not re-evaluate it
    QCOMPARE(litterPanelShown(), shown);
    // Back to the first record, so that the edit and the Erase below act on the row whose stored
    // value is known.
    QVERIFY(click("previousbtn"));
    QVERIFY(click("editbtn"));
    pressSuccessful();
    QCOMPARE(litterPanelShown(), !shown);
    QVERIFY(click("erasebtn"));
    QCOMPARE(text("SUCCESSFUL"), stored);
    QCOMPARE(litterPanelShown(), shown);
  }

  // The window opens 58 days after the first mating and closes 68 days after the last. 1 March +
  // 58 is 28 April, and 3 March + 68 is 10 May. A third mating on 6 March moves only the end, to
  // 13 May.
  void theWhelpingWindowShowsBesideTheProjection() {
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"},
           {"MATED_2", "2025-03-03"}, {"SUCCESSFUL", "y"}, {"EST_WELP", "2025-05-03"}}});
    QCOMPARE(control<QLabel>("whelpwindowlabel")->text(), QString("Whelping window: Apr 28, 2025 to May 10, 2025"));
    // On the screen the 8-week day waits for an actual whelping date; the projection alone does
    // not fill it. With 2 May entered, 56 days later is 27 June.
    QCOMPARE(control<QLabel>("eightweekslabel")->text(), QString());
    QVERIFY(click("editbtn"));
    pickDate("actwhelppicker", QDate(2025, 5, 2));
    QCOMPARE(text("WDATE"), QString("2025-05-02"));
    QCOMPARE(control<QLabel>("eightweekslabel")->text(), QString("Pups 8 weeks old: Jun 27, 2025"));
    pickDate("date3", QDate(2025, 3, 6));
    QCOMPARE(control<QLabel>("whelpwindowlabel")->text(), QString("Whelping window: Apr 28, 2025 to May 13, 2025"));
    // It lives in the litter panel and is hidden with it.
    pressSuccessful();
    // The label needs no hiding of its own: a child of a hidden widget is not visible.
    QVERIFY(!control("whelpwindowlabel")->isVisible());
  }

  // Each way of changing data is tried without pressing Edit, and each check pairs the warning
  // with the field, since a warning alone would not show that the record was left unchanged.
  void browseModeRefusesChanges() {
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"},
           {"SUCCESSFUL", "n"}}});
    QTest::keyClicks(control<DateBox>("date1")->editor(), "x");
    QCOMPARE(db->log().boxes(), QStringList{kTypingWarning});
    // The log adds up over the test. Without clearing it, the next comparison would also find the
    // box just checked.
    db->log().events.clear();
    pickDate("date2", QDate(2025, 3, 4));
    QCOMPARE(db->log().boxes(), QStringList{kModeWarning});
    QCOMPARE(text("MATED_2"), QString());
    db->log().events.clear();
    pick("MaleComboBox", "Moorland Tansy");
    QCOMPARE(db->log().boxes(), QStringList{kModeWarning});
    QCOMPARE(text("SIRE"), QString("Ch. Ashby Blue Moon"));
    // The Successful box only sounds.
    db->log().events.clear();
    // The box is enabled here, as the record has a first mating date, so it is the mode that
    // refuses the press. Exactly one event, a sound, is logged; boxes() leaves sounds out, which
    // is why events is looked at as well.
    pressSuccessful();
    QCOMPARE(db->log().boxes(), QStringList());
    QCOMPARE(db->log().events.size(), 1);
    QVERIFY(db->log().events[0].startsWith("sound "));
    QCOMPARE(text("SUCCESSFUL"), QString("n"));
    QVERIFY(!litterPanelShown());
  }

  // The screen opens on the first record, so First has nowhere to go and says so. Of the two
  // presses of Next, the first moves to record 2 and the second meets the end; the position stays
  // at 2 of 2.
  void theEndsOfTheTableSayTheirOwnTexts() {
    open({{{"SIRE", "Ch. Ashby Blue Moon"}}, {{"SIRE", "Moorland Tansy"}}});
    QVERIFY(click("firstbtn"));
    QCOMPARE(db->log().boxes(), QStringList{"Message This is the First Record"});
    db->log().events.clear();
    QVERIFY(click("nextbtn"));
    QVERIFY(click("nextbtn"));
    QCOMPARE(db->log().boxes(), QStringList{"Message This is the Last Record"});
    QCOMPARE(panel(2), QString("Record 2 of 2"));
  }

  void theLockKeepsEditingOff() {
    // With these two values in Dogsec the screen opens locked. They are set before open(), so the
    // lock is in force from the start.
    db->setFields(db->data().Dogsec, {{"SEC", "y"}, {"AUTH", "b"}});
    open({{{"SIRE", "Ch. Ashby Blue Moon"}}});
    // QVERIFY2 prints the button's name, as the loop would otherwise not tell which one failed.
    // Moving, printing and help stay available under the lock.
    for (const char* name : {"deletebtn", "addbtn", "abortbtn", "editbtn", "erasebtn"})
      QVERIFY2(!screen->button(name)->isEnabled(), name);
    for (const char* name : {"firstbtn", "nextbtn", "printbtn", "exitbtn", "helpbtn"})
      QVERIFY2(screen->button(name)->isEnabled(), name);
  }

  void theLitterSizeIsKeptFromTheCounts() {
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "y"}}});
    QVERIFY(click("editbtn"));
    auto* males = control<QLineEdit>("DBEdit7");
    males->setFocus();
    QTest::keyClicks(males, "3");
    auto* females = control<QLineEdit>("DBEdit8");
    females->setFocus();
    QTest::keyClicks(females, "4");
    // The females box is not left by the test before Save, so the count typed last has to be taken
    // over by the save itself. PUPS_WELP is never typed: it is 3 + 4 = 7.
    QVERIFY(click("savebtn"));
    QCOMPARE(text("MALE"), QString("3"));
    QCOMPARE(text("FEMALE"), QString("4"));
    QCOMPARE(text("PUPS_WELP"), QString("7"));
  }

  void choosingParentsBringsTheirPictures() {
    const QString sirePicture = db->writePicture("sire.png", "PNG", Qt::blue);
    db->append(db->data().Dogs, {{{"NAME", "Kestrel Dancer"}, {"IMAGE", sirePicture.toStdString()}}});
    open();
    QVERIFY(click("addbtn"));
    pick("MaleComboBox", "Kestrel Dancer");
    // The path is copied from the dog into the mating's own M_IMAGE field, and the check after
    // Save shows that it stays in the record.
    QCOMPARE(text("M_IMAGE"), sirePicture);
    QCOMPARE(control<PictureBox>("sireimage")->file(), sirePicture);
    // A dog without a picture leaves the path empty, and the placeholder shows.
    pick("femaleComboBox", "Fenwick Lady Grey");
    QCOMPARE(text("F_IMAGE"), QString());
    QCOMPARE(control<PictureBox>("damimage")->file(), db->placeholder());
    QVERIFY(click("savebtn"));
    QCOMPARE(text("M_IMAGE"), sirePicture);
  }

  // A litter of half-siblings (one sire in common) is inbred 12.5 %; the line follows a
  // change of parent and hides while a parent is missing.
  void theTrialMatingShowsTheLittersInbreeding() {
    Table& sires = db->data().Sires;
    Table& dams = db->data().Dams;
    db->append(sires, {{{"REG_NAME", "Rex"}, {"PAR_SIRE", "Max"}, {"PAR_DAM", "Ann"}}});
    db->append(dams, {{{"REG_NAME", "Bella"}, {"PAR_SIRE", "Max"}, {"PAR_DAM", "Eve"}},
                      {{"REG_NAME", "Tess"}, {"PAR_SIRE", "Bo"}, {"PAR_DAM", "Eve"}}});
    open({{{"SIRE", "Rex"}, {"DAM", "Bella"}}, {{"SIRE", "Rex"}, {"DAM", "Tess"}}, {{"SIRE", "Rex"}}});
    QLabel* line = screen->inbreedingLabel();
    // The QTRY macros poll while events run, so the line may appear or change a little after the
    // move that causes it.
    QTRY_VERIFY(line->isVisible());
    QCOMPARE(line->text(), QString("Trial mating: COI over 10 generations: 12.50 %"));
    QVERIFY(line->toolTip().contains("Max: 12.50 %"));
    QVERIFY(click("nextbtn"));
    QTRY_COMPARE(line->text(), QString("Trial mating: COI over 10 generations: 0.00 %"));
    QVERIFY(click("nextbtn"));
    QTRY_VERIFY(!line->isVisible());
  }

  // The litter counts take whole numbers only; anything else is refused, naming the box.
  void countsAcceptWholeNumbersOnly_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");  // empty: stored
    QTest::newRow("males, 3") << "DBEdit7" << "MALE" << "3" << "";
    QTest::newRow("females, 2.5") << "DBEdit8" << "FEMALE" << "2.5"
                                  << "Error Females welped: '2.5' is not a count, such as 3.";
    QTest::newRow("males still born, -1") << "DBEdit9" << "MSTILL" << "-1"
                                          << "Error Males still born: '-1' is not a count, such as 3.";
    QTest::newRow("females still born, a letter") << "DBEdit10" << "FSTILL" << "x"
                                                  << "Error Females still born: 'x' is not a count, such as 3.";
  }
  // A refused count keeps the screen in Edit with the field still empty; a valid one saves and
  // returns to Browse. Both outcomes start from the same typing, and an empty refusal in the row
  // selects the second.
  void countsAcceptWholeNumbersOnly() {
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "y"}}});
    QVERIFY(click("editbtn"));
    auto* count = control<QLineEdit>(box);
    count->setFocus();
    QTest::keyClicks(count, typed);
    // True even when the save is refused: click() reports on the press, so the outcome has to be
    // read from the mode panel and the log.
    QVERIFY(click("savebtn"));
    if (refusal.isEmpty()) {
      QCOMPARE(panel(1), QString("Browse"));
      QCOMPARE(this->text(field.toLatin1().constData()), typed);
      return;
    }
    QCOMPARE(db->log().boxes(), QStringList{refusal});
    QCOMPARE(panel(1), QString("Edit"));
    QVERIFY(table().isEmpty(field.toLatin1().constData()));
    // The example the refusal gives is one the box takes.
    const QString example = refusal.section("such as ", 1).chopped(1);
    type(count, example);
    QVERIFY(click("savebtn"));
    QCOMPARE(panel(1), QString("Browse"));
    QCOMPARE(this->text(field.toLatin1().constData()), example);
  }

  // Hiding the memo puts the focus on the sire box, where a mating's record starts.
  void hidingTheMemoFocusesTheSire() {
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "y"},
           {"COMMENT", "Tie of twenty minutes"}}});
    QVERIFY(click("editbtn"));
    QVERIFY(click("memobtn"));
    QWidget* memo = control("memo");
    QVERIFY(memo->isVisible());
    // The memo gets the focus first, so that hiding it forces the focus to move; otherwise it
    // might have been elsewhere all along.
    memo->setFocus();
    QVERIFY(click("memobtn"));
    QVERIFY(!memo->isVisible());
    QWidget* sire = control("MaleComboBox");
    // The focus may rest on the combo box or on a widget inside it, such as its line edit, so both
    // count. focusWidget() of the screen works even if the window is not the active one.
    QVERIFY(screen->focusWidget() == sire || sire->isAncestorOf(screen->focusWidget()));
  }

  // A litter number given to a second mating is a slip the breeder is told of when it is
  // saved; the pups follow the first mating in table order. Saving again without changing
  // the number tells nothing more.
  void aLitterNumberGivenTwiceIsTold() {
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "y"},
           {"LIT_NUMBER", "L-7"}},
          {{"SIRE", "Moorland Tansy"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-09-01"}, {"SUCCESSFUL", "y"},
           {"LIT_NUMBER", "L-8"}}});
    QVERIFY(click("lastbtn"));
    QVERIFY(click("editbtn"));
    typeAndLeave("DBEdit11", "L-7");
    QVERIFY(click("savebtn"));
    // The notice does not block the save: the screen is back in Browse and the doubled number is
    // stored.
    QCOMPARE(panel(1), QString("Browse"));
    QCOMPARE(this->text("LIT_NUMBER"), QString("L-7"));
    QCOMPARE(db->log().boxes(),
             QStringList{"Information Litter number L-7 is also given to the mating of Ch. Ashby Blue Moon and Fenwick "
                         "Lady Grey, which comes first in the mating records: the pups of litter L-7 follow that "
                         "mating. Give each litter a number of its own."});
    db->log().events.clear();
    QVERIFY(click("editbtn"));
    QVERIFY(click("savebtn"));
    QCOMPARE(db->log().boxes(), QStringList{});
  }

  // The gestation dialog edits GEST of the preferences: Save keeps it, Abort drops it; the
  // next press of the Successful box counts with what was kept.
  void theGestationDialogSavesOrAborts_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("gest");
    QTest::addColumn<QString>("projected");
    QTest::newRow("Save") << "savebtn" << "60" << "2025-04-30";
    QTest::newRow("Abort") << "abortbtn" << "63" << "2025-05-03";
  }
  void theGestationDialogSavesOrAborts() {
    QFETCH(QString, button);
    QFETCH(QString, gest);
    QFETCH(QString, projected);
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "n"}}});
    // The button works in Browse mode already, since the gestation period belongs to the
    // preferences and not to the mating.
    QVERIFY(control("SpeedButton1")->isEnabled());
    QTest::mouseClick(control<QToolButton>("SpeedButton1"), Qt::LeftButton);
    // The fixture's shell records the request for the form instead of showing it, so the test
    // builds the dialog itself, on the same data the screen uses.
    QCOMPARE(shell->calls, QStringList{"help gestation_form"});
    RecordDialog dialog(db->data(), gestation_form());
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel*>("DBEdit1label")->text(), QString("Enter gestation period in days"));
    auto* days = dialog.findChild<QLineEdit*>("DBEdit1");
    QCOMPARE(days->text(), QString("63"));
    // Selecting the old value makes the typed digits replace it; otherwise they would be added to
    // the 63.
    days->selectAll();
    QTest::keyClicks(days, "60");
    dialog.findChild<QPushButton*>(button)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QString::fromStdString(db->data().Dogdef.text("GEST")), gest);
    QVERIFY(click("editbtn"));
    pressSuccessful();
    // Counted from 1 March: the 60 days that were saved give 30 April, while after Abort the old
    // 63 give 3 May.
    QCOMPARE(text("EST_WELP"), projected);
  }

  // The main menu and the mating screen reach the breeding screens by form name.
  void theBreedingScreensAreReachedByFormName() {
    for (const char* form : {"mating_form", "gestation_form", "pups_form", "waiting_form"}) {
      const auto factory = screenFactories().find(form);
      // Returns from the test if the name is not registered, so the end iterator is never
      // dereferenced below.
      QVERIFY2(factory != screenFactories().end(), form);
      const std::unique_ptr<QDialog> built = factory->second(*shell);
      QCOMPARE(built->objectName(), QString(form));
    }
  }

  void allRecordsPrintsAPagePerMating() {
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}},
          {{"SIRE", "Moorland Tansy"}, {"DAM", "Bramble of Ashby"}},
          {{"SIRE", "Kestrel Dancer"}, {"DAM", "Ridgeway Sable"}}});
    const QString pdf = db->path("matings.pdf");
    // Sends the print to this file. The variable belongs to the whole process and outlasts the
    // test, so each printing test sets its own path.
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    trigger("printermenu", "All Records");
    QCOMPARE(test::pdfPageCount(pdf), 3);
    const QStringList sires = {"Ch. Ashby Blue Moon", "Moorland Tansy", "Kestrel Dancer"};
    const QStringList dams = {"Fenwick Lady Grey", "Bramble of Ashby", "Ridgeway Sable"};
    for (int page = 1; page <= 3; ++page) {
      // From here to the end of the loop this name hides the fixture's text(), so it means the
      // page and not a field.
      const QString text = test::pdfPageText(pdf, page);
      for (int i = 0; i < 3; ++i) {
        // Checks presence and absence at once: page 2 must name Moorland Tansy and neither of the
        // other sires, so a page with two matings or in the wrong order fails.
        QCOMPARE(text.contains(sires[i]), i == page - 1);
        QCOMPARE(text.contains(dams[i]), i == page - 1);
      }
    }
    // Removed so that the checks below cannot read the first print again if the second one writes
    // nothing.
    QFile::remove(pdf);
    QVERIFY(click("nextbtn"));
    trigger("printermenu", "Current Record");
    QCOMPARE(test::pdfPageCount(pdf), 1);
    QVERIFY(test::pdfPageText(pdf, 1).contains("Moorland Tansy"));
    // One press of Next led to record 2, so printing all the matings had left the screen on the
    // first record.
    QCOMPARE(panel(2), QString("Record 2 of 3"));
  }

  // Half-siblings by Rab, as the registers hold them, and the kennel's business header.
  void registersOfTheParents() {
    DataModule1& data = db->data();
    // Rab is entered as a sire too, which supplies the next generation, Old Rab and Nan. He is the
    // sire of both parents, so he is the common ancestor the certificate has to name.
    db->append(data.Sires, {{{"REG_NAME", "Ch. Ashby Blue Moon"}, {"CALL_NAME", "Bluey"}, {"REG_NUMBER", "WS100200"},
                             {"COLOR", "Blue merle"}, {"PAR_SIRE", "Rab"}, {"PAR_DAM", "Jean"}},
                            {{"REG_NAME", "Rab"}, {"PAR_SIRE", "Old Rab"}, {"PAR_DAM", "Nan"}}});
    db->append(data.Dams, {{{"REG_NAME", "Fenwick Lady Grey"}, {"CALL_NAME", "Greta"}, {"REG_NUMBER", "WS300400"},
                            {"COLOR", "Sable"}, {"PAR_SIRE", "Rab"}, {"PAR_DAM", "Meg"}}});
    db->append(data.Hdrs, {{{"CNAME", "Lowmoor Kennels"}, {"OWNER", "Ann Hay"}}});
  }

  // The certificate of the mating shown, from the print menu (and offered under "Save as
  // PDF..." too): the registers' details, the litter's inbreeding with its common ancestor,
  // each parent's forebears, and the dates counted across the year's end.
  void printsTheMatingCertificate_data() {
    QTest::addColumn<QString>("mated1");
    QTest::addColumn<QString>("mated2");
    QTest::addColumn<QString>("whelped");
    QTest::addColumn<QStringList>("dates");  // the mating dates, whelp date, window and 8-week day as printed
    // From 20 November: 63 days give 22 January, 58 give 17 January, and 22 November + 68 gives 29
    // January. With no whelping yet, the 8-week day is counted from the projection: 22 January +
    // 56 is 19 March.
    QTest::newRow("late November, not yet whelped")
        << "2026-11-20" << "2026-11-22" << ""
        << QStringList{"November 20, 2026", "November 22, 2026", "January 22, 2027", "Jan 17, 2027 to Jan 29, 2027",
                       "March 19, 2027"};
    // Here the actual whelping on 31 December takes over for the 8-week day: 56 days later is 25
    // February, not the 28 February the projection of 3 January would give. With a single mating,
    // both ends of the window count from 1 November.
    QTest::newRow("whelped on New Year's Eve")
        << "2026-11-01" << "" << "2026-12-31"
        << QStringList{"November 1, 2026", "", "January 3, 2027", "Dec 29, 2026 to Jan 8, 2027", "February 25, 2027"};
  }
  void printsTheMatingCertificate() {
    QFETCH(QString, mated1);
    QFETCH(QString, mated2);
    QFETCH(QString, whelped);
    QFETCH(QStringList, dates);
    registersOfTheParents();
    open({{{"SIRE", "Ch. Ashby Blue Moon"}, {"DAM", "Fenwick Lady Grey"}, {"MATED_1", mated1.toStdString()},
           {"MATED_2", mated2.toStdString()}, {"WDATE", whelped.toStdString()}, {"ART_INS", "y"}}});
    QVERIFY(screen->findChild<QAction*>("MatingCertificate1Pdf"));
    const QString pdf = db->path("certificate.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    trigger("printermenu", "Mating Certificate");
    QCOMPARE(test::pdfPageCount(pdf), 1);
    QCOMPARE(db->log().boxes(), QStringList{"Information The report was saved as " + pdf});
    // simplified() turns line breaks and runs of spaces into single spaces, so a label and its
    // value match as one string however the page sets them apart.
    const QString text = test::pdfPageText(pdf, 1).simplified();
    for (const QString& expected : QStringList{"Lowmoor Kennels", "Ann Hay", "Certificate of Mating", "Ch. Ashby Blue Moon",
                                               "Bluey", "WS100200", "Blue merle", "Fenwick Lady Grey", "Greta", "WS300400",
                                               "Sable", "Artificial insemination Yes", "COI over 10 generations: 12.50 %",
                                               "Rab 12.50 %", "Old Rab", "Nan", "Jean", "Meg"} + dates)
      QVERIFY2(text.contains(expected), qPrintable(expected));
  }

  // A mating whose sire no register holds, with no dam chosen and no business header,
  // prints what it has with blanks, and no error.
  void aCertificateOfUnknownParentsPrintsBlanks() {
    // The screen still prints what depends on the mating alone: 4 May + 63 days is 6 July, and an
    // unset ART_INS reads as No. Without a dam there is no litter to work out, so no COI line may
    // appear.
    open({{{"SIRE", "Kestrel Dancer"}, {"MATED_1", "2026-05-04"}}});
    const QString pdf = db->path("certificate.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    trigger("printermenu", "Mating Certificate");
    QCOMPARE(db->log().boxes(), QStringList{"Information The report was saved as " + pdf});
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QString text = test::pdfPageText(pdf, 1).simplified();
    QVERIFY(text.contains("Kestrel Dancer"));
    QVERIFY(text.contains("Artificial insemination No"));
    QVERIFY(text.contains("July 6, 2026"));
    QVERIFY(!text.contains("COI"));
  }
};

// The moc output is included after this because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing at link time.
TOBRIN_TEST_MAIN("mating_form", MatingFormTest)
#include "test_mating_form.moc"

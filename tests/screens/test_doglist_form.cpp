// The dog list as a record screen: opening, tool-bar states by mode, navigation, find,
// delete with packing, add/abort/edit/erase, key preview, preferences and printing.

#include <algorithm>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "screen_fixture.h"
#include "screens/doglist/doglist_form.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/find_dialog.h"
#include "screens/machine/status_panels.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// Order and spelling matter to the expected positions: "re" has to meet Rex Royal at 3 before
// Rexford at 5, while "REXF" can match only record 5. The names are deliberately not alphabetical,
// so a change of order breaks the navigation, find and delete rows.
const QStringList kFiveDogs = {"Ace", "Bella", "Rex Royal", "Max", "Rexford"};

// The 17 tool-bar buttons by object name. The expected state lists are cut from this one, and
// enabledButtons() asks the form about these names only, so a new button has to be added here to
// be checked.
const QStringList kEveryButton = {"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn",
                                  "addbtn",    "abortbtn", "editbtn", "erasebtn",    "photobtn", "memobtn",
                                  "savebtn",   "helpbtn",  "mailbtn", "printbtn",    "exitbtn"};

// Takes its list by value, so the caller's list is untouched. The result goes through sortedNames,
// as in enabledButtons(), so that comparing the two does not depend on the order in which names
// were written.
QStringList without(QStringList list, const QStringList& removed) {
  for (const QString& name : removed) list.removeAll(name);
  return sortedNames(list);
}

}  // namespace

// QtTest runs init() before and cleanup() after each test function, and again for each data row,
// so every row starts with its own database, shell and form. A test normally sets preferences or
// security fields first, then calls openForm(), then clicks and compares the status bar, the
// record and the log.
class DoglistFormTest : public QObject {
  Q_OBJECT

  // The buttons enabled in each state.
  static inline const QStringList kBrowse = without(kEveryButton, {"abortbtn", "erasebtn", "savebtn", "photobtn"});
  static inline const QStringList kBrowseEmpty = without(kBrowse, {"deletebtn"});
  static inline const QStringList kBrowseLocked = without(kBrowse, {"deletebtn", "addbtn", "editbtn"});
  // Add and Edit differ in one button: a new record is given up with abortbtn, a changed one is
  // restored with erasebtn. Navigation, printing and exit are off in both.
  static inline const QStringList kAdd = sortedNames({"abortbtn", "memobtn", "savebtn", "helpbtn", "mailbtn", "photobtn"});
  static inline const QStringList kEdit = sortedNames({"erasebtn", "memobtn", "savebtn", "helpbtn", "mailbtn", "photobtn"});

  // The shell is built on the database's data and log, and the form on the shell, so the three are
  // created in this order and released in reverse.
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<Tdoglist_form> form;

  // Starts from a full set of preferences and lays the changes over it, so a test names only what
  // differs: {"SOUND", "n"} leaves the other six as they are. It needs db, whose paths it uses,
  // and has to run before the form is shown to affect that showing.
  void defaultPreferences(const std::map<std::string, std::string>& changes = {}) {
    std::map<std::string, std::string> values = {
        {"PHOTO", "y"},     {"FLAT", "y"},
        {"HINTS", "y"},     {"SOUND", "y"},
        {"STATUSBAR", "y"}, {"SOUND_NAME", db->path("error.wav").toStdString()},
        {"EXAMPLE", db->placeholder().toStdString()}};
    for (const auto& [field, value] : changes) values[field] = value;
    db->setFields(db->data().Dogdef, values);
  }

  // The dogs go in before the form is shown, because the first position and the button states
  // depend on the record count. Clearing the log afterwards leaves the tests with only the events
  // that their own actions cause.
  void openForm(const QStringList& dogs) {
    db->addDogs(dogs);
    form = std::make_unique<Tdoglist_form>(*shell);
    form->show();
    db->log().events.clear();
  }

  // QAbstractButton::click() does nothing on a disabled button, so the state is checked first;
  // otherwise a wrong button state would surface later as a puzzling position or text. A failed
  // check returns from this helper only, and the calling test carries on, already marked as
  // failed.
  void click(const char* name) {
    QToolButton* button = form->button(name);
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
  }
  // "lastbtn,nextbtn" clicks the two in that order; an empty string clicks nothing, since empty
  // parts are skipped.
  void clickList(const QString& names) {
    for (const QString& name : names.split(',', Qt::SkipEmptyParts)) click(name.toLatin1().constData());
  }
  // Panel 0 holds the screen name, panel 1 the mode and panel 2 the "Record n of m" text.
  QString position() const { return form->statusbar()->panel(2); }
  QLineEdit* nameEdit() const { return form->findChild<QLineEdit*>("nameedit"); }
  QPlainTextEdit* memo() const { return form->findChild<QPlainTextEdit*>("memo"); }
  Table& dogs() const { return db->data().Dogs; }
  QStringList enabledButtons() const {
    QStringList names;
    for (const QString& name : kEveryButton)
      if (form->button(name)->isEnabled()) names << name;
    return sortedNames(names);
  }
  // Keyboard focus needs an active window: without one QApplication::focusWidget() returns null
  // and the key tests could not tell where the focus is.
  bool activate() {
    form->activateWindow();
    return QTest::qWaitForWindowActive(form.get());
  }

 private slots:
  void init() {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
    defaultPreferences();
  }

  // Runs after a failed test too, perhaps before a form was made, hence the null check. The form
  // is closed while its shell and database still exist. Unsetting the variable keeps the PDF route
  // from leaking out of printing() into later tests.
  void cleanup() {
    if (form && form->isVisible()) form->close();
    form.reset();
    shell.reset();
    db.reset();
    qunsetenv("TOBRIN_PRINT_PDF");
  }

  // Delete, add and edit are withheld only when SEC is "y" and AUTH is "b"; "y" with "a" gives the
  // ordinary buttons.
  void opening_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("sec");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("empty table") << QStringList{} << "n" << "a" << "Record 0 of 0" << kBrowseEmpty;
    QTest::newRow("five dogs") << kFiveDogs << "n" << "a" << "Record 1 of 5" << kBrowse;
    QTest::newRow("locked, browse-only run") << kFiveDogs << "y" << "b" << "Record 1 of 5" << kBrowseLocked;
    QTest::newRow("locked, authorised run") << kFiveDogs << "y" << "a" << "Record 1 of 5" << kBrowse;
    // The locked list already lacks deletebtn, so an empty table takes nothing further away and
    // the expected list is kBrowseLocked itself.
    QTest::newRow("locked and empty") << QStringList{} << "y" << "b" << "Record 0 of 0"
                                      << without(kBrowseLocked, {});
  }
  void opening() {
    QFETCH(QStringList, names);
    QFETCH(QString, sec);
    QFETCH(QString, auth);
    QFETCH(QString, position);
    QFETCH(QStringList, enabled);
    // Written before the form exists, because the button states are compared straight after
    // opening.
    db->setFields(db->data().Dogsec, {{"SEC", sec.toStdString()}, {"AUTH", auth.toStdString()}});
    openForm(names);
    QCOMPARE(form->statusbar()->panel(0), QString("Doglist"));
    QCOMPARE(form->statusbar()->panel(1), QString("Browse"));
    // QFETCH declares a local named position that hides the method, so the method has to be called
    // through this.
    QCOMPARE(this->position(), position);
    QCOMPARE(enabledButtons(), enabled);
    QCOMPARE(form->mode(), Mode::Browse);
    QCOMPARE(form->findfield(), std::string("name"));
    QVERIFY(nameEdit()->isReadOnly());
    QVERIFY(!memo()->isVisible());
    QCOMPARE(form->findChild<PictureBox*>("image")->file(), db->placeholder());
    QVERIFY(db->log().events.isEmpty());
  }

  // The rule behind the boxes column is that a message comes only when a move starts at the limit
  // it heads for. Arriving there is silent: lastbtn, previousbtn, nextbtn goes 5, 4, 5 without a
  // box, while lastbtn, nextbtn stays on 5 and gives one.
  void navigation_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("boxes");
    const QStringList none;
    const QStringList last{"Message This is the last Record."};
    const QStringList first{"Message This is the first Record."};
    QTest::newRow("next") << kFiveDogs << "nextbtn" << "Record 2 of 5" << "Bella" << none;
    QTest::newRow("last") << kFiveDogs << "lastbtn" << "Record 5 of 5" << "Rexford" << none;
    QTest::newRow("next on the last") << kFiveDogs << "lastbtn,nextbtn" << "Record 5 of 5" << "Rexford" << last;
    QTest::newRow("next reaching the end") << kFiveDogs << "lastbtn,previousbtn,nextbtn" << "Record 5 of 5"
                                           << "Rexford" << none;
    QTest::newRow("last at the end") << kFiveDogs << "lastbtn,lastbtn" << "Record 5 of 5" << "Rexford" << last;
    QTest::newRow("previous on the first") << kFiveDogs << "previousbtn" << "Record 1 of 5" << "Ace" << first;
    QTest::newRow("first just after opening") << kFiveDogs << "firstbtn" << "Record 1 of 5" << "Ace" << first;
    // The record goes 1, 2, 1 and then stays: only the second firstbtn starts at the beginning, so
    // exactly one message is expected.
    QTest::newRow("first at the beginning") << kFiveDogs << "nextbtn,firstbtn,firstbtn" << "Record 1 of 5"
                                            << "Ace" << first;
    QTest::newRow("previous back to the first")
        << kFiveDogs << "nextbtn,nextbtn,previousbtn,previousbtn" << "Record 1 of 5" << "Ace" << none;
    // With no records the next button is still enabled, and the move is answered with the same
    // message as at the last record.
    QTest::newRow("next on an empty table") << QStringList{} << "nextbtn" << "Record 0 of 0" << "" << last;
  }
  void navigation() {
    QFETCH(QStringList, names);
    QFETCH(QString, clicks);
    QFETCH(QString, position);
    QFETCH(QString, name);
    QFETCH(QStringList, boxes);
    openForm(names);
    clickList(clicks);
    QCOMPARE(this->position(), position);
    QCOMPARE(nameEdit()->text(), name);
    // Only the boxes are compared. SOUND is "y" here, so a sound entry accompanies the message in
    // the full event list, as soundPreference() checks.
    QCOMPARE(db->log().boxes(), boxes);
  }

  // The search starts from record 2. "re" fits records 3 and 5 and the first of them wins; "ella"
  // occurs inside Bella but not at its start, so it counts as no match.
  void find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("prefix, case ignored") << "re" << "Record 3 of 5" << "Rex Royal" << QStringList{};
    QTest::newRow("longer prefix") << "REXF" << "Record 5 of 5" << "Rexford" << QStringList{};
    QTest::newRow("whole name") << "max" << "Record 4 of 5" << "Max" << QStringList{};
    QTest::newRow("no match keeps the record")
        << "zed" << "Record 2 of 5" << "Bella" << QStringList{"Information No Match Found."};
    QTest::newRow("not a prefix") << "ella" << "Record 2 of 5" << "Bella"
                                  << QStringList{"Information No Match Found."};
  }
  void find() {
    QFETCH(QString, text);
    QFETCH(QString, position);
    QFETCH(QString, name);
    QFETCH(QStringList, boxes);
    openForm(kFiveDogs);
    // Leaving record 1 first makes the no-match rows meaningful: a search that fell back to the
    // first record would show Ace instead of Bella.
    click("nextbtn");
    click("findbtn");
    QVERIFY(form->findDialog()->isVisible());
    form->findDialog()->setText(text);
    form->findDialog()->findButton()->click();
    // The dialog closes after a failed search as well as after a successful one.
    QVERIFY(!form->findDialog()->isVisible());
    QCOMPARE(this->position(), position);
    QCOMPARE(nameEdit()->text(), name);
    QCOMPARE(db->log().boxes(), boxes);
  }

  // The find button stays enabled on an empty table, so the refusal has to come from the click: a
  // message appears and the dialog does not.
  void findOnEmptyTable() {
    openForm({});
    click("findbtn");
    QVERIFY(!form->findDialog()->isVisible());
    QCOMPARE(db->log().boxes(), QStringList{"Information There are No Records to Find."});
  }

  // The column "at" is the 1-based record to delete. The number stays and the following dog moves
  // into it, so deleting 3 of 5 shows Max as 3 of 4; deleting 5 of 5 has nothing after it and
  // falls back to 4 of 4.
  void deleting_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("name");
    QTest::newRow("middle: the next one follows") << kFiveDogs << 3 << true << "Record 3 of 4" << "Max";
    QTest::newRow("last: the new last stays") << kFiveDogs << 5 << true << "Record 4 of 4" << "Max";
    QTest::newRow("first") << kFiveDogs << 1 << true << "Record 1 of 4" << "Bella";
    QTest::newRow("only one") << QStringList{"Ace"} << 1 << true << "Record 0 of 0" << "";
    QTest::newRow("answered No") << kFiveDogs << 3 << false << "Record 3 of 5" << "Rex Royal";
  }
  void deleting() {
    QFETCH(QStringList, names);
    QFETCH(int, at);
    QFETCH(bool, yes);
    QFETCH(QString, position);
    QFETCH(QString, name);
    openForm(names);
    // The form opens on record 1, so record "at" takes at - 1 steps: three for record 4, none for
    // record 1. None of these steps passes the end, so no message gets into the log.
    for (int i = 1; i < at; ++i) click("nextbtn");
    // The answer has to be in place before the click, because the question is asked and answered
    // while the click is being handled.
    db->log().answerYes = yes;
    click("deletebtn");
    // Compares the complete event list, so a sound or a second box beside the question would fail
    // the test.
    QCOMPARE(db->log().events,
             QStringList{"Warning Deleted Records Cannot be Recovered. Click Yes to Continue Deleting Record?"});
    QCOMPARE(this->position(), position);
    QCOMPARE(nameEdit()->text(), name);
    QCOMPARE(form->mode(), Mode::Browse);
    QCOMPARE(dogs().recordCount(), yes ? names.size() - 1 : names.size());
    // The saved number is the one the record had before deletion, not the one shown afterwards:
    // deleting 5 of 5 leaves 5 here while the status bar says 4 of 4.
    if (yes) QCOMPARE(form->savedrecno(), at);
    if (dogs().recordCount() == 0) QCOMPARE(enabledButtons(), kBrowseEmpty);
  }

  // Closing the form closes the table, so the test opens it again and reads the names from start
  // to end. The missing Rex Royal therefore shows a change in the stored table, not just in the
  // display.
  void deletedRecordsAreGoneFromTheFile() {
    openForm(kFiveDogs);
    clickList("nextbtn,nextbtn,deletebtn");
    form->close();
    QVERIFY(dogs().open().ok());
    QStringList left;
    for (dogs().first(); !dogs().eof(); dogs().next()) left << QString::fromStdString(dogs().text("NAME"));
    dogs().close();
    QCOMPARE(left, (QStringList{"Ace", "Bella", "Max", "Rexford"}));
  }

  void addThenAbortKeepsTheCount() {
    openForm({"Ace", "Bella", "Max"});
    click("addbtn");
    QCOMPARE(form->mode(), Mode::Add);
    QCOMPARE(form->statusbar()->panel(1), QString("Add"));
    QCOMPARE(enabledButtons(), kAdd);
    QVERIFY(nameEdit()->text().isEmpty());
    QCOMPARE(form->findChild<PictureBox*>("image")->file(), db->placeholder());
    QTest::keyClicks(nameEdit(), "Zed");
    click("abortbtn");
    QVERIFY(db->log().boxes().isEmpty());
    QCOMPARE(dogs().recordCount(), 3);
    QCOMPARE(form->mode(), Mode::Browse);
    QCOMPARE(enabledButtons(), kBrowse);
    // A count of 3 would also hold if the typed name had overwritten an existing dog, so the name
    // itself is looked up too.
    QVERIFY(!dogs().locate("NAME", "Zed"));
  }

  void addThenSaveStoresWhatWasTyped() {
    openForm({"Ace"});
    click("addbtn");
    QTest::keyClicks(nameEdit(), "Rex of Tobrin");
    // The memo is hidden until this button is clicked, so it is shown before anything is typed
    // into it.
    click("memobtn");
    QTest::keyClicks(memo(), "Good dog");
    click("savebtn");
    QCOMPARE(form->mode(), Mode::Browse);
    QCOMPARE(enabledButtons(), kBrowse);
    QCOMPARE(position(), QString("Record 2 of 2"));
    QCOMPARE(dogs().text("NAME"), std::string("Rex of Tobrin"));
    QCOMPARE(dogs().text("COMMENT"), std::string("Good dog"));
    // The placeholder is only displayed: the record's IMAGE stays empty, and the picture box falls
    // back to the placeholder for it.
    QVERIFY(dogs().text("IMAGE").empty());
    QCOMPARE(form->findChild<PictureBox*>("image")->file(), db->placeholder());
  }

  void editThenEraseRestores() {
    openForm(kFiveDogs);
    click("editbtn");
    QCOMPARE(form->mode(), Mode::Edit);
    QCOMPARE(enabledButtons(), kEdit);
    QVERIFY(!nameEdit()->isReadOnly());
    // Without the selection the typed letters would be added to "Ace" instead of replacing it.
    nameEdit()->selectAll();
    QTest::keyClicks(nameEdit(), "Zed");
    // Typing reaches the record's field at once, before any save. That is why erasebtn has to
    // restore the field as well as the text box.
    QCOMPARE(dogs().text("NAME"), std::string("Zed"));
    click("erasebtn");
    QCOMPARE(nameEdit()->text(), QString("Ace"));
    QCOMPARE(dogs().text("NAME"), std::string("Ace"));
    // Erasing also ends the edit: the name box is read-only again without a save.
    QVERIFY(nameEdit()->isReadOnly());
  }

  // Opened with no records, so the 65 can only come from the field's definition and not from a
  // stored name.
  void nameEditIsAsWideAsTheField() {
    openForm({});
    QCOMPARE(nameEdit()->maxLength(), 65);
  }

  // In Browse mode a key changes nothing and brings up the mode warning. In Edit mode Enter moves
  // on from the name box, but in the memo it is ordinary text and adds a line break.
  void keys_data() {
    QTest::addColumn<QString>("mode");  // "", "edit" or "edit+memo"
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("focusMoves");
    QTest::addColumn<QString>("memoAfter");
    const QStringList warning{kModeWarning};
    QTest::newRow("Enter in Browse mode") << "" << int(Qt::Key_Return) << warning << false << "About Ace";
    QTest::newRow("Escape in Browse mode") << "" << int(Qt::Key_Escape) << warning << false << "About Ace";
    QTest::newRow("a letter in Browse mode") << "" << int(Qt::Key_X) << warning << false << "About Ace";
    QTest::newRow("Enter in Edit mode") << "edit" << int(Qt::Key_Return) << QStringList{} << true << "About Ace";
    QTest::newRow("Enter in the shown memo")
        << "edit+memo" << int(Qt::Key_Return) << QStringList{} << false << "About Ace\n";
  }
  void keys() {
    QFETCH(QString, mode);
    QFETCH(int, key);
    QFETCH(QStringList, boxes);
    QFETCH(bool, focusMoves);
    QFETCH(QString, memoAfter);
    openForm(kFiveDogs);
    QVERIFY(activate());
    if (mode.startsWith("edit")) click("editbtn");
    QWidget* target = nameEdit();
    if (mode == "edit+memo") {
      click("memobtn");
      QVERIFY(memo()->isVisible());
      target = memo();
      // The expected text is "About Ace" followed by the line break, so the cursor has to stand at
      // the end before Enter is sent.
      memo()->moveCursor(QTextCursor::End);
    }
    target->setFocus();
    // Focus may arrive only after events have been processed, so this waits for it; a key sent
    // earlier would not test the intended focus change.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // Drops whatever the preparing clicks logged, leaving only the result of the one key.
    db->log().events.clear();
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(db->log().boxes(), boxes);
    QCOMPARE(QApplication::focusWidget() != target, focusMoves);
    QCOMPARE(memo()->toPlainText(), memoAfter);
    // Escape is among the tested keys, and it must not close the window as it would a plain
    // dialog.
    QVERIFY(form->isVisible());
    QCOMPARE(dogs().text("NAME"), std::string("Ace"));
  }

  // Hiding the bar takes its 19 pixels off the form, 377 to 358. A value that is neither "y" nor
  // "n" leaves the bar and the height alone.
  void statusBarPreference_data() {
    QTest::addColumn<QString>("statusbar");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("visible");
    QTest::newRow("shown") << "y" << 377 << true;
    QTest::newRow("hidden") << "n" << 358 << false;
    QTest::newRow("neither: left as it was") << "" << 377 << true;
  }
  void statusBarPreference() {
    QFETCH(QString, statusbar);
    QFETCH(int, height);
    QFETCH(bool, visible);
    defaultPreferences({{"STATUSBAR", statusbar.toStdString()}});
    openForm(kFiveDogs);
    QCOMPARE(form->height(), height);
    QCOMPARE(form->statusbar()->isVisible(), visible);
  }

  // Shows the same form object twice, so the second showing has to give back the height that the
  // first one took away: 358 returns to 377.
  void statusBarPreferenceTakesEffectOnNextOpening() {
    defaultPreferences({{"STATUSBAR", "n"}});
    openForm(kFiveDogs);
    form->close();
    defaultPreferences({{"STATUSBAR", "y"}});
    form->show();
    QCOMPARE(form->height(), 377);
    QVERIFY(form->statusbar()->isVisible());
  }

  // Only "y" plays. The click on firstbtn at record 1 is a handy way to raise a box, and the sound
  // has to be logged ahead of it.
  void soundPreference_data() {
    QTest::addColumn<QString>("sound");
    QTest::addColumn<bool>("plays");
    QTest::newRow("y plays") << "y" << true;
    QTest::newRow("n is silent") << "n" << false;
    QTest::newRow("empty is silent") << "" << false;
  }
  void soundPreference() {
    QFETCH(QString, sound);
    QFETCH(bool, plays);
    defaultPreferences({{"SOUND", sound.toStdString()}});
    openForm(kFiveDogs);
    click("firstbtn");
    QStringList expected;
    if (plays) expected << "sound " + db->path("error.wav");
    expected << "Message This is the first Record.";
    QCOMPARE(db->log().events, expected);
  }

  void hintsPreference_data() {
    QTest::addColumn<QString>("hints");
    QTest::addColumn<QString>("findHint");
    QTest::newRow("on") << "y" << "Find a Specific Record by Cats Name  ...";
    QTest::newRow("off") << "n" << "";
  }
  void hintsPreference() {
    QFETCH(QString, hints);
    QFETCH(QString, findHint);
    defaultPreferences({{"HINTS", hints.toStdString()}});
    openForm(kFiveDogs);
    QCOMPARE(form->button("findbtn")->toolTip(), findHint);
    QCOMPARE(form->button("abortbtn")->toolTip(), hints == "y" ? QString("Remove Record just Added ...") : QString());
    // The help button has no hint whether the preference is on or off.
    QVERIFY(form->button("helpbtn")->toolTip().isEmpty());
  }

  void photoPreferenceHidesThePanelOnly() {
    defaultPreferences({{"PHOTO", "n"}});
    openForm(kFiveDogs);
    QVERIFY(!form->findChild<QWidget*>("imagepanel")->isVisible());
    // The photo button is disabled in Browse mode anyway, so the form has to be in Edit mode to
    // show that hiding the panel leaves the button usable.
    click("editbtn");
    QVERIFY(form->button("photobtn")->isEnabled());
  }

  void flatPreference() {
    defaultPreferences({{"FLAT", "n"}});
    openForm(kFiveDogs);
    QVERIFY(!form->button("addbtn")->autoRaise());
  }

  void photoButtonShowsTheChosenPicture_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("PNG") << "PNG";
    QTest::newRow("JPEG") << "JPEG";
    QTest::newRow("BMP") << "BMP";
  }
  void photoButtonShowsTheChosenPicture() {
    QFETCH(QString, format);
    const QString picture = db->writePicture("rex." + format.toLower(), format.toLatin1().constData(), Qt::red);
    openForm(kFiveDogs);
    // Stands in for the user's choice in the selector: the path is written to the current record
    // while the fake selector is in use. It must be set before photobtn is clicked, and the record
    // must already be in Edit mode.
    shell->imageSelectorUse = [&] { QVERIFY(dogs().setText("IMAGE", picture.toStdString()).ok()); };
    click("editbtn");
    click("photobtn");
    QCOMPARE(shell->calls, QStringList{"imageselector"});
    auto* image = form->findChild<PictureBox*>("image");
    QCOMPARE(image->file(), picture);
    // A file name alone would not show that the picture was read; a non-null pixmap means the
    // format was decoded.
    QVERIFY(!image->pixmap().isNull());
    QVERIFY(db->log().boxes().isEmpty());
    click("savebtn");
    QCOMPARE(dogs().text("IMAGE"), picture.toStdString());
  }

  void closingTheSelectorWithoutUseKeepsThePlaceholder() {
    openForm(kFiveDogs);
    click("addbtn");
    click("photobtn");
    QCOMPARE(form->findChild<PictureBox*>("image")->file(), db->placeholder());
    QVERIFY(dogs().text("IMAGE").empty());
  }

  // The damaged file belongs to the second dog, so opening on Ace succeeds and the error appears
  // only on moving to Bella. The two records are appended here, which is why openForm() gets an
  // empty list.
  void unreadablePictureIsAnError() {
    const QString broken = db->path("broken.png");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    db->append(db->data().Dogs, {{{"NAME", "Ace"}}, {{"NAME", "Bella"}, {"IMAGE", broken.toStdString()}}});
    openForm({});
    click("nextbtn");
    QCOMPARE(db->log().boxes().size(), 1);
    QVERIFY(db->log().boxes().first().startsWith("Error "));
    QVERIFY(db->log().boxes().first().contains(broken));
  }

  void toolBarOrder() {
    openForm(kFiveDogs);
    auto* toolbar = form->findChild<QToolBar*>("ToolBar1");
    QStringList order;
    // Separators become "|", so the comparison covers the grouping as well as the order of the
    // buttons.
    for (QAction* action : toolbar->actions())
      order << (action->isSeparator() ? QString("|") : toolbar->widgetForAction(action)->objectName());
    QCOMPARE(order.join(' '), QString("deletebtn | firstbtn nextbtn previousbtn lastbtn findbtn | addbtn abortbtn | "
                                      "editbtn erasebtn | photobtn | memobtn | savebtn | helpbtn | mailbtn | "
                                      "printbtn | exitbtn"));
    QVERIFY(form->button("memobtn")->isCheckable());
    click("editbtn");
    click("memobtn");
    QVERIFY(form->button("memobtn")->isChecked());
    QVERIFY(memo()->isVisible());
    QVERIFY(memo()->geometry().top() < nameEdit()->geometry().top());
    click("memobtn");
    QVERIFY(!memo()->isVisible());
    // In this popup mode the arrow opens the menu, while a click on the button itself still runs
    // its own action; menus() relies on that for helpbtn.
    for (const char* name : {"helpbtn", "printbtn"})
      QCOMPARE(form->button(name)->popupMode(), QToolButton::MenuButtonPopup);
  }

  // Each button shows its own drawn picture at both sizes, and Qt's disabled form of it is grey.
  void toolBarIcons() {
    openForm(kFiveDogs);
    QSet<size_t> pictures;  // by content: no two buttons look alike
    auto* toolbar = form->findChild<QToolBar*>("ToolBar1");
    for (QAction* action : toolbar->actions()) {
      if (action->isSeparator()) continue;
      const QWidget* button = toolbar->widgetForAction(action);
      const QIcon icon = qobject_cast<const QToolButton*>(button)->icon();
      for (int size : {16, 24, 48}) {
        const QImage picture = icon.pixmap(QSize(size, size)).toImage();
        // QIcon::pixmap() may return less than the size asked for, so the width is checked as well
        // as the null state.
        QVERIFY2(!picture.isNull() && picture.width() == size, qPrintable(button->objectName()));
        // One size is enough for telling the buttons apart. Adding the others would put several
        // hashes per button into the set and spoil the count of 17 below.
        if (size == 16) pictures.insert(qHashBits(picture.constBits(), picture.sizeInBytes()));
      }
      const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
          const QRgb p = disabled.pixel(x, y);
          // The gap between the strongest and weakest colour channel is 0 for pure grey. Up to 16
          // is accepted: (120, 124, 130) gives 10 and passes, (200, 120, 120) gives 80 and fails.
          // Fully transparent pixels are not judged.
          const int spread = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
          QVERIFY2(qAlpha(p) == 0 || spread <= 16, qPrintable(button->objectName()));
        }
    }
    QCOMPARE(pictures.size(), 17);
  }

  void menus() {
    openForm(kFiveDogs);
    QCOMPARE(form->helpmenu()->objectName(), QString("helpmenu"));
    QCOMPARE(menuTexts(form->helpmenu()), (QStringList{"About", "", "Tobrin Help", "Dog List Help"}));
    QCOMPARE(form->printermenu()->objectName(), QString("printermenu"));
    QCOMPARE(menuTexts(form->printermenu()), (QStringList{"Current Record", "All Records", "", "Save as PDF..."}));
    // The separator is triggered too but adds no call, so four actions give three calls. The click
    // on helpbtn then repeats the dog list help, and mailbtn adds the last entry.
    for (QAction* action : form->helpmenu()->actions()) action->trigger();
    click("helpbtn");
    click("mailbtn");
    QCOMPARE(shell->calls, (QStringList{"about", "help tobrinhelpmenu_form", "help helpdoglist_form",
                                        "help helpdoglist_form", "mail"}));
  }

  // The form becomes active again whenever a child window closes, and that must not repeat the
  // opening work. The count of 1 is the number of openings in force rather than a running total,
  // since it is 1 again after the form is closed and shown once more.
  void activationRunsOncePerShowing() {
    openForm(kFiveDogs);
    QCOMPARE(dogs().openCount(), 1);
    click("nextbtn");
    QDialog child(form.get());
    // Has to be queued before exec(), which blocks until the dialog ends; the timer fires inside
    // its event loop and closes it.
    QTimer::singleShot(0, &child, &QDialog::accept);
    child.exec();
    QCOMPARE(dogs().openCount(), 1);
    // A repeated activation would have returned the form to record 1; after a real close and show,
    // it does start at 1 again.
    QCOMPARE(position(), QString("Record 2 of 5"));
    click("exitbtn");
    QVERIFY(!form->isVisible());
    QVERIFY(!dogs().isOpen());
    QVERIFY(!db->data().Dogdef.isOpen());
    form->show();
    QCOMPARE(dogs().openCount(), 1);
    QCOMPARE(position(), QString("Record 1 of 5"));
  }

  void closingWhileEditingDropsTheChanges() {
    openForm(kFiveDogs);
    click("editbtn");
    nameEdit()->selectAll();
    QTest::keyClicks(nameEdit(), "Zed");
    form->close();
    // The form's close also closed the table, so it is opened again here; it then stands on the
    // first record, the one that was being edited.
    QVERIFY(dogs().open().ok());
    QCOMPARE(dogs().text("NAME"), std::string("Ace"));
    dogs().close();
  }

  // Each dog takes one page, so five records give 5 pages, and the current record gives 1 for the
  // third dog.
  void printing_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("All Records") << "All Records" << 5 << kFiveDogs;
    QTest::newRow("Current Record") << "Current Record" << 1 << QStringList{"Rex Royal"};
  }
  void printing() {
    QFETCH(QString, entry);
    QFETCH(int, pages);
    QFETCH(QStringList, names);
    const QString pdf = db->path("dogs.pdf");
    // Set before the menu entry is triggered: it names the PDF the report is written to, so the
    // printed result can be read back.
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    openForm(kFiveDogs);
    clickList("nextbtn,nextbtn");
    for (QAction* action : form->printermenu()->actions())
      if (action->text() == entry) action->trigger();
    QCOMPARE(db->log().boxes(), QStringList{"Information The report was saved as " + pdf});
    // Printing must leave the user on the same record, even after All Records has gone through the
    // whole table.
    QCOMPARE(position(), QString("Record 3 of 5"));
    const QString info = runTool("pdfinfo", {pdf});
    // The line break in the pattern keeps an expected 1 from also matching 10 or 12. The check
    // needs the pdfinfo and pdftotext programs on the machine.
    QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
    const QString text = runTool("pdftotext", {pdf, "-"});
    for (const QString& name : names) QVERIFY2(text.contains(name), qPrintable(name));
    if (pages == 1) QVERIFY(!text.contains("Bella"));
  }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below,
// after the class.
TOBRIN_TEST_MAIN("doglist_form", DoglistFormTest)
#include "test_doglist_form.moc"

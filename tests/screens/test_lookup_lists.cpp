// The five lookup lists on the grid screen: what each shows, the editing rules (changes only
// after Insert or Edit, post on the button or on leaving the row, an empty new row dropped,
// delete after "Delete record?" without packing, refresh), the access lock and the memo
// marker of the vet list.

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "screen_fixture.h"
#include "screens/machine/grid/grid_screen.h"
#include "screens/machine/grid/grid_view.h"
#include "screens/machine/grid/memo_box.h"
#include "screens/lists/lookup_lists.h"

using namespace tobrin;
using namespace tobrin::testing;
using enum NavigatorButton;

namespace {

// Alphabetical, as the acquired list shows them, and complete: the delete test relies on there
// being six and on "Gift" standing at index 2.
const QStringList kSourcesInOrder = {"Bred", "Co-owned", "Gift", "Leased", "Purchased", "Rescue"};

// Physical records in a .DBF, deleted ones included: the header's count (bytes 4 to 7).
int physicalRecords(const QString& dbf) {
  QFile file(dbf);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray head = file.read(8);
  // The count is stored lowest byte first: 06 00 00 00 gives 6, and 2C 01 00 00 gives 44 + 256 =
  // 300. The casts to uchar matter because a byte from 80 hex up could otherwise be negative and
  // spoil the sum.
  return uchar(head[4]) | uchar(head[5]) << 8 | uchar(head[6]) << 16 | uchar(head[7]) << 24;
}

}  // namespace

// Drives the real grid screen over a temporary database, with a fake shell that records calls and
// message boxes. Tests act through press, type and goToRow, then compare two views of the result:
// column gives what the grid's model shows, stored gives what a separately opened table finds in
// the file. The difference between the two is what tells a pending change from a posted one.
class LookupListsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<GridScreen> screen;

  // The form name must be one that lookupList knows, since its result is dereferenced. Events
  // logged while opening are cleared, so later checks of the message boxes count just what the
  // test itself caused.
  void open(const QString& formName) {
    screen = std::make_unique<GridScreen>(*shell, *lookupList(formName));
    screen->show();
    db->log().events.clear();
  }
  TableGridModel& model() const { return *screen->model(); }
  GridView& grid() const { return *screen->grid(); }
  Table& table() const { return model().table(); }
  // Reads the rows in display order, including a new row that has not been posted yet.
  QStringList column(int c = 0) const {
    QStringList texts;
    for (int r = 0; r < model().rowCount(); ++r) texts << model().index(r, c).data().toString();
    return texts;
  }
  void press(NavigatorButton which) {
    QToolButton* button = screen->navigator()->button(which);
    // Clicking a disabled button does nothing in Qt and reports nothing, so a press that could
    // have no effect is made to fail here.
    QVERIFY2(button && button->isEnabled(), qPrintable(NavigatorBar::buttonName(which)));
    button->click();
  }
  // Types into the cell editor that Insert or Edit opened.
  void type(const QString& text) {
    auto* editor = qobject_cast<QLineEdit*>(grid().openEditor());
    QVERIFY(editor);
    // The editor is left open on purpose: taking over its text is part of what the following step,
    // such as Post or a move to another row, has to do.
    editor->setText(text);
  }
  // Moves the view's current cell rather than the model's row, so it goes the way a user's click
  // would and triggers whatever leaving a row does.
  void goToRow(int row) { grid().setCurrentIndex(model().index(row, 0)); }
  // What the file holds in file order, read through a table of its own.
  QStringList stored(const QString& file, const char* field) const {
    Table other(db->path(file + ".DBF").toStdString());
    QStringList texts;
    if (!other.open().ok()) return {"cannot open"};
    for (other.first(); !other.eof(); other.next()) texts << QString::fromStdString(other.text(field));
    return texts;
  }

 private slots:
  void init() {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
  }
  void cleanup() {
    // The screen uses the shell and the shell uses the database, so they are taken down in the
    // reverse of the order in which they were made.
    if (screen && screen->isVisible()) screen->close();
    screen.reset();
    shell.reset();
    db.reset();
  }

  void eachListShowsItsTable_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("titles");  // empty: no title row
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("help");
    const QStringList list = {"nbPrior", "nbNext", "nbInsert", "nbDelete", "nbEdit", "nbPost", "nbRefresh"};
    QTest::newRow("acquired") << "acquiredlist_form" << "Acquired List" << QStringList{} << list << "helpacquire_form";
    QTest::newRow("breed") << "breedlist_form" << "Breed List" << QStringList{} << list << "helpbreed_form";
    QTest::newRow("status") << "statuslist_form" << "Status List" << QStringList{} << list << "helpstatus_form";
    QTest::newRow("vendor") << "vendorlist_form" << "Vendor List"
                            << QStringList{"Vendors Name", "Phone #", "Address", "City", "State", "Zip Code", "Miles"}
                            << list << "";
    QTest::newRow("vet") << "vetlist_form" << "Veterinarian and or Clinic  List"
                         << QStringList{"Veterinarinarian or Clinic Name", "Phone #", "Address", "City", "State",
                                        "Zip Code", "Miles", "Comments"}
                         << QStringList{"nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbPost", "nbRefresh"}
                         << "";
  }
  void eachListShowsItsTable() {
    QFETCH(QString, form);
    QFETCH(QString, title);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, buttons);
    QFETCH(QString, help);
    open(form);

    QCOMPARE(screen->objectName(), form);
    QCOMPARE(screen->findChild<QLabel*>("titlelabel")->text(), title);
    QCOMPARE(grid().horizontalHeader()->isHidden(), titles.isEmpty());
    if (titles.isEmpty()) {
      // A list without a title row is expected to have a single column; the others are checked
      // title by title.
      QCOMPARE(model().columnCount(), 1);
    } else {
      QStringList shown;
      for (int c = 0; c < model().columnCount(); ++c) shown << model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      QCOMPARE(shown, titles);
    }
    QStringList names;
    for (QToolButton* b : screen->navigator()->findChildren<QToolButton*>()) names << b->objectName();
    // The lists are compared in order, so a button in the wrong place fails as well as a missing
    // or extra one.
    QCOMPARE(names, buttons);
    auto* helpButton = screen->findChild<QToolButton*>("SpeedButton1");
    // An empty help name in the data row means the help button must not exist at all, as for the
    // vendor and vet lists.
    QCOMPARE(helpButton != nullptr, !help.isEmpty());
    if (helpButton) {
      helpButton->click();
      QCOMPARE(shell->calls, QStringList{"help " + help});
    }
  }

  void navigatorHints() {
    // The vet list is used because it is the one whose navigator has the Last button.
    open("vetlist_form");
    const std::pair<NavigatorButton, const char*> hints[] = {
        {Prior, "Prior record"},   {Next, "Next record"}, {Last, "Last record"}, {Insert, "Insert record"},
        {Delete, "Delete record"}, {Edit, "Edit record"}, {Post, "Post edit"},   {Refresh, "Refresh data"}};
    for (const auto& [which, hint] : hints) QCOMPARE(screen->navigator()->button(which)->toolTip(), QString(hint));
  }

  void acquiredListIsAlphabeticalAndANewEntryTakesItsPlace() {
    open("acquiredlist_form");
    QCOMPARE(column(), kSourcesInOrder);
    press(Insert);
    type("Found");
    press(Post);
    QCOMPARE(column(), (QStringList{"Bred", "Co-owned", "Found", "Gift", "Leased", "Purchased", "Rescue"}));
    // "Found" sorts between "Co-owned" (1) and "Gift" (3 after the insert), so it lands at index
    // 2. Model and view must both follow it there from the end of the list, where it was typed.
    QCOMPARE(model().currentRow(), 2);
    QCOMPARE(grid().currentIndex().row(), 2);
  }

  void aNewBreedIsListedLast() {
    open("breedlist_form");
    const int breeds = model().rowCount();
    press(Insert);
    type("Afghan Hound");
    press(Post);
    QCOMPARE(column().size(), breeds + 1);
    // "Afghan Hound" would come before "Beagle" in an alphabetical list, so finding it last shows
    // that this list keeps the file's order.
    QCOMPARE(column().last(), QString("Afghan Hound"));
    QCOMPARE(stored("breeds", "BREED_LIST").last(), QString("Afghan Hound"));
  }

  void cellsChangeOnlyAfterInsertOrEdit() {
    open("breedlist_form");
    const QModelIndex first = model().index(0, 0);
    QVERIFY(!(model().flags(first) & Qt::ItemIsEditable));
    // The model has to refuse the write by itself, because setData can be called without regard to
    // the item flags.
    QVERIFY(!model().setData(first, "Changed", Qt::EditRole));
    grid().setFocus();
    // Typing on a focused grid cell is a usual way to open an editor, and here it must not.
    QTest::keyClicks(&grid(), "Xyz");
    QVERIFY(!grid().openEditor());
    QCOMPARE(stored("breeds", "BREED_LIST").first(), QString("Beagle"));

    press(Edit);
    QVERIFY(model().flags(first) & Qt::ItemIsEditable);
    QVERIFY2(!(model().flags(model().index(1, 0)) & Qt::ItemIsEditable), "only the row being edited");
  }

  // How the row being edited is left decides what is saved.
  void leavingTheEditedRow_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expectedFirst");
    QTest::newRow("post button") << "post" << "Basset";
    QTest::newRow("another row") << "row" << "Basset";
    QTest::newRow("next button") << "next" << "Basset";
    QTest::newRow("closing the list") << "close" << "Basset";
    QTest::newRow("escape") << "escape" << "Beagle";
  }
  void leavingTheEditedRow() {
    QFETCH(QString, how);
    QFETCH(QString, expectedFirst);
    open("breedlist_form");
    press(Edit);
    // The edited row is row 0, where the list opens, so the first record in the file shows whether
    // "Basset" was saved or "Beagle" kept.
    type("Basset");
    if (how == "post") press(Post);
    if (how == "row") goToRow(3);
    if (how == "next") press(Next);
    if (how == "close") screen->findChild<QPushButton*>("closebtn")->click();
    if (how == "escape") {
      QTest::keyClick(grid().openEditor(), Qt::Key_Escape);  // closes the cell editor
      QTest::keyClick(&grid(), Qt::Key_Escape);              // drops the row's change
      // One more Escape, with nothing being edited, would close the list; the two above must be
      // used up by the cell editor and the row.
      QVERIFY(screen->isVisible());
    }
    QCOMPARE(stored("breeds", "BREED_LIST").first(), expectedFirst);
    // The model is not asked after closing, when its table is no longer open; the file has already
    // given the answer.
    if (how != "close") {
      QVERIFY(!model().editing());
      QCOMPARE(model().index(0, 0).data().toString(), expectedFirst);
    }
    QVERIFY(db->log().boxes().isEmpty());
  }

  void escapeWithNothingEditedClosesTheList() {
    open("breedlist_form");
    QTest::keyClick(&grid(), Qt::Key_Escape);
    QVERIFY(!screen->isVisible());
    // The list opened this table itself, so it must close it too. The next test covers a table
    // that was already open.
    QVERIFY(!table().isOpen());
  }

  // A register screen keeps its breed drop-down filled after the list it opened closes.
  void closingAListLeavesTheTableOpenForTheScreenThatOpenedIt() {
    Table& breeds = db->data().Breed;
    // Opened before the list is, which makes this test the owner: the list must leave the table
    // open and the last line here closes it.
    QVERIFY(breeds.open().ok());
    const int64_t rows = breeds.recordCount();
    open("breedlist_form");
    screen->findChild<QPushButton*>("closebtn")->click();
    QVERIFY(breeds.isOpen());
    QCOMPARE(breeds.recordCount(), rows);
    breeds.close();
  }

  void aNewRowLeftEmptyIsDropped_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("another row") << "row";
    QTest::newRow("prior button") << "prior";
    QTest::newRow("typed and erased") << "erased";
    QTest::newRow("closing the list") << "close";
  }
  void aNewRowLeftEmptyIsDropped() {
    QFETCH(QString, how);
    open("statuslist_form");
    const int before = model().rowCount();
    press(Insert);
    QCOMPARE(model().rowCount(), before + 1);
    // The new row is added at the end, so the old row count is also its index: with 4 rows before,
    // it is row 4 of 5.
    QCOMPARE(model().currentRow(), before);
    if (how == "erased") {
      type("x");
      QVERIFY(grid().finishEditing());
      // The "x" has already reached the row and is now replaced by nothing. The row counts as
      // modified although it is blank, so dropping it must depend on its content and not on the
      // modified flag.
      QVERIFY(model().setData(model().index(before, 0), "", Qt::EditRole));
      QVERIFY(model().modified());
      goToRow(0);
    }
    if (how == "row") goToRow(1);
    if (how == "prior") press(Prior);
    if (how == "close") screen->findChild<QPushButton*>("closebtn")->click();
    // Checked in the file for all the ways of leaving, since a blank record could be written there
    // without showing in the grid.
    QCOMPARE(stored("disp", "STATUS").size(), before);
    if (how != "close") QCOMPARE(model().rowCount(), before);
  }

  void theGridStartsANewRowItself_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Insert key") << int(Qt::Key_Insert);
    QTest::newRow("Down on the last row") << int(Qt::Key_Down);
  }
  void theGridStartsANewRowItself() {
    QFETCH(int, key);
    open("breedlist_form");
    const int rows = model().rowCount();
    // Down starts a new row from the last row, so the test has to stand there first; the Insert
    // key is tried from the same place.
    goToRow(rows - 1);
    QTest::keyClick(&grid(), Qt::Key(key));
    QVERIFY(model().inserting());
    QCOMPARE(model().rowCount(), rows + 1);
    type("Whippet");
    // No Post here: moving away from the new row is what saves it.
    goToRow(0);
    QCOMPARE(stored("breeds", "BREED_LIST").last(), QString("Whippet"));
  }

  void deleteAsksAndDoesNotPack_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("OK, navigator") << true << false;
    QTest::newRow("OK, Ctrl+Delete") << true << true;
    QTest::newRow("Cancel") << false << false;
  }
  void deleteAsksAndDoesNotPack() {
    QFETCH(bool, ok);
    QFETCH(bool, byKey);
    open("acquiredlist_form");
    // Sets the answer the fake message box will give, so it must come before the key or button
    // that asks.
    db->log().answerYes = ok;
    goToRow(2);  // "Gift"
    if (byKey)
      QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
    else
      press(Delete);
    QCOMPARE(db->log().boxes(), QStringList{"Confirm Delete record?"});
    QStringList expected = kSourcesInOrder;
    if (ok) expected.removeAll("Gift");
    QCOMPARE(column(), expected);
    QStringList inFile = stored("obtained", "ACQ_LIST");
    // The file keeps its own record order, so it is sorted before being compared with the
    // alphabetical list. On OK five names are expected, on Cancel all six.
    inFile.sort();
    QCOMPARE(inFile, expected);
    // The deleted record stays in the file.
    QCOMPARE(physicalRecords(db->path("obtained.DBF")), 6);
    // Once "Gift" has gone, "Leased" moves up to index 2, so the row after the deleted one becomes
    // current.
    if (ok) QCOMPARE(model().index(model().currentRow(), 0).data().toString(), QString("Leased"));
  }

  void refreshRereadsTheFile() {
    open("breedlist_form");
    const int rows = model().rowCount();
    {
      // Plays another user of the same file. The block ends its life before Refresh is pressed, so
      // nothing of it is still open then.
      Table other(db->path("breeds.DBF").toStdString());
      QVERIFY(other.open().ok());
      QVERIFY(other.append().ok());
      QVERIFY(other.setText("BREED_LIST", "Vizsla").ok());
      QVERIFY(other.post().ok());
    }
    // The added record must not appear by itself; that makes the next count proof of what Refresh
    // did.
    QCOMPARE(model().rowCount(), rows);
    press(Refresh);
    QCOMPARE(model().rowCount(), rows + 1);
    QCOMPARE(column().last(), QString("Vizsla"));
  }

  void navigatorFollowsTheRowAndTheMode() {
    // Two rows are the fewest that let the first have a Next and the last have none.
    db->append(db->data().Vets, {{{"NAME", "North Clinic"}}, {{"NAME", "South Clinic"}}});
    open("vetlist_form");
    QVERIFY(!screen->navigator()->button(Prior)->isEnabled());
    QVERIFY(screen->navigator()->button(Next)->isEnabled());
    QVERIFY(!screen->navigator()->button(Post)->isEnabled());
    press(Last);
    QCOMPARE(model().currentRow(), 1);
    QVERIFY(!screen->navigator()->button(Next)->isEnabled());
    press(Edit);
    QVERIFY(screen->navigator()->button(Post)->isEnabled());
    QVERIFY(!screen->navigator()->button(Insert)->isEnabled());
    QVERIFY2(!screen->navigator()->button(Refresh)->isEnabled(), "a refresh would drop the edit");
  }

  void addressColumnEditsItsOwnField_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::newRow("vet") << "vetlist_form" << "vets" << "ADD";
    QTest::newRow("vendor") << "vendorlist_form" << "vend" << "ADD1";
  }
  void addressColumnEditsItsOwnField() {
    QFETCH(QString, form);
    QFETCH(QString, file);
    QFETCH(QString, field);
    open(form);
    press(Insert);
    type("Kennel Supplies");
    // Column 2 is Address and column 6 is Miles in both lists, while the field behind Address
    // differs: ADD in one table, ADD1 in the other. The values go straight to the model because
    // the open editor belongs to the name column.
    QVERIFY(model().setData(model().index(model().currentRow(), 2), "12 Mill Lane", Qt::EditRole));
    QVERIFY(model().setData(model().index(model().currentRow(), 6), "4.5", Qt::EditRole));
    press(Post);
    QCOMPARE(stored(file, field.toLatin1().constData()), QStringList{"12 Mill Lane"});
    QCOMPARE(stored(file, "MILES"), QStringList{"4.5"});
    QCOMPARE(stored(file, "RECNO"), QStringList{""});  // neither shown nor written
  }

  void aValueTheTableCannotStoreIsRefusedInTheCell() {
    open("vendorlist_form");
    press(Insert);
    type("Feed Barn");
    // Miles takes a number, so "far" must be turned down at once, in the cell, rather than when
    // the row is posted.
    QVERIFY(!model().setData(model().index(model().currentRow(), 6), "far", Qt::EditRole));
    QCOMPARE(db->log().boxes().size(), 1);
    QVERIFY(db->log().boxes().first().startsWith("Error "));
    QCOMPARE(model().index(model().currentRow(), 6).data().toString(), QString());
    // The refusal concerns the one cell: the row is still being inserted and posts with its name.
    press(Post);
    QCOMPARE(stored("vend", "NAME"), QStringList{"Feed Barn"});
  }

  void theLockLeavesTheListReadOnly_data() {
    QTest::addColumn<QString>("sec");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<bool>("readOnly");
    // Reading only requires both parts: SEC "y" and AUTH "b". Either one alone leaves the list
    // open to changes.
    QTest::newRow("lock off") << "n" << "b" << false;
    QTest::newRow("lock on, browse-only run") << "y" << "b" << true;
    QTest::newRow("lock on, editing run") << "y" << "e" << false;
  }
  void theLockLeavesTheListReadOnly() {
    QFETCH(QString, sec);
    QFETCH(QString, auth);
    QFETCH(bool, readOnly);
    db->setFields(db->data().Dogsec, {{"SEC", sec.toStdString()}, {"AUTH", auth.toStdString()}});
    // The lock is set once, before any list opens, and then tried on all of them. Each open clears
    // the log, so the check for message boxes covers the current list.
    for (const GridDefinition& list : lookupLists()) {
      open(list.formName);
      const int rows = model().rowCount();
      QCOMPARE(screen->navigator()->isEnabled(), !readOnly);
      QCOMPARE(model().readOnly(), readOnly);
      if (readOnly) {
        // Disabling the navigator stops its buttons but not the grid's keys, so these are tried
        // separately, then the model's own calls below.
        QTest::keyClick(&grid(), Qt::Key_Insert);
        QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
        // Down starts a new row from the last one, so the lock is tested where the key would
        // otherwise have an effect.
        goToRow(rows - 1);
        QTest::keyClick(&grid(), Qt::Key_Down);
        QVERIFY(!model().editing());
        QVERIFY(!model().startEdit().ok());
        QVERIFY(!model().startInsert().ok());
        QCOMPARE(model().rowCount(), rows);
        QVERIFY(db->log().boxes().isEmpty());
      }
      screen->close();
    }
  }

  void theVetCommentsColumnMarksAMemo() {
    db->append(db->data().Vets, {{{"NAME", "North Clinic"}, {"COMMENTS", "Open Saturdays"}}, {{"NAME", "South Clinic"}}});
    open("vetlist_form");
    // Column 7 is Comments. It shows a marker in place of the memo's text, and nothing for the
    // clinic that has no comment.
    QCOMPARE(column(7), (QStringList{TableGridModel::kMemoMarker, ""}));
    QVERIFY(!(model().flags(model().index(0, 7)) & Qt::ItemIsEditable));
  }

  // The memo box is editable only while the row is; OK stores its text into the row.
  void theMemoOpensInAMemoBox_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("browsing: read-only") << false << "Open Saturdays";
    QTest::newRow("editing: saved with the row") << true << "Open Saturdays and Sundays";
  }
  void theMemoOpensInAMemoBox() {
    QFETCH(bool, editing);
    QFETCH(QString, expected);
    db->append(db->data().Vets, {{{"NAME", "North Clinic"}, {"COMMENTS", "Open Saturdays"}}});
    open("vetlist_form");
    if (editing) press(Edit);
    // Edit opened an editor in a cell; it is closed so that Return reaches the grid. When browsing
    // there is nothing to close, so the result is not checked.
    grid().finishEditing();
    bool wasEditable = false;
    QString shown;
    // Queued before the key is sent, because the box is modal and the key click does not return
    // until it closes. The lambda then runs inside the box's own event loop.
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<MemoBox*>(QApplication::activeModalWidget());
      // A failure here leaves just the lambda, not the test; the text shown then stays empty and
      // the comparison after the key click fails as well.
      QVERIFY(box);
      shown = box->editor()->toPlainText();
      wasEditable = !box->editor()->isReadOnly();
      // Text set from code goes into a read-only editor too. In the browsing case this makes OK
      // return a changed text, which must still not reach the record.
      box->editor()->setPlainText("Open Saturdays and Sundays");
      box->accept();
    });
    grid().setCurrentIndex(model().index(0, 7));
    QTest::keyClick(&grid(), Qt::Key_Return);
    QCOMPARE(shown, QString("Open Saturdays"));
    QCOMPARE(wasEditable, editing);
    // OK puts the text into the row being edited; it is in the file once the row is posted.
    if (editing) press(Post);
    QCOMPARE(stored("vets", "COMMENTS"), QStringList{expected});
  }
};

TOBRIN_TEST_MAIN("lookup_lists", LookupListsTest)
#include "test_lookup_lists.moc"

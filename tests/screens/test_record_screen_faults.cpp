// Faults once found in the record screens, each shown on the dog list: find while adding,
// a save with nothing being edited, printing an empty list, the tool bar from the keyboard,
// the memo button toggled without a click, buttons whose screens do not exist, and the
// width of the status list.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/doglist/doglist_form.h"
#include "screens/machine/find_dialog.h"
#include "screens/machine/status_panels.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

}  // namespace

class RecordScreenFaultsTest : public QObject {
  Q_OBJECT

  static inline const QStringList kDogs = {"Ace", "Bella", "Rex Royal"};

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<Tdoglist_form> form;

  void openForm(const QStringList& dogs) {
    db->addDogs(dogs);
    form = std::make_unique<Tdoglist_form>(*shell);
    form->show();
    db->log().events.clear();
  }
  Table& dogs() const { return db->data().Dogs; }
  QLineEdit* nameEdit() const { return form->findChild<QLineEdit*>("nameedit"); }

 private slots:
  void init() {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
    db->setFields(db->data().Dogdef, {{"SOUND", "y"}, {"SOUND_NAME", "error.wav"},
                                      {"EXAMPLE", db->placeholder().toStdString()}, {"STATUSBAR", "y"}});
  }

  void cleanup() {
    form.reset();
    shell.reset();
    db.reset();
    qunsetenv("TOBRIN_PRINT_PDF");
  }

  // The find dialog stayed usable after Add; its search dropped the new record and Save
  // then reported success.
  void findCannotDropARecordBeingAdded() {
    openForm(kDogs);
    form->button("findbtn")->click();
    QVERIFY(form->findDialog()->isVisible());
    form->button("addbtn")->click();
    QVERIFY(!form->findDialog()->isVisible());
    QTest::keyClicks(nameEdit(), "Zed");
    emit form->findDialog()->findRequested("bel");  // a search that reached the screen anyway
    QCOMPARE(dogs().state(), Table::State::Insert);
    form->button("savebtn")->click();
    QCOMPARE(dogs().recordCount(), 4);
    QCOMPARE(dogs().text("NAME"), std::string("Zed"));
    QVERIFY(db->log().boxes().isEmpty());
  }

  void saveWithNothingBeingEditedFailsLoudly() {
    openForm(kDogs);
    form->button("editbtn")->click();
    QTest::keyClicks(nameEdit(), "x");
    dogs().cancel();  // the edit ended behind the screen's back
    form->button("savebtn")->click();
    QCOMPARE(db->log().boxes(),
             QStringList{"Error The record was not saved: it was no longer being added or edited, so its changes "
                         "are lost."});
    QCOMPARE(form->mode(), Mode::Browse);
    QCOMPARE(form->statusbar()->panel(1), QString("Browse"));
    QCOMPARE(nameEdit()->text(), QString("Ace"));
  }

  void printingAnEmptyListPrintsItsPage_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("All Records") << "All Records";
    QTest::newRow("Current Record") << "Current Record";
  }
  void printingAnEmptyListPrintsItsPage() {
    QFETCH(QString, entry);
    const QString pdf = db->path("empty.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    openForm({});
    for (QAction* action : form->printermenu()->actions())
      if (action->text() == entry) action->trigger();
    QCOMPARE(db->log().boxes(), QStringList{"Information The report was saved as " + pdf});
    QCOMPARE(test::pdfPageCount(pdf), 1);
  }

  void toolBarWorksFromTheKeyboard() {
    openForm(kDogs);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QToolButton* next = form->button("nextbtn");
    next->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Space);
    QVERIFY(db->log().boxes().isEmpty());
    QCOMPARE(form->statusbar()->panel(2), QString("Record 2 of 3"));
  }

  void memoFollowsTheButtonHoweverItIsToggled() {
    openForm(kDogs);
    auto* memo = form->findChild<QPlainTextEdit*>("memo");
    form->button("memobtn")->toggle();  // as an assistive tool's toggle action does
    QVERIFY(memo->isVisible());
    form->button("memobtn")->setChecked(false);
    QVERIFY(!memo->isVisible());
  }

  void controlsWithoutTheirScreensAreDisabled() {
    shell->missing = {"helpdoglist_form", "tobrinhelpmenu_form", "frmMain"};
    openForm(kDogs);
    QVERIFY(!form->button("helpbtn")->isEnabled());
    QVERIFY(!form->button("mailbtn")->isEnabled());
    QStringList enabled;
    for (QAction* action : form->helpmenu()->actions())
      if (!action->isSeparator() && action->isEnabled()) enabled << action->text();
    QCOMPARE(enabled, QStringList{"About"});
    form->button("editbtn")->click();
    QVERIFY(!form->button("helpbtn")->isEnabled());
    QVERIFY(!form->button("mailbtn")->isEnabled());
    QTest::keyClick(nameEdit(), Qt::Key_F1);
    QVERIFY(shell->calls.isEmpty());
  }

  // Status values are copied into the pups' 20-wide status, so the list is as wide.
  void statusListIsAsWideAsThePupsStatus() {
    Table& disp = db->data().Disp;
    QVERIFY(disp.open().ok());
    const int status = disp.fieldIndex("STATUS");
    QVERIFY(status >= 0);
    QCOMPARE(disp.fields()[size_t(status)].width, 20);
    disp.close();
  }
};

TOBRIN_TEST_MAIN("record_screen_faults", RecordScreenFaultsTest)
#include "test_record_screen_faults.moc"

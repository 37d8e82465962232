// Printing from the screens: "Save as PDF..." writes the pages the printer would get into a
// file the user names, the current record is the one shown whatever the order, a range
// without pages says so, and every screen of the registry is built under its form name.

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "reports/layouts/doglist_report.h"
#include "reports/print_feedback.h"
#include "reports/table_report_source.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/doglist/doglist_form.h"
#include "screens/machine/record_screen.h"
#include "screens/screen_registry.h"
#include "screens/machine/status_panels.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// Checks what reaches paper or a file when a screen prints. init builds a database and a shell on
// it and directs printer output to printer.pdf, so the absence of that file proves that nothing
// went to the printer. The tests then go through the dog list's menu, a probe screen that notes
// page ranges in place of printing, the report call itself and the table of screen factories.
// Questions and messages are read from the database's log, which also supplies the answer to the
// save dialog.
QAction* entry(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

// A screen over the dam register that records the pages it is asked to print.
class PageProbe : public RecordScreen {
 public:
  // definition() is static because it is called before the base class, and so the object, has been
  // constructed.
  explicit PageProbe(Shell& shell) : RecordScreen(shell, definition()) {}
  // The first and last page of each request, in the order they were made.
  QList<std::pair<int64_t, int64_t>> printed;

 protected:
  // Replaces the printing itself, so a test sees which pages the base class chose without making a
  // report.
  void printPages(int64_t first, int64_t last) override { printed << std::pair{first, last}; }

 private:
  static ScreenDefinition definition() {
    ScreenDefinition s;
    s.formName = "pageprobe_form";
    s.statusName = "Dam";
    s.mainTable = "Dams";
    s.otherTables = {"Dogdef"};
    s.findField = "REG_NAME";
    s.findTag = "REG_NAME";
    return s;
  }
};

}  // namespace

// The shell is built on the data and log of db, so it is created after db and released before it.
class PrintingTest : public QObject {
  Q_OBJECT

  static inline const QStringList kDogs = {"Ace", "Bella", "Cora", "Duke", "Rex Royal"};

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;

 private slots:
  void init() {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
    db->setFields(db->data().Dogdef, {{"EXAMPLE", db->placeholder().toStdString()}, {"STATUSBAR", "y"}});
    qputenv("TOBRIN_PRINT_PDF", db->path("printer.pdf").toLocal8Bit());
  }
  void cleanup() {
    shell.reset();
    db.reset();
    // The variable belongs to the whole process and would otherwise outlast the test that set it.
    qunsetenv("TOBRIN_PRINT_PDF");
  }

  void savePdfWritesThePagesThePrinterGets_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("current") << "Current Record" << 1 << QStringList{"Cora"};
    // One page for each of the five dogs; the names are looked for in the text of the whole file.
    QTest::newRow("all") << "All Records" << 5 << kDogs;
  }
  void savePdfWritesThePagesThePrinterGets() {
    // This local name hides the helper function, so the calls below are written ::entry.
    QFETCH(QString, entry);
    QFETCH(int, pages);
    QFETCH(QStringList, names);
    db->addDogs(kDogs);
    Tdoglist_form form(*shell);
    form.show();
    // Two steps from the first dog lead to Cora, record 3.
    form.button("nextbtn")->click();
    form.button("nextbtn")->click();
    // Drops what opening and moving logged, so the count of boxes below concerns the save alone.
    db->log().events.clear();
    QMenu* pdf = form.printermenu()->findChild<QMenu*>("printermenupdf");
    QVERIFY(pdf);
    QCOMPARE(pdf->menuAction()->text(), QString("Save as PDF..."));

    const QString path = db->path("for the buyer.pdf");
    // The answer the save dialog will get; it has to be in place before the entry is triggered.
    db->log().savePath = path;
    ::entry(pdf, entry)->trigger();
    QCOMPARE(db->log().boxes().size(), 2);
    QVERIFY(db->log().boxes()[0].startsWith("Save as ") && db->log().boxes()[0].endsWith("/dog record.pdf"));
    QCOMPARE(db->log().boxes()[1], "Information The report was saved as " + path);
    QCOMPARE(test::pdfPageCount(path), pages);
    const QString text = runTool("pdftotext", {path, "-"});
    for (const QString& name : names) QVERIFY2(text.contains(name), qPrintable(text));
    // The pages went only to the named file, and even after "All Records" the screen still shows
    // record 3.
    QVERIFY(!QFile::exists(db->path("printer.pdf")));
    QCOMPARE(form.statusbar()->panel(2), QString("Record 3 of 5"));

    // The next save starts in the folder the last one went to.
    db->log().events.clear();
    // With no path to answer, only the question is logged, and its proposed folder is what matters
    // here.
    db->log().savePath.clear();
    ::entry(pdf, entry)->trigger();
    QCOMPARE(db->log().boxes(), QStringList{"Save as " + QFileInfo(path).absolutePath() + "/dog record.pdf"});
  }

  void cancelledSaveWritesNothing() {
    db->addDogs(kDogs);
    Tdoglist_form form(*shell);
    form.show();
    db->log().events.clear();
    ::entry(form.printermenu()->findChild<QMenu*>("printermenupdf"), "All Records")->trigger();
    // Only the question appears: no path was set, so no message about a saved report may follow.
    QCOMPARE(db->log().boxes().size(), 1);
    QVERIFY(!QFile::exists(db->path("printer.pdf")));
  }

  // "Current Record" printed the page of the record number, another dog once the find
  // order was selected.
  void currentRecordIsTheRecordShownInAnyOrder() {
    // Stored as Rex, Ace, Bella but ordered by name as Ace, Bella, Rex. Bella is therefore record
    // number 3 and second in the order, so page 2 must be asked for, not page 3.
    db->append(db->data().Dams, {{{"REG_NAME", "Rex"}}, {{"REG_NAME", "Ace"}}, {{"REG_NAME", "Bella"}}});
    PageProbe screen(*shell);
    screen.show();
    QVERIFY(screen.mainTable().selectTag("REG_NAME").ok());
    QVERIFY(screen.mainTable().locate("REG_NAME", "Bella"));
    QCOMPARE(screen.mainTable().recNo(), 3);
    screen.button("printbtn")->click();
    QCOMPARE(screen.printed, (QList<std::pair<int64_t, int64_t>>{{2, 2}}));
  }

  void aRangeWithoutPagesSaysSo_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("said");
    QTest::newRow("one page") << 5 << 5 << "Information Nothing was printed: the report has no page 5.";
    QTest::newRow("pages") << 4 << 9 << "Information Nothing was printed: the report has no pages 4 to 9.";
    // The largest int stands for an open end, which the message words as "or later".
    QTest::newRow("from a page on") << 7 << std::numeric_limits<int>::max()
                                    << "Information Nothing was printed: the report has no page 7 or later.";
  }
  void aRangeWithoutPagesSaysSo() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, said);
    db->addDogs({"Ace", "Bella", "Cora"});
    Table& dogs = db->data().Dogs;
    // No screen is shown in this test, so the table is opened here before the report reads it.
    QVERIFY(dogs.open().ok());
    ReportLayout report = doglistrpt1_form(db->placeholder());
    TableReportSource source(dogs);
    // The result must be false as well as the message shown, so a caller can tell that nothing was
    // printed.
    QVERIFY(!printAndTell(report, source, PageRange{from, to}, nullptr));
    QCOMPARE(db->log().boxes(), QStringList{said});
    QVERIFY(!QFile::exists(db->path("printer.pdf")));
  }

  void everyRegisteredScreenIsBuiltUnderItsFormName() {
    // The minimum keeps the loop from passing on an empty or shortened registry.
    QVERIFY(screenFactories().size() >= 13);
    for (const auto& [name, factory] : screenFactories()) {
      // Each screen is destroyed at the end of its turn, before the next one is built.
      const std::unique_ptr<QDialog> screen = factory(*shell);
      QCOMPARE(screen->objectName(), name);
    }
  }
};

TOBRIN_TEST_MAIN("printing", PrintingTest)
#include "test_printing.moc"

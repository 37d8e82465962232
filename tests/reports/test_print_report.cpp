// Printing through the engine into a PDF (TOBRIN_PRINT_PDF), read back with the poppler
// tools: pages, page ranges, pictures, memo boxes, hooks, errors and where the PDF goes.

#include <QtTest>

#include <QFontInfo>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "fake_source.h"
#include "pdf_probe.h"
#include "reports/print_report.h"
#include "reports/report_fonts.h"

using namespace tobrin;
using test::FakeSource;

namespace {

// Prints small fixtures through printReport into a PDF and reads the file back with the probe
// helpers. kennelLayout and kennelRecords supply five records that fill a page each, so page n
// carries the nth name here, and namesPerPage turns a PDF back into that list. Tests adjust the
// layout's hooks or the records first, then print, then compare the outcome, the PDF and the
// counters the fake source keeps of how it was driven. init has to run before each test, because
// the output path travels through an environment variable that some tests change.
const QStringList kNames = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
// An inch is 96 layout units or 72 points, so an offset of 96 units lands 72 points from the
// margin.
constexpr double kPointsPerUnit = 72.0 / 96.0;

// One record per page: a page header, the name, a picture and a memo box.
ReportLayout kennelLayout() {
  ReportLayout layout;
  layout.title = QStringLiteral("kennel report");
  Band header;
  // The detail band starts below these 60 units, so a detail item at y 96 stands 156 units under
  // the top margin.
  header.height = 60;
  header.items.push_back(label(QRectF(0, 0, 600, 40), QStringLiteral("Kennel Report"),
                               QFont(QStringLiteral("Times New Roman"), 26)));
  layout.pageHeader = header;
  // Two bands of 880 units would need over 18 inches of paper, which is what gives each record its
  // own page.
  layout.detail.height = 880;
  ReportItem name = field(QRectF(96, 96, 400, 30), QStringLiteral("NAME"));
  // Hooks find an item by this name, as hooksCanSwitchItemsOff does; it is separate from the NAME
  // field the item prints.
  name.name = QStringLiteral("name");
  layout.detail.items = {
      label(QRectF(8, 8, 80, 20), QStringLiteral("Name:")),
      name,
      picture(QStringLiteral("photo"), QRectF(200, 150, 275, 275)),
      memo(QRectF(50, 500, 300, 100), QStringLiteral("COMMENT"), QFont(QStringLiteral("Arial"), 12)),
  };
  // Runs for each record before its band is drawn and copies that record's IMAGE into the shared
  // picture item. The name looked up must match the one given to picture() above, since the result
  // is dereferenced directly.
  layout.detail.beforePrint = [](Band& band, ReportSource& source) {
    band.item(QStringLiteral("photo"))->picturePath = source.text(QStringLiteral("IMAGE"));
    return Status::Ok();
  };
  return layout;
}

QList<FakeSource::Record> kennelRecords(const QString& picture) {
  QList<FakeSource::Record> records;
  // No COMMENT is set, so a test of the memo box has to bring its own record.
  for (const QString& name : kNames) records.push_back({{"NAME", name}, {"IMAGE", picture}});
  return records;
}

// The names of kNames found on each page.
QList<QStringList> namesPerPage(const QString& pdf) {
  QList<QStringList> pages;
  for (int page = 1; page <= test::pdfPageCount(pdf); ++page) {
    const QString text = test::pdfPageText(pdf, page);
    QStringList found;
    for (const QString& name : kNames) {
      if (text.contains(name)) found << name;
    }
    // A page without a name still adds an empty list, so index 0 stays page 1 and a missing name
    // shows up in the comparison.
    pages << found;
  }
  return pages;
}

}  // namespace

// Every slot builds its own layout and source, because hooks write into the layout while printing
// and the source records its moves; only the folder, the output path and the picture are shared.
class PrintReportTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString pdf_;
  QString picture_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Pins the default locale so that text formatted through it does not vary with the machine's
    // settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    picture_ = test::writePicture(QDir(dir_.path()), "dog.png", Qt::darkRed);
  }

  void init() {
    pdf_ = dir_.filePath(QStringLiteral("out.pdf"));
    // All tests share one file name; without the removal, the checks that no PDF was written would
    // trip over the previous test's output.
    QFile::remove(pdf_);
    // Set afresh each time, since one test points it at an unwritable path and another unsets it.
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  void printsEveryRecordOnItsOwnPage() {
    ReportLayout layout = kennelLayout();
    FakeSource source(kennelRecords(picture_));

    const PrintOutcome outcome = printReport(layout, source, PageRange::all());

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(outcome.where, PrintOutcome::Where::PdfFile);
    QCOMPARE(outcome.destination, pdf_);
    QCOMPARE(outcome.pages, 5);
    QCOMPARE(test::pdfPageCount(pdf_), 5);
    QCOMPARE(namesPerPage(pdf_), (QList<QStringList>{{"Alpha"}, {"Bravo"}, {"Charlie"}, {"Delta"}, {"Echo"}}));
    // The list has one entry per picture, so this also rules out a second picture on a page.
    QCOMPARE(test::pdfImagePages(pdf_), (QList<int>{1, 2, 3, 4, 5}));
    for (int page = 1; page <= 5; ++page) QVERIFY(test::pdfPageText(pdf_, page).contains("Kennel Report"));
    // The source is opened and closed once for the whole job, not once per page.
    QCOMPARE(source.begun, 1);
    QCOMPARE(source.ended, 1);
  }

  void printsOnlyThePagesOfTheRange_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<QStringList>>("expected");
    QTest::newRow("current record 3") << 3 << 3 << QList<QStringList>{{"Charlie"}};
    QTest::newRow("first record") << 1 << 1 << QList<QStringList>{{"Alpha"}};
    QTest::newRow("all records") << 1 << 5 << QList<QStringList>{{"Alpha"}, {"Bravo"}, {"Charlie"}, {"Delta"}, {"Echo"}};
    // Ranges are clipped to the pages that exist: 4 to 9 of five pages gives pages 4 and 5.
    QTest::newRow("range running past the end") << 4 << 9 << QList<QStringList>{{"Delta"}, {"Echo"}};
    QTest::newRow("range starting before page 1") << 0 << 2 << QList<QStringList>{{"Alpha"}, {"Bravo"}};
  }
  void printsOnlyThePagesOfTheRange() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<QStringList>, expected);
    ReportLayout layout = kennelLayout();
    FakeSource source(kennelRecords(picture_));

    const PrintOutcome outcome = printReport(layout, source, PageRange{from, to});

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    // The outcome counts pages printed, not pages in the report: the range 4 to 9 must report 2.
    QCOMPARE(outcome.pages, int(expected.size()));
    QCOMPARE(namesPerPage(pdf_), expected);
  }

  // Pages outside the range are not drawn, so their records are never read: a broken
  // picture elsewhere in the table does not stop the current record from printing.
  void recordsOutsideTheRangeAreNotRead() {
    ReportLayout layout = kennelLayout();
    QList<FakeSource::Record> records = kennelRecords(picture_);
    records[0]["IMAGE"] = dir_.filePath("missing.png");
    FakeSource source(records);

    const PrintOutcome outcome = printReport(layout, source, PageRange::only(3));

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    // Moves are counted from zero, so page 3 is record 2. The single entry shows that the engine
    // goes straight there without stepping through records 0 and 1.
    QCOMPARE(source.moves, QList<int>{2});
  }

  void aRangeBeyondTheLastPagePrintsNothing() {
    ReportLayout layout = kennelLayout();
    FakeSource source(kennelRecords(picture_));

    const PrintOutcome outcome = printReport(layout, source, PageRange{6, 9});

    // A range with no pages in it is a success that went nowhere, not an error; callers must look
    // at where or pages to tell the difference.
    QVERIFY(outcome.ok());
    QCOMPARE(outcome.where, PrintOutcome::Where::Nowhere);
    QCOMPARE(outcome.pages, 0);
    QVERIFY(!QFile::exists(pdf_));
    QCOMPARE(source.ended, 1);
  }

  void anEmptySourceStillPrintsItsPage() {
    ReportLayout layout = kennelLayout();
    FakeSource source;

    const PrintOutcome outcome = printReport(layout, source, PageRange::all());

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(outcome.pages, 1);
    QCOMPARE(test::pdfPageCount(pdf_), 1);
    const QString text = test::pdfPageText(pdf_, 1);
    QVERIFY(text.contains("Kennel Report"));
    // This label belongs to the detail band, so its absence shows that only the page header was
    // drawn.
    QVERIFY(!text.contains("Name:"));
    QVERIFY(source.moves.isEmpty());
  }

  // Units are 96 to the inch from the margin corner; fonts keep their point size.
  void placesItemsTrueToUnitsAndPoints() {
    ReportLayout layout = kennelLayout();
    FakeSource source(kennelRecords(picture_));
    QVERIFY(printReport(layout, source, PageRange::only(1)).ok());

    const auto words = test::pdfWords(pdf_, 1);
    const auto find = [&](const QString& text) {
      const auto it = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.text == text; });
      // A word that is not found gives a null rectangle, which the checks below turn into a
      // failure.
      return it == words.end() ? QRectF() : it->box;
    };
    const double margin = 36;  // half an inch
    const QRectF name = find("Alpha");  // field at (96, 60 + 96) units
    QVERIFY(!name.isNull());
    // In numbers, the left edge is 36 + 96 × 0.75 = 108 points.
    QVERIFY(qAbs(name.left() - (margin + 96 * kPointsPerUnit)) < 2);
    // Here 36 + 156 × 0.75 = 153 points. The tolerance is wider than for the left edge because the
    // top of a word's box depends on the font's metrics.
    QVERIFY(qAbs(name.top() - (margin + 156 * kPointsPerUnit)) < 4);
    const QRectF header = find("Kennel");  // 26 points high type
    // A word's box is a little taller than the type size: at about 1.1 times, 26 points gives some
    // 29.
    QVERIFY(header.height() > 20 && header.height() < 34);
  }

  void wrapsMemosInsideTheirBox() {
    QStringList words;
    // Padding to three digits makes the words w001 to w300, all distinct and of one length.
    for (int i = 1; i <= 300; ++i) words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    ReportLayout layout = kennelLayout();
    FakeSource source({{{"NAME", "Alpha"}, {"COMMENT", "first\r\nsecond " + words.join(' ')}}});
    QVERIFY(printReport(layout, source, PageRange::all()).ok());

    // The memo box: (50, 500) 300 by 100 units in a detail band that starts at 60.
    const QRectF box(QPointF(36 + 50 * kPointsPerUnit, 36 + 560 * kPointsPerUnit),
                     QSizeF(300 * kPointsPerUnit, 100 * kPointsPerUnit));
    // Rounded tops stand for lines: words on the same line share one entry.
    QSet<int> lineTops;
    QStringList printed;
    for (const test::PdfWord& word : test::pdfWords(pdf_, 1)) {
      // Skips the page header, the name label and the name, which lie outside the memo box by
      // design.
      if (!words.contains(word.text) && word.text != "first" && word.text != "second") continue;
      QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(word.box),
               qPrintable(QStringLiteral("%1 outside the memo box").arg(word.text)));
      lineTops << qRound(word.box.top());
      printed << word.text;
    }
    QCOMPARE(printed.mid(0, 3), (QStringList{"first", "second", "w001"}));
    // The box is 75 points high, room for about five lines of 12 point type.
    QVERIFY(lineTops.size() >= 4);       // the line break and the wrapping both made lines
    QVERIFY(!printed.contains("w300"));  // what does not fit is left out
  }

  void hooksCanSwitchItemsOff() {
    ReportLayout layout = kennelLayout();
    int runs = 0;
    // The layout's own hook runs once per job, while the band's hook runs once per record; the
    // count at the end checks the former.
    layout.beforePrint = [&](ReportLayout&, ReportSource&) {
      ++runs;
      return Status::Ok();
    };
    layout.detail.beforePrint = [](Band& band, ReportSource& source) {
      // Assigned for every record, not just cleared for Bravo: the item is the same object from
      // page to page, so a flag switched off once would stay off for Charlie.
      band.item("name")->enabled = source.text("NAME") != "Bravo";
      return Status::Ok();
    };
    FakeSource source(kennelRecords(picture_));

    QVERIFY(printReport(layout, source, PageRange{1, 3}).ok());

    // Bravo's page is still printed; only its name is missing.
    QCOMPARE(namesPerPage(pdf_), (QList<QStringList>{{"Alpha"}, {}, {"Charlie"}}));
    QCOMPARE(runs, 1);
  }

  void stopsAtTheFirstFailureAndLeavesNoPdf_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("hookError");
    QTest::addColumn<QString>("expected");
    const QString missing = dir_.filePath("missing.png");
    const QString notAPicture = dir_.filePath("notes.png");
    QFile file(notAPicture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("these are notes, not a picture");
    QTest::newRow("missing picture file") << missing << ""
        << QStringLiteral("Cannot open picture file \"%1\". The file does not exist.").arg(missing);
    // The expected text stops at the colon because a reason follows it, so the test compares only
    // the start of the message.
    QTest::newRow("file that is no picture") << notAPicture << ""
        << QStringLiteral("Cannot load picture file \"%1\": ").arg(notAPicture);
    QTest::newRow("hook refuses") << picture_ << "No such litter." << "No such litter.";
  }
  void stopsAtTheFirstFailureAndLeavesNoPdf() {
    QFETCH(QString, picture);
    QFETCH(QString, hookError);
    QFETCH(QString, expected);
    ReportLayout layout = kennelLayout();
    // Kept so that the replacement hook can still load pictures for the records that do not fail.
    const BandHook loadPicture = layout.detail.beforePrint;
    layout.detail.beforePrint = [&](Band& band, ReportSource& source) {
      // Refuses only at the third record, the same one whose picture is replaced below, so all
      // three rows fail at the same place.
      if (!hookError.isEmpty() && source.text("NAME") == "Charlie") return Status::Error(hookError.toStdString());
      return loadPicture(band, source);
    };
    QList<FakeSource::Record> records = kennelRecords(picture_);
    records[2]["IMAGE"] = picture;
    FakeSource source(records);

    const PrintOutcome outcome = printReport(layout, source, PageRange::all());

    QVERIFY(!outcome.ok());
    QVERIFY2(outcome.error.startsWith(expected), qPrintable(outcome.error));
    // Two pages were already drawn when the failure came, yet no partial file may remain.
    QVERIFY(!QFile::exists(pdf_));
    // Delta and Echo are never reached, and the source is still closed.
    QCOMPARE(source.moves, (QList<int>{0, 1, 2}));
    QCOMPARE(source.ended, 1);
  }

  // While page 3 is drawn, the progress window counts the two pages already printed.
  void showsProgressWhilePrinting() {
    ReportLayout layout = kennelLayout();
    QString seen;
    // The hook serves as a window into the running job: it is called while the progress dialog is
    // open, so it can look for it among the application's top-level windows.
    layout.detail.beforePrint = [&](Band&, ReportSource& source) {
      if (source.text("NAME") != "Charlie") return Status::Ok();
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(window);
        if (progress && progress->isVisible()) {
          seen = QStringLiteral("%1: %2 (%3 of %4)").arg(progress->windowTitle(), progress->labelText())
                     .arg(progress->value()).arg(progress->maximum());
        }
      }
      return Status::Ok();
    };
    FakeSource source(kennelRecords(picture_));

    QVERIFY(printReport(layout, source, PageRange::all()).ok());

    // The third page is in progress, but both the label and the bar's value stand at 2.
    QCOMPARE(seen, QStringLiteral("Printing progress: Printing page 2 of 5 (2 of 5)"));
  }

  void saysWhenThePdfCannotBeWritten() {
    // A path that runs through a plain file cannot be created even by a user whom folder
    // permissions would not stop.
    QFile blocker(dir_.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = dir_.filePath("blocker/out.pdf");  // its folder is a file
    qputenv("TOBRIN_PRINT_PDF", unwritable.toUtf8());
    ReportLayout layout = kennelLayout();
    FakeSource source(kennelRecords(picture_));

    const PrintOutcome outcome = printReport(layout, source, PageRange::all());

    QCOMPARE(outcome.error, QStringLiteral("Cannot start printing on %1.").arg(unwritable));
    // The source is closed even when printing never starts.
    QCOMPARE(source.ended, 1);
  }

  void drawsTheOldFontsWithTheirLiberationTwins() {
    // The substitutions must be in place before the fonts below are resolved.
    useReportFonts();
    QCOMPARE(QFontInfo(QFont("Times New Roman", 12)).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(QFontInfo(QFont("Arial", 12)).family(), QStringLiteral("Liberation Sans"));

    ReportLayout layout = kennelLayout();
    FakeSource source(kennelRecords(picture_));
    QVERIFY(printReport(layout, source, PageRange::only(1)).ok());
    // Font names inside a PDF carry no spaces, hence LiberationSerif here and Liberation Serif
    // above.
    const QString fonts = test::pdfFontNames(pdf_).join(' ');
    QVERIFY2(fonts.contains("LiberationSerif"), qPrintable(fonts));
    QVERIFY2(fonts.contains("LiberationSans"), qPrintable(fonts));
  }

  void namesDocumentsPdfsAfterTheReportAndTime() {
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 7));
    const QString path = documentsPdfPath("dog record", when);
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("dog record 2024-03-09 14.05.07.pdf"));
    // A slash would otherwise be read as a folder, so it and the colon become underscores.
    QCOMPARE(QFileInfo(documentsPdfPath("a/b:c", when)).fileName(), QStringLiteral("a_b_c 2024-03-09 14.05.07.pdf"));
  }

  void withoutAPrinterThePdfGoesToTheDocumentsFolder() {
    // With a default printer the job could go to real paper instead of a file.
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a default printer");
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("TOBRIN_PRINT_PDF");
    qputenv("HOME", dir_.path().toUtf8());
    // Qt looks up the documents folder in the user-dirs file under this directory and falls back
    // to Documents under HOME. Both are redirected, so the user's own settings and folder stay out
    // of the test.
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());

    ReportLayout layout = kennelLayout();
    FakeSource source(kennelRecords(picture_));
    const PrintOutcome outcome = printReport(layout, source, PageRange::only(2));

    // Restored before the checks, because a failing QVERIFY returns at once and would leave later
    // tests with the wrong home.
    qputenv("HOME", home);
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is unset again.
    config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(outcome.where, PrintOutcome::Where::PdfFile);
    QCOMPARE(QFileInfo(outcome.destination).absolutePath(), dir_.filePath("Documents"));
    QVERIFY(QFileInfo(outcome.destination).fileName().startsWith("kennel report "));
    QCOMPARE(namesPerPage(outcome.destination), QList<QStringList>{{"Bravo"}});
  }
};

// The class is declared in a .cpp file, so the moc output has to be included after it.
TOBRIN_TEST_MAIN("print_report", PrintReportTest)
#include "test_print_report.moc"

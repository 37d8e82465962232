// Lists printed in columns from rows in memory: every value under its caption, numbers
// right-aligned, the captions again on every page, and rows in the order given.

#include <QtTest>

#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "reports/layouts/column_list_report.h"
#include "reports/print_report.h"
#include "reports/rows_report_source.h"

using namespace tobrin;

namespace {


// The widths, 4.0 and 1.5 inches, are what the positions checked below are worked out from;
// changing one means changing those.
ListColumnsSpec sireList() {
  return {QStringLiteral("Sires for Lowmoor Bess"),
          QStringLiteral("Over 10 generations"),
          {{QStringLiteral("Sire"), QStringLiteral("NAME"), 4.0},
           {QStringLiteral("Inbreeding"), QStringLiteral("COI"), 1.5, Qt::AlignRight}}};
}

// Names and figures hold no spaces and carry the row's number, so each reads back from the PDF as
// one word of its own: row 3 gives Sire3 and 3.25.
QList<RowsReportSource::Row> sires(int count) {
  QList<RowsReportSource::Row> rows;
  for (int i = 1; i <= count; ++i)
    rows.push_back({{"NAME", QStringLiteral("Sire%1").arg(i)}, {"COI", QStringLiteral("%1.25").arg(i)}});
  return rows;
}

// Matches the whole word, so Sire1 does not find Sire10. The pointer goes into the caller's list
// and is good only while that list lives unchanged; it is null when the word is not there.
const test::PdfWord* find(const QList<test::PdfWord>& words, const QString& text) {
  for (const test::PdfWord& word : words)
    if (word.text == text) return &word;
  return nullptr;
}

}  // namespace

class ColumnListReportTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString pdf_;

 private slots:
  void init() {
    pdf_ = dir_.filePath("list.pdf");
    // A PDF left by the test before would otherwise be read as this one's if nothing were printed.
    QFile::remove(pdf_);
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  void everyValueStandsUnderItsCaption() {
    RowsReportSource rows(sires(3));
    ReportLayout report = columnListReport(sireList());
    QVERIFY(printReport(report, rows, PageRange::all()).ok());

    const QList<test::PdfWord> words = test::pdfWords(pdf_, 1);
    for (const char* text : {"Sires", "Over", "Sire", "Inbreeding", "Sire1", "Sire3", "3.25"})
      QVERIFY2(find(words, text), text);
    const double margin = 0.5 * test::kPointsPerInch;
    // The COI column ends 4.0 + 1.5 inches past the margin: 36 + 396 = 432 points. Its text should
    // end 0.08 inch short of that, near 426.2.
    const double coiRight = margin + 5.5 * test::kPointsPerInch;
    for (int i = 1; i <= 3; ++i) {
      const test::PdfWord* name = find(words, QStringLiteral("Sire%1").arg(i));
      const test::PdfWord* coi = find(words, QStringLiteral("%1.25").arg(i));
      QVERIFY(name && coi);
      QCOMPARE_LT(qAbs(name->box.left() - margin), 2.0);
      QCOMPARE_GT(coi->box.left(), margin + 4.0 * test::kPointsPerInch);
      QCOMPARE_LT(qAbs(coi->box.right() - (coiRight - 0.08 * test::kPointsPerInch)), 2.0);  // right-aligned
      QCOMPARE_LT(qAbs(name->box.top() - coi->box.top()), 1.0);                       // one line
      if (i > 1) QCOMPARE_GT(name->box.top(), find(words, QStringLiteral("Sire%1").arg(i - 1))->box.top());
    }
    QCOMPARE_GT(find(words, "Sire1")->box.top(), find(words, "Inbreeding")->box.top());
    QCOMPARE_GT(find(words, "Inbreeding")->box.top(), find(words, "Over")->box.top());
  }

  void theCaptionsComeAgainOnEveryPage() {
    RowsReportSource rows(sires(120));
    ReportLayout report = columnListReport(sireList());
    const PrintOutcome outcome = printReport(report, rows, PageRange::all());
    QVERIFY(outcome.ok());
    QCOMPARE_GT(outcome.pages, 1);
    QStringList printed;
    for (int page = 1; page <= outcome.pages; ++page) {
      const QString text = test::pdfPageText(pdf_, page);
      QVERIFY2(text.contains("Inbreeding"), qPrintable(QString::number(page)));
      QCOMPARE(text.contains("Lowmoor Bess"), page == 1);  // the title on the first page only
      // The caption and the title's first word also start with Sire, so they are left out and only
      // row names are gathered, page after page.
      for (const QString& word : text.split(QRegularExpression("\\s+")))
        if (word.startsWith("Sire") && word != "Sire" && word != "Sires") printed << word;
    }
    QStringList expected;
    for (int i = 1; i <= 120; ++i) expected << QStringLiteral("Sire%1").arg(i);
    // Comparing whole lists catches a row lost, doubled or out of order where one page ends and
    // the next begins.
    QCOMPARE(printed, expected);
  }
};

TOBRIN_TEST_MAIN("column_list_report", ColumnListReportTest)
#include "test_column_list_report.moc"

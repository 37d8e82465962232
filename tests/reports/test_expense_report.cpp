// The expense report: one purchase per page with the line items that record uses, decided
// for each printed record, in their own rows of the left and right halves; the date in its
// long form, the vendor, and the comments box even when empty.

#include <QtTest>

#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "fake_source.h"
#include "pdf_probe.h"
#include "reports/layouts/expense_report.h"
#include "reports/print_report.h"

using namespace tobrin;
using test::FakeSource;

namespace {

// A purchase with the given line items (column -> description, amount); every other column
// is free.
FakeSource::Record purchase(const QString& date, const QString& vendor, const QMap<int, QPair<QString, QString>>& items,
                            const QString& memo = {}) {
  FakeSource::Record record{{"DATE", date}, {"VENDOR", vendor}, {"MEMO", memo}};
  // All 40 pairs are filled, so no column is left undefined. With item 2 given as Kibble and
  // 12.50, L2 and C2 hold those values, while L1 holds kFreeItem and C1 holds "0".
  for (int n = 1; n <= 40; ++n) {
    record[QStringLiteral("L%1").arg(n)] = items.contains(n) ? items[n].first : kFreeItem;
    record[QStringLiteral("C%1").arg(n)] = items.contains(n) ? items[n].second : QStringLiteral("0");
  }
  return record;
}

// Wraps the records in a source that knows the kinds of the columns: DATE is a date in the long
// form and C1 to C40 are currency, which is why a stored "12.50" is expected as $12.50. The other
// columns get no format.
FakeSource ledger(const QList<FakeSource::Record>& records) {
  FakeSource source(records);
  source.formats["DATE"] = {FieldKind::Date, QStringLiteral("dddd, mmmm dd, yyyy")};
  for (int n = 1; n <= 40; ++n) source.formats[QStringLiteral("C%1").arg(n)] = {FieldKind::Currency, {}};
  return source;
}

// Finds the first word that equals the text exactly, so a text with a space in it cannot match.
// The pointer refers into the caller's list and is valid only while that list lives unchanged;
// nullptr means the word is not on the page.
const test::PdfWord* wordOf(const QList<test::PdfWord>& words, const QString& text) {
  for (const test::PdfWord& word : words)
    if (word.text == text) return &word;
  return nullptr;
}

}  // namespace

// Prints purchases to a PDF in a temporary folder and checks both the text of the pages and the
// positions of single words. purchase and ledger build the input, and init clears the old file and
// sets the output path before each test. Positions read from the PDF are in points, 72 to the
// inch, while the layout measures 96 units to the inch.
class ExpenseReportTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString pdf_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // printReport is given no locale, and the expected amounts and dates are written the US
    // English way, so the default is fixed here for the whole run.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }

  void init() {
    pdf_ = dir_.filePath("expense.pdf");
    QFile::remove(pdf_);
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  // The items to leave out are those of each record as it prints, not those of the record
  // that was current when the print started.
  void eachRecordPrintsItsOwnItems() {
    ReportLayout report = expenserpt1_form();
    // The two purchases use no column in common, 2 and 14 against 1, 3 and 21, so an item choice
    // carried over from one record to the other would show on the wrong page.
    FakeSource costs = ledger({
        purchase("2026-12-14", "Northside Feed", {{2, {"Kibble", "12.50"}}, {14, {"Wormer", "7.25"}}}),
        purchase("2026-12-15", "Harbor Pet Supply", {{1, {"Crate", "89.00"}}, {3, {"Shampoo", "4.10"}}, {21, {"Leashes", "15.00"}}}),
    });

    const PrintOutcome outcome = printReport(report, costs, PageRange::all());

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(test::pdfPageCount(pdf_), 2);
    const QString first = test::pdfPageText(pdf_, 1);
    const QString second = test::pdfPageText(pdf_, 2);
    for (const char* text : {"Kibble", "$12.50", "Wormer", "$7.25", "Northside Feed", "Monday, December 14, 2026"})
      QVERIFY2(first.contains(text) && !second.contains(text), text);
    for (const char* text : {"Crate", "$89.00", "Shampoo", "$4.10", "Leashes", "$15.00", "Harbor Pet Supply",
                             "Tuesday, December 15, 2026"})
      QVERIFY2(second.contains(text) && !first.contains(text), text);
    for (const QString& page : {first, second}) {
      // A free column must leave no trace: neither its marker nor the $0.00 that its stored "0"
      // would print as.
      QVERIFY(!page.contains(kFreeItem));
      QVERIFY(!page.contains("$0.00"));
      QVERIFY(page.contains("Date:") && page.contains("Vendor:") && page.contains("Comments:"));
    }
    // The heading belongs to the title band, which prints on the first page only.
    QVERIFY(first.contains("Expense Record"));
    QVERIFY(!second.contains("Expense Record"));
  }

  // Columns 2 and 14 print in rows 2 and 14 of the left half, the description right-aligned
  // against its amount; column 21 opens the right half level with column 1.
  void lineItemsPrintInTheirOwnRows() {
    ReportLayout report = expenserpt1_form();
    FakeSource costs = ledger({purchase("2026-12-14", "Northside Feed",
                                        {{1, {"Collars", "3.00"}}, {2, {"Kibble", "12.50"}}, {14, {"Wormer", "7.25"}},
                                         {21, {"Leashes", "15.00"}}})});

    QVERIFY(printReport(report, costs, PageRange::all()).ok());

    const QList<test::PdfWord> words = test::pdfWords(pdf_, 1);
    const test::PdfWord* collars = wordOf(words, "Collars");
    const test::PdfWord* kibble = wordOf(words, "Kibble");
    const test::PdfWord* kibbleAmount = wordOf(words, "$12.50");
    const test::PdfWord* wormer = wordOf(words, "Wormer");
    const test::PdfWord* leashes = wordOf(words, "Leashes");
    // wordOf may return nullptr, so every pointer is checked before a box is read.
    QVERIFY(collars && kibble && kibbleAmount && wormer && leashes);
    // The distance between rows 1 and 2 is the measure for the checks below: 24.5 units x 72 / 96
    // = 18.4 points, inside the allowed 16 to 20.
    const double row = kibble->box.top() - collars->box.top();
    QVERIFY2(row > 16 && row < 20, qPrintable(QString::number(row)));  // 24.5 units in points
    // From row 2 to row 14 is 12 rows, about 220 points. The tolerance of one point would expose a
    // gap closed up over the free rows between them.
    QVERIFY(qAbs(wormer->box.top() - (kibble->box.top() + 12 * row)) < 1);
    QVERIFY(qAbs(kibbleAmount->box.top() - kibble->box.top()) < 1);
    QVERIFY(kibbleAmount->box.left() > kibble->box.right());
    QVERIFY(kibbleAmount->box.left() - kibble->box.right() < 12);
    QVERIFY(qAbs(kibble->box.right() - wormer->box.right()) < 1);  // right-aligned descriptions
    QVERIFY(qAbs(leashes->box.top() - collars->box.top()) < 1);
    // The page is 612 points wide, so its middle is at 306. The right half's descriptions may
    // start up to 36 points, half an inch, before it.
    QVERIFY(leashes->box.left() > 612 / 2 - 36);
    QVERIFY(kibble->box.right() < 612 / 2);
  }

  void anEmptyMemoPrintsTheCommentsLabel() {
    ReportLayout report = expenserpt1_form();
    FakeSource costs = ledger({purchase("2026-12-14", "Northside Feed", {{2, {"Kibble", "12.50"}}})});
    QVERIFY(printReport(report, costs, PageRange::all()).ok());
    QVERIFY(test::pdfPageText(pdf_, 1).contains("Comments:"));

    // The second print uses the same path, so the first PDF is removed to keep it from being read
    // again.
    QFile::remove(pdf_);
    // This purchase has no line items at all, so a record with all 40 columns free is printed too.
    FakeSource commented = ledger({purchase("2026-12-14", "Northside Feed", {}, "Paid cash at the counter")});
    QVERIFY(printReport(report, commented, PageRange::all()).ok());
    QVERIFY(test::pdfPageText(pdf_, 1).contains("Paid cash at the counter"));
  }

  void oneRecordFillsAPage() {
    const ReportLayout report = expenserpt1_form();
    QCOMPARE(report.paper, QPageSize::Letter);
    QCOMPARE(report.orientation, QPageLayout::Portrait);
    QCOMPARE(report.margins, QMarginsF(48, 48, 48, 48));
    const double room = report.printableSize().height();
    QCOMPARE(report.titleBand->height, 57.0);
    // The room is 960 units: the title's 57 leave 903 for the first detail. A detail of more than
    // 480 keeps a second one off the page.
    QVERIFY(report.titleBand->height + report.detail.height <= room);
    QVERIFY(report.detail.height > room / 2);
    // Item rectangles are measured within the band. An item must end inside the band's height and
    // the printable width of 816 - 96 = 720 units, with half a unit allowed for rounding.
    for (const ReportItem& item : report.detail.items)
      QVERIFY2(item.rect.bottom() <= report.detail.height && item.rect.right() <= report.printableSize().width() + 0.5,
               qPrintable(item.text + item.field));
  }
};

TOBRIN_TEST_MAIN("expense_report", ExpenseReportTest)
#include "test_expense_report.moc"

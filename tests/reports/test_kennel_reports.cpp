// The medical report (one visit per page, with the dog's picture and what the visit cost),
// the boarding customer list (one line per stay, the column captions on every page) and
// the contacts' address list (a block per contact).

#include <QtTest>

#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "fake_source.h"
#include "pdf_probe.h"
#include "reports/layouts/contacts_report.h"
#include "reports/layouts/customer_report.h"
#include "reports/layouts/medical_report.h"
#include "reports/print_report.h"

using namespace tobrin;
using test::FakeSource;

// Prints three different layouts from made-up records and searches the PDF's text for the expected
// lines. The tests go through printed, which prints a report and returns one page's text; the file
// stays at pdf_, so page counts, pictures and further pages can be read afterwards. The
// placeholder picture and the default locale are set up once, and the PDF is cleared before every
// test.
class KennelReportsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString pdf_;
  QString placeholder_;

  // Prints the report and returns the text of the given page, counted from 1. A failed print
  // returns its error message instead, which lacks the expected texts and so makes the caller's
  // checks fail.
  QString printed(ReportLayout& report, FakeSource& source, PageRange range, int page) {
    const PrintOutcome outcome = printReport(report, source, range);
    if (!outcome.ok()) return "error: " + outcome.error;
    return test::pdfPageText(pdf_, page);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // No locale is passed to printReport, so the dollar amounts and the month-first dates expected
    // below need this default.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    placeholder_ = test::writePicture(QDir(dir_.path()), "example.png", Qt::gray);
  }

  void init() {
    pdf_ = dir_.filePath("kennel.pdf");
    QFile::remove(pdf_);
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  void aVisitPrintsWhatItCost() {
    const QString photo = test::writePicture(QDir(dir_.path()), "rex.png", Qt::darkGreen);
    // BAL is stored in the record like the other amounts and agrees with them: 40 + 100 + 15 - 30
    // = 125. The second visit has no amounts and an empty picture name, so it covers the sparse
    // case.
    FakeSource meds({{{"DATE", "2026-03-02"}, {"NAME", "Ridgeway Sable"}, {"VET", "Hillside Clinic"},
                      {"FEE", "40"}, {"XRAY_COST", "100"}, {"XRAY_DATE", "2026-03-04"}, {"RX_TOT", "15"},
                      {"INS", "30"}, {"BAL", "125"}, {"IMAGE_NAME", photo}, {"MEMO", "Hips look good"},
                      {"RX1_D", "Carprofen"}, {"DI", "OFA1"}},
                     {{"DATE", "2026-04-10"}, {"NAME", "Kestrel Dancer"}, {"IMAGE_NAME", ""}}});
    meds.formats["DATE"] = {FieldKind::Date, "dddd, mmmm dd, yyyy"};
    meds.formats["XRAY_DATE"] = {FieldKind::Date, {}};
    for (const char* money : {"FEE", "XRAY_COST", "RX_TOT", "INS", "BAL"}) meds.formats[money] = {FieldKind::Currency, {}};
    ReportLayout report = medicalrpt1_form(placeholder_);

    // simplified turns each run of spaces and line breaks into one space, so a caption and its
    // value can be looked up as one text, such as "Office Call $40.00".
    const QString first = printed(report, meds, PageRange::all(), 1).simplified();

    QCOMPARE(test::pdfPageCount(pdf_), 2);
    for (const char* text : {"Medical Report", "Date Monday, March 02, 2026", "Name: Ridgeway Sable",
                             "Vet or Clinic Name Hillside Clinic", "Office Call $40.00", "CHD X-Ray $100.00",
                             "CHD X-Ray Date 3/4/26", "Medicine $15.00", "Paid by Insurance $30.00",
                             "Out of Pocket $125.00", "Comments:", "Hips look good"})
      QVERIFY2(first.contains(text), text);
    // The single medicines and the X-ray's result are not printed.
    QVERIFY(!first.contains("Carprofen"));
    QVERIFY(!first.contains("OFA1"));
    const QString second = test::pdfPageText(pdf_, 2);
    QVERIFY(second.contains("Kestrel Dancer"));
    // The report's heading is expected on the first page alone, though both visits fill a page of
    // their own.
    QVERIFY(!second.contains("Medical Report"));
    QCOMPARE(test::pdfImagePages(pdf_), (QList<int>{1, 2}));  // the second visit: the placeholder
  }

  void theCustomerListPrintsAStayALine() {
    QList<FakeSource::Record> stays;
    // The day is i % 28 + 1, which stays between 1 and 28 and is always a valid date: stay 1 gets
    // July 2, stay 28 gets July 1. Numbers are padded to two digits because "Customer 1" would
    // also be found inside "Customer 10".
    for (int i = 1; i <= 60; ++i)
      stays.push_back({{"DATE_IN", QStringLiteral("2026-07-%1").arg(i % 28 + 1, 2, 10, QChar('0'))},
                       {"NAME", QStringLiteral("Customer %1").arg(i, 2, 10, QChar('0'))},
                       {"DOG_NAME", QStringLiteral("Dog %1").arg(i, 2, 10, QChar('0'))}});
    FakeSource pens(stays);
    pens.formats["DATE_IN"] = {FieldKind::Date, {}};
    ReportLayout report = pensrpt_form();

    const QString first = printed(report, pens, PageRange::all(), 1);

    const int pages = test::pdfPageCount(pdf_);
    QCOMPARE(pages, 2);  // 25 units a line: some 35 lines to a page
    QVERIFY(first.contains("Customer Report"));
    QVERIFY(first.contains(QRegularExpression("7/2/26\\s+Customer 01\\s+Dog 01")));
    QString all;
    for (int page = 1; page <= pages; ++page) {
      const QString text = test::pdfPageText(pdf_, page);
      QVERIFY(text.contains(QRegularExpression("Date\\s+Customer Name\\s+Dogs Name")));
      // The captions repeat on every page, but the title must appear on page 1 only.
      QCOMPARE(text.contains("Customer Report"), page == 1);
      all += text;
    }
    int from = 0;
    for (int i = 1; i <= 60; ++i) {  // every stay once, in table order
      // Each search starts at the previous hit, so a customer printed too early is not found and
      // indexOf returns -1, which fails the check. Only the first customer may stand at position
      // 0, where from is still 0.
      const int at = int(all.indexOf(QStringLiteral("Customer %1").arg(i, 2, 10, QChar('0')), from));
      QVERIFY2(at > from || (i == 1 && at >= 0), qPrintable(QString::number(i)));
      from = at;
    }
  }

  // The rows vary the parts of the city line. The comma belongs to the state: without one, the
  // postcode follows the city after a space, and a city alone has nothing after it.
  void theAddressListPrintsABlockPerContact_data() {
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("line");
    QTest::newRow("full") << "Springfield" << "IL" << "62704" << "Springfield, IL 62704";
    QTest::newRow("no state") << "Leeds" << "" << "LS1 4AP" << "Leeds LS1 4AP";
    QTest::newRow("city only") << "Oslo" << "" << "" << "Oslo";
  }
  void theAddressListPrintsABlockPerContact() {
    QFETCH(QString, city);
    QFETCH(QString, state);
    QFETCH(QString, zip);
    QFETCH(QString, line);
    // Ann's record is full apart from the parts a row leaves empty. Bert's has only a name and a
    // city, so a contact with most columns missing is printed in every row.
    FakeSource conts({{{"NAME", "Ann Baxter"}, {"ADDRESS", "12 Mill Lane"}, {"CITY", city}, {"STATE", state},
                       {"ZIP", zip}, {"COUNTRY", "Utopia"}, {"PHONE_HOME", "5550101"}, {"PHONE_OFF", "5550102"},
                       {"EMAIL", "ann@example.org"}, {"URL", "www.example.org"}},
                      {{"NAME", "Bert Cole"}, {"CITY", "Dover"}}});
    ReportLayout report = contactsrpt_form();

    const QString text = printed(report, conts, PageRange::all(), 1);

    // Both contacts fit on one page, so the order check below can compare positions within a
    // single text.
    QCOMPARE(test::pdfPageCount(pdf_), 1);
    QVERIFY(text.contains("Contacts"));
    for (const QString& expected : {QString("Ann Baxter"), QString("12 Mill Lane"), line, QString("Utopia"),
                                    QString("Home: 5550101"), QString("Office: 5550102"),
                                    QString("e-mail: ann@example.org"), QString("Web: www.example.org"),
                                    QString("Bert Cole"), QString("Dover")})
      QVERIFY2(text.simplified().contains(expected), qPrintable(expected));
    QVERIFY(text.indexOf("Ann Baxter") < text.indexOf("Bert Cole"));
  }
};

TOBRIN_TEST_MAIN("kennel_reports", KennelReportsTest)
#include "test_kennel_reports.moc"

// Dates in their display formats and amounts in the currency form, as reports print them.

#include <QtTest>

#include "tests/runner/test_main.h"
#include "fake_source.h"
#include "reports/display_format.h"

using namespace tobrin;

// Runs date, currency and record-field values through the formatting functions and compares the
// printed text. Each test slot has a twin ending in _data that fills a table; Qt Test runs the
// slot once per row, and QFETCH picks the row's columns by name. US English is handed to each
// formatting call, so the expected texts do not depend on the machine's own locale.
class DisplayFormatTest : public QObject {
  Q_OBJECT

 private slots:
  void formatsDates_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    const QDate june5(2023, 6, 5);  // a Monday
    QTest::newRow("full weekday, month, two-digit day") << june5 << "dddd, mmmm dd, yyyy" << "Monday, June 05, 2023";
    QTest::newRow("abbreviated weekday") << june5 << "ddd, mmmm dd, yyyy" << "Mon, June 05, 2023";
    QTest::newRow("two-digit day past nine") << QDate(1999, 12, 31) << "dddd, mmmm dd, yyyy" << "Friday, December 31, 1999";
    QTest::newRow("upper-case letters") << june5 << "DDDD, MMMM DD, YYYY" << "Monday, June 05, 2023";
    // Unequal day and month, 5 and 6, show that d comes out as the day and m as the month: a swap
    // would give 6/5/23.
    QTest::newRow("day and month numbers") << june5 << "d/m/yy" << "5/6/23";
    QTest::newRow("padded numbers") << june5 << "mm-dd-yyyy" << "06-05-2023";
    QTest::newRow("abbreviated month") << june5 << "dd mmm yyyy" << "05 Jun 2023";
    QTest::newRow("leap day") << QDate(2024, 2, 29) << "dddd, mmmm dd, yyyy" << "Thursday, February 29, 2024";
    QTest::newRow("no format: short date") << june5 << "" << "6/5/23";
    // QDate() is an invalid date. The format is a full one, so the blank result has to come from
    // the date.
    QTest::newRow("invalid date prints nothing") << QDate() << "dddd, mmmm dd, yyyy" << "";
  }
  void formatsDates() {
    QFETCH(QDate, date);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(formatDate(date, format, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
  }

  void formatsCurrency_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cents") << 12.5 << "$12.50";
    QTest::newRow("thousands") << 1234.0 << "$1,234.00";
    // A real zero prints as $0.00. Only an amount with no value stays blank, as the INS row
    // further down expects.
    QTest::newRow("zero") << 0.0 << "$0.00";
  }
  void formatsCurrency() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(formatCurrency(amount, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
  }

  // The field's kind decides its printed form; empty dates and amounts print nothing.
  void displayTextFollowsTheFieldsFormat_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date with a display format") << "BIRTH_DATE" << "Monday, June 05, 2023";
    QTest::newRow("date without one") << "XRAY_DATE" << "6/5/23";
    QTest::newRow("empty date") << "ACQ_DATE" << "";
    QTest::newRow("currency") << "FEE" << "$45.00";
    QTest::newRow("empty currency") << "INS" << "";
    QTest::newRow("text") << "NAME" << "Rex";
  }
  void displayTextFollowsTheFieldsFormat() {
    QFETCH(QString, field);
    QFETCH(QString, expected);
    test::FakeSource source({{{"BIRTH_DATE", "2023-06-05"}, {"XRAY_DATE", "2023-06-05"},
                              {"ACQ_DATE", ""}, {"FEE", "45"}, {"INS", ""}, {"NAME", "Rex"}}});
    // NAME has no entry here, and its row expects the stored text unchanged. XRAY_DATE is
    // registered as a date but with no pattern.
    source.formats = {{"BIRTH_DATE", {FieldKind::Date, "dddd, mmmm dd, yyyy"}},
                      {"XRAY_DATE", {FieldKind::Date, ""}},
                      {"ACQ_DATE", {FieldKind::Date, "dddd, mmmm dd, yyyy"}},
                      {"FEE", {FieldKind::Currency, ""}},
                      {"INS", {FieldKind::Currency, ""}}};
    // displayText gets no record number, so the source must already stand on the record to read.
    source.moveTo(0);
    QCOMPARE(displayText(source, field, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
  }
};

TOBRIN_TEST_MAIN("display_format", DisplayFormatTest)
#include "test_display_format.moc"

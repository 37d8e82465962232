// The ledger's day totals: the sum of the subtotals of each date, exact to the cent, from
// one pass over the expense records; and the plain text the status bar shows them in.

#include <QTest>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "screen_fixture.h"
#include "screens/cost/day_totals.h"

using namespace tobrin;
using namespace tobrin::testing;

using Rows = std::vector<std::map<std::string, std::string>>;
// QTest columns need their types registered as metatypes. The macro cannot take the full type,
// whose comma would split it into two arguments, hence the alias.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(std::optional<int64_t>)

namespace {

std::map<std::string, std::string> purchase(const std::string& date, const std::string& subtotal) {
  return {{"DATE", date}, {"VENDOR", "Northside Feed"}, {"D_SUBTOT", subtotal}};
}

std::optional<Date> dateOf(const QString& iso) {
  if (iso.isEmpty()) return std::nullopt;
  const QDate d = QDate::fromString(iso, Qt::ISODate);
  return Date{std::chrono::year{d.year()}, std::chrono::month{unsigned(d.month())}, std::chrono::day{unsigned(d.day())}};
}

}  // namespace

// Checks DayTotals apart from the form, on a database filled by each test. build() goes through
// the open table, and find() then answers for a date in whole cents, or with no value when no
// record has that date. The tests open and close the table themselves, because build() is given an
// open one.
class DayTotalsTest : public QObject {
  Q_OBJECT

 private slots:
  void totalsByDate_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("date");
    QTest::addColumn<std::optional<int64_t>>("cents");
    // The dates alternate so that the records of one day are not neighbours: 3.40 and 0.60 of the
    // 15th have other days between them and still have to add up to 400 cents.
    const Rows spread = {purchase("2026-12-14", "10"), purchase("2026-12-15", "3.40"), purchase("2026-12-14", "15"),
                         purchase("2026-12-16", "1.00"), purchase("2026-12-15", "0.60")};
    QTest::newRow("two records of a day") << spread << "2026-12-14" << std::optional<int64_t>(2500);
    QTest::newRow("records apart in the file") << spread << "2026-12-15" << std::optional<int64_t>(400);
    QTest::newRow("one record") << spread << "2026-12-16" << std::optional<int64_t>(100);
    QTest::newRow("a date no record has") << spread << "2026-12-17" << std::optional<int64_t>();
    QTest::newRow("no drift: 0.10 + 0.20")
        << Rows{purchase("2026-01-02", "0.10"), purchase("2026-01-02", "0.20")} << "2026-01-02"
        << std::optional<int64_t>(30);
    QTest::newRow("ten dimes") << Rows(10, purchase("2026-01-02", "0.10")) << "2026-01-02"
                               << std::optional<int64_t>(100);
    QTest::newRow("an empty subtotal counts as 0")
        << Rows{purchase("2026-01-02", ""), purchase("2026-01-02", "2.25")} << "2026-01-02"
        << std::optional<int64_t>(225);
    QTest::newRow("a refund") << Rows{purchase("2026-01-02", "20"), purchase("2026-01-02", "-4.05")} << "2026-01-02"
                              << std::optional<int64_t>(1595);
    QTest::newRow("an empty ledger") << Rows{} << "2026-01-02" << std::optional<int64_t>();
  }
  void totalsByDate() {
    QFETCH(Rows, rows);
    QFETCH(QString, date);
    QFETCH(std::optional<int64_t>, cents);
    TestDatabase db;
    db.append(db.data().Costs, rows);
    Table& costs = db.data().Costs;
    QVERIFY(costs.open().ok());
    // With several rows this puts the table on a record other than the first, so a pass that did
    // not return to it would show in the comparison of recNo() below.
    costs.last();
    const int64_t at = costs.recNo();

    DayTotals totals;
    QVERIFY(totals.build(costs).ok());

    QCOMPARE(totals.find(dateOf(date)), cents);
    QCOMPARE(costs.recNo(), at);  // the ledger stays on the record it shows
    costs.close();
  }

  void aDeletedRecordIsNotCounted() {
    TestDatabase db;
    db.append(db.data().Costs, {purchase("2026-12-14", "10"), purchase("2026-12-14", "15")});
    Table& costs = db.data().Costs;
    QVERIFY(costs.open().ok());
    costs.first();
    QVERIFY(costs.deleteRecord().ok());

    DayTotals totals;
    QVERIFY(totals.build(costs).ok());

    // The first record, of 10, was deleted, so the 15 remains.
    QCOMPARE(totals.find(dateOf("2026-12-14")), std::optional<int64_t>(1500));
    costs.close();
  }

  void plainText_data() {
    QTest::addColumn<qlonglong>("cents");
    QTest::addColumn<QString>("text");
    // Trailing zeros are dropped, and the point too when nothing follows it, but the zero in 25.05
    // holds a place and stays. For -405 the sign has to appear once, in front, and not again in
    // the cents.
    QTest::newRow("whole") << 2500LL << "25";
    QTest::newRow("tenths") << 2550LL << "25.5";
    QTest::newRow("hundredths") << 2505LL << "25.05";
    QTest::newRow("under one") << 30LL << "0.3";
    QTest::newRow("zero") << 0LL << "0";
    QTest::newRow("negative") << -405LL << "-4.05";
  }
  void plainText() {
    QFETCH(qlonglong, cents);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(plainAmount(cents)), text);
  }
};

TOBRIN_TEST_MAIN("day_totals", DayTotalsTest)
#include "test_day_totals.moc"

// The breeding calendar: the projected whelp date across month and year ends and leap
// years, the whelping window over one to three mating dates, and the 8-week day.

#include <QTest>

#include "tests/runner/test_main.h"
#include "screens/mating/whelping.h"

using namespace tobrin;

namespace {

// Checks the breeding date calculations from tables of ISO dates. Each _data slot supplies the
// rows and the slot of the same name runs once for each of them. day() turns a cell into a date,
// with an empty cell standing for a date not entered, and iso() turns the result back, so that
// comparisons are made on text and a failure prints readable dates.
std::optional<Date> day(const QString& iso) {
  if (iso.isEmpty()) return std::nullopt;
  const QDate d = QDate::fromString(iso, Qt::ISODate);
  return Date{std::chrono::year{d.year()}, std::chrono::month{unsigned(d.month())}, std::chrono::day{unsigned(d.day())}};
}

// A missing result becomes "none", which no ISO date can equal. The casts are needed because the
// chrono year, month and day convert to numbers only explicitly.
QString iso(const std::optional<Date>& date) {
  if (!date) return "none";
  return QDate(int(date->year()), unsigned(date->month()), unsigned(date->day())).toString(Qt::ISODate);
}

}  // namespace

class WhelpingTest : public QObject {
  Q_OBJECT

 private slots:
  void projectedWhelpDate_data() {
    QTest::addColumn<QString>("mated");
    QTest::addColumn<int>("gest");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1 March + 63 = 3 May") << "2025-03-01" << 63 << "2025-05-03";
    QTest::newRow("1 March of a leap year + 63 = 3 May") << "2024-03-01" << 63 << "2024-05-03";
    QTest::newRow("across February of a leap year") << "2024-01-01" << 63 << "2024-03-04";
    QTest::newRow("across February of a common year") << "2025-01-01" << 63 << "2025-03-05";
    QTest::newRow("across the year end") << "2025-11-15" << 63 << "2026-01-17";
    // 3 days are left in December and 31 in January, which makes 34; the other 29 end on 29
    // February.
    QTest::newRow("onto 29 February") << "2023-12-28" << 63 << "2024-02-29";
    QTest::newRow("month end to month end") << "2025-01-31" << 28 << "2025-02-28";
    QTest::newRow("century leap year 2000") << "2000-02-01" << 28 << "2000-02-29";
    // With a gestation of 0 days the result is the mating date itself, not a missing date.
    QTest::newRow("GEST empty counts 0") << "2025-03-01" << 0 << "2025-03-01";
    QTest::newRow("no first mating date") << "" << 63 << "none";
  }
  void projectedWhelpDate() {
    QFETCH(QString, mated);
    QFETCH(int, gest);
    QFETCH(QString, expected);
    // The tobrin:: prefix is needed: inside the class the plain name finds this slot, which takes
    // no arguments, and not the function under test.
    QCOMPARE(iso(tobrin::projectedWhelpDate(day(mated), gest)), expected);
  }

  void whelpingWindow_data() {
    QTest::addColumn<QString>("mated1");
    QTest::addColumn<QString>("mated2");
    QTest::addColumn<QString>("mated3");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The window opens 58 days after the earliest mating and closes 68 days after the latest. From
    // 1 March alone that is 28 April to 8 May.
    QTest::newRow("one mating") << "2025-03-01" << "" << "" << "2025-04-28" << "2025-05-08";
    QTest::newRow("three matings") << "2025-03-01" << "2025-03-03" << "2025-03-05" << "2025-04-28" << "2025-05-12";
    QTest::newRow("second left empty") << "2025-03-01" << "" << "2025-03-04" << "2025-04-28" << "2025-05-11";
    // The earliest and latest dates count, not the first and last boxes: 1 March opens the window
    // though it was entered second, and 5 March closes it on 12 May.
    QTest::newRow("dates out of order") << "2025-03-05" << "2025-03-01" << "" << "2025-04-28" << "2025-05-12";
    QTest::newRow("only a second date") << "" << "2025-03-01" << "" << "2025-04-28" << "2025-05-08";
    QTest::newRow("across the year end") << "2025-11-20" << "2025-11-22" << "" << "2026-01-17" << "2026-01-29";
    QTest::newRow("no mating date") << "" << "" << "" << "none" << "none";
  }
  void whelpingWindow() {
    QFETCH(QString, mated1);
    QFETCH(QString, mated2);
    QFETCH(QString, mated3);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const auto window = tobrin::whelpingWindow(day(mated1), day(mated2), day(mated3));
    // Without any mating date there is no window at all, so both ends read "none"; from and to
    // must not be touched then.
    QCOMPARE(window ? iso(window->from) : QString("none"), from);
    QCOMPARE(window ? iso(window->to) : QString("none"), to);
  }

  void eightWeeksOld_data() {
    QTest::addColumn<QString>("whelped");
    QTest::addColumn<QString>("expected");
    QTest::newRow("within the year") << "2025-05-03" << "2025-06-28";
    QTest::newRow("across the year end") << "2025-11-20" << "2026-01-15";
    // Eight weeks are 56 days: 21 to the end of January, 29 for February, then 6 into March.
    QTest::newRow("over 29 February") << "2024-01-10" << "2024-03-06";
    QTest::newRow("not whelped yet") << "" << "none";
  }
  void eightWeeksOld() {
    QFETCH(QString, whelped);
    QFETCH(QString, expected);
    QCOMPARE(iso(tobrin::eightWeeksOld(day(whelped))), expected);
  }
};

TOBRIN_TEST_MAIN("whelping", WhelpingTest)
#include "test_whelping.moc"

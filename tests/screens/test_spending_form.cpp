// The year's spending window over a small ledger made here: the bars and the tables hold the
// test's own sums to the cent (purchases on the first and last days of months and of the
// year, more vendors than ten so the rest become "others"), the year chooser changes them,
// a year without purchases shows nothing spent and says so, the printed page carries the
// title, both charts and every figure, and the ledger's button, print menu entry, Help and
// F1 reach what they should.

#include <map>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/cost/cost_form.h"
#include "screens/cost/spending_form.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

struct Purchase {
  const char* date;
  QString vendor;
  std::string amount;  // as the ledger holds it
  int64_t cents;       // the same, for the test's own sums
};

// 2026 from its first day to its last, the day before it and a purchase of 2024; Hale
// Veterinary buys on a month's last and the next month's first day. Twelve vendors of
// 1.01 to 12.12 bring the year's vendors to fifteen.
std::vector<Purchase> ledger() {
  std::vector<Purchase> purchases = {
      {"2024-05-05", "Old Mill Feed", "40.00", 4000},
      {"2025-12-31", "Northside Feed", "500.00", 50000},
      {"2026-01-01", "Northside Feed", "12.34", 1234},
      {"2026-01-31", "Hale Veterinary", "0.10", 10},
      {"2026-02-01", "Hale Veterinary", "0.20", 20},
      {"2026-02-28", "Kennel Supply", "1234.56", 123456},
      {"2026-12-31", "Kennel Supply", "7.01", 701},
  };
  for (int i = 1; i <= 12; ++i)
    purchases.push_back({"2026-06-15", QString("Vendor %1").arg(QChar('A' + i - 1)),
                         QByteArray::number(i * 1.01, 'f', 2).toStdString(), i * 101});
  return purchases;
}

int64_t monthSum(const std::vector<Purchase>& purchases, int year, int month) {
  int64_t sum = 0;
  for (const Purchase& p : purchases) {
    const QDate day = QDate::fromString(p.date, Qt::ISODate);
    if (day.year() == year && day.month() == month) sum += p.cents;
  }
  return sum;
}

// The bars of a chart, in cents, in the order they stand along its axis, with their names.
struct Bars {
  QStringList names;
  QList<int64_t> cents;
};
Bars barsOf(const QChartView* view) {
  Bars bars;
  const QList<QAbstractSeries*> series = view->chart()->series();
  if (series.size() != 1) return bars;
  auto* bar = static_cast<QAbstractBarSeries*>(series.first());
  const QList<QAbstractAxis*> axes = bar->attachedAxes();
  for (QAbstractAxis* axis : axes)
    if (auto* names = qobject_cast<QBarCategoryAxis*>(axis)) bars.names = names->categories();
  if (!bar->barSets().isEmpty())
    for (int i = 0; i < bar->barSets().first()->count(); ++i)
      bars.cents << qRound64(bar->barSets().first()->at(i) * 100);
  return bars;
}

QStringList rowsOf(const QTableWidget* table) {
  QStringList rows;
  for (int row = 0; row < table->rowCount(); ++row)
    rows << table->item(row, 0)->text() + " " + table->item(row, 1)->text();
  return rows;
}

const QStringList kMonthRows2026 = {
    "January $12.44",  "February $1,234.76", "March $0.00",     "April $0.00",
    "May $0.00",       "June $78.78",        "July $0.00",      "August $0.00",
    "September $0.00", "October $0.00",      "November $0.00",  "December $7.01",
    "The year's total $1,332.99"};
const QStringList kVendorRows2026 = {
    "Kennel Supply $1,241.57", "Northside Feed $12.34", "Vendor L $12.12", "Vendor K $11.11",
    "Vendor J $10.10",         "Vendor I $9.09",        "Vendor H $8.08",  "Vendor G $7.07",
    "Vendor F $6.06",          "Vendor E $5.05",        "others $10.40",   "The year's total $1,332.99"};

}  // namespace

class SpendingFormTest : public QObject, public ScreenFixture<Tcost_form> {
  Q_OBJECT

  std::unique_ptr<Tspending_form> window;

  void fill(const std::vector<Purchase>& purchases) {
    Rows rows;
    for (const Purchase& p : purchases)
      rows.push_back({{"DATE", p.date}, {"VENDOR", p.vendor.toStdString()}, {"D_SUBTOT", p.amount}});
    db->append(db->data().Costs, rows);
  }
  // The window over the ledger as the ledger screen would show it.
  void openWindow(std::function<void()> help = {}) {
    QVERIFY(db->data().Costs.open().ok());
    window = std::make_unique<Tspending_form>(db->data().Costs, std::move(help));
    window->showLedger();
    window->show();
  }
  template <class W>
  W* part(const char* name) const {
    W* found = window->findChild<W*>(name);
    if (!found) qFatal("no %s", name);
    return found;
  }
  QStringList years() const {
    QStringList listed;
    auto* box = part<QComboBox>("yearbox");
    for (int i = 0; i < box->count(); ++i) listed << box->itemText(i);
    return listed;
  }
  // Runs `then` on the modal window that `act` opens, then closes it.
  void onModal(const std::function<void()>& act, const std::function<void(QWidget*)>& then) {
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      QVERIFY(modal);
      seen = true;
      then(modal);
      modal->close();
    });
    act();
    QVERIFY(seen);
  }

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void init() { start(); }
  void cleanup() {
    window.reset();
    stop();
  }

  void barsAndTablesHoldTheYearsTotalsToTheCent() {
    const std::vector<Purchase> purchases = ledger();
    fill(purchases);
    openWindow();
    QCOMPARE(years(), (QStringList{"2026", "2025", "2024"}));
    QCOMPARE(part<QComboBox>("yearbox")->currentText(), QString("2026"));

    const Bars months = barsOf(part<QChartView>("monthchart"));
    QCOMPARE(months.names.size(), 12);
    QCOMPARE(months.names.first(), QLocale().standaloneMonthName(1, QLocale::ShortFormat));
    QList<int64_t> expected;
    for (int month = 1; month <= 12; ++month) expected << monthSum(purchases, 2026, month);
    QCOMPARE(months.cents, expected);
    QCOMPARE(rowsOf(part<QTableWidget>("monthtable")), kMonthRows2026);

    // The largest vendor at the top of the chart, which lists its bars from the bottom up.
    Bars vendors = barsOf(part<QChartView>("vendorchart"));
    std::reverse(vendors.names.begin(), vendors.names.end());
    std::reverse(vendors.cents.begin(), vendors.cents.end());
    QCOMPARE(vendors.names, (QStringList{"Kennel Supply", "Northside Feed", "Vendor L", "Vendor K", "Vendor J",
                                         "Vendor I", "Vendor H", "Vendor G", "Vendor F", "Vendor E", "others"}));
    QCOMPARE(vendors.cents,
             (QList<int64_t>{124157, 1234, 1212, 1111, 1010, 909, 808, 707, 606, 505, 404 + 303 + 202 + 101 + 30}));
    QCOMPARE(rowsOf(part<QTableWidget>("vendortable")), kVendorRows2026);

    QCOMPARE(part<QLabel>("totallabel")->text(), QString("Spent in 2026: $1,332.99"));
    QVERIFY(part<QLabel>("emptynote")->isHidden());
  }

  // Picking another year shows that year's purchases alone; picking back restores the first.
  void choosingAYearShowsItsOwnTotals() {
    fill(ledger());
    openWindow();
    auto* yearbox = part<QComboBox>("yearbox");
    yearbox->setFocus();
    QTest::keyClick(yearbox, Qt::Key_Down);
    QCOMPARE(yearbox->currentText(), QString("2025"));
    QList<int64_t> december(12, 0);
    december[11] = 50000;
    QCOMPARE(barsOf(part<QChartView>("monthchart")).cents, december);
    QCOMPARE(barsOf(part<QChartView>("vendorchart")).names, QStringList{"Northside Feed"});
    QCOMPARE(rowsOf(part<QTableWidget>("vendortable")),
             (QStringList{"Northside Feed $500.00", "The year's total $500.00"}));
    QCOMPARE(part<QLabel>("totallabel")->text(), QString("Spent in 2025: $500.00"));

    QTest::keyClick(yearbox, Qt::Key_Up);
    QCOMPARE(rowsOf(part<QTableWidget>("monthtable")), kMonthRows2026);
  }

  // An empty ledger offers the current year, with nothing spent in any month, and says why.
  void aYearWithoutPurchasesShowsZerosAndSaysSo() {
    openWindow();
    const QString year = QString::number(QDate::currentDate().year());
    QCOMPARE(years(), QStringList{year});
    QCOMPARE(barsOf(part<QChartView>("monthchart")).cents, QList<int64_t>(12, 0));
    QCOMPARE(barsOf(part<QChartView>("vendorchart")).cents, QList<int64_t>{});
    QStringList months;
    for (int month = 1; month <= 12; ++month) months << QLocale().standaloneMonthName(month) + " $0.00";
    QCOMPARE(rowsOf(part<QTableWidget>("monthtable")), months + QStringList{"The year's total $0.00"});
    QCOMPARE(rowsOf(part<QTableWidget>("vendortable")), QStringList{"The year's total $0.00"});
    QCOMPARE(part<QLabel>("totallabel")->text(), "Spent in " + year + ": $0.00");
    auto* note = part<QLabel>("emptynote");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), "The ledger holds no purchases made in " + year + ".");
  }

  // Print and Save as PDF make the same page: the title and the total, both charts, and every
  // month's and vendor's figure on the line of its name. Save as PDF first asks where, naming
  // the file after the year.
  void thePrintedPageHoldsTheYear_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("asksWhere");
    QTest::newRow("Print") << "printbtn" << false;
    QTest::newRow("Save as PDF") << "pdfbtn" << true;
  }
  void thePrintedPageHoldsTheYear() {
    QFETCH(QString, button);
    QFETCH(bool, asksWhere);
    const QString pdf = db->path("spending.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    db->log().savePath = pdf;
    fill(ledger());
    openWindow();
    part<QPushButton>(button.toLatin1().constData())->click();
    // The save dialog proposes the page's title as the file's name, in the last PDF's folder.
    QStringList told = boxes();
    if (asksWhere) {
      QVERIFY(!told.isEmpty());
      const QString asked = told.takeFirst();
      QVERIFY2(asked.startsWith("Save as ") && asked.endsWith("/Spending in 2026.pdf"), qPrintable(asked));
    }
    QCOMPARE(told, QStringList{"Information The report was saved as " + pdf});

    QCOMPARE(test::pdfPageCount(pdf), 1);
    QCOMPARE(test::pdfImagePages(pdf), (QList<int>{1, 1}));
    const QString text = test::pdfPageText(pdf, 1);
    QVERIFY2(text.contains("Spending in 2026") && text.contains("Spent in the year: $1,332.99"), qPrintable(text));
    // Each name and its figure share a line: the figure is the next word to its right.
    const QList<test::PdfWord> words = test::pdfWords(pdf, 1);
    const auto figureBeside = [&](const QString& lastWordOfName) {
      for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == lastWordOfName && qAbs(words[i + 1].box.center().y() - words[i].box.center().y()) < 2)
          return words[i + 1].text;
      return QString();
    };
    for (const QString& row : kMonthRows2026.mid(0, 12) + kVendorRows2026.mid(0, 11)) {
      const QString name = row.section(' ', -2, -2);
      QCOMPARE(figureBeside(name), row.section(' ', -1));
    }
    QCOMPARE(figureBeside("total"), QString("$1,332.99"));
  }

  // VENDOR holds fifty characters: a long name is cut before its figure on the printed page
  // and on the chart's axis, while the table beside the chart gives it whole.
  void aLongVendorNameKeepsClearOfItsFigure() {
    const QString name = "NORTHERN COUNTIES CANINE NUTRITION COOPERATIVE LTD";
    QCOMPARE(name.size(), 50);
    fill({{"2026-03-03", name, "7.25", 725}});
    openWindow();
    QCOMPARE(rowsOf(part<QTableWidget>("vendortable")).first(), name + " $7.25");
    const QString onAxis = barsOf(part<QChartView>("vendorchart")).names.value(0);
    QVERIFY2(onAxis.endsWith(QChar(0x2026)) && name.startsWith(onAxis.chopped(1)), qPrintable(onAxis));

    const QString pdf = db->path("long.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    part<QPushButton>("printbtn")->click();
    const QList<test::PdfWord> words = test::pdfWords(pdf, 1);
    const auto first = std::find_if(words.begin(), words.end(), [](const test::PdfWord& w) { return w.text == "NORTHERN"; });
    QVERIFY(first != words.end());
    QList<test::PdfWord> line;
    for (const test::PdfWord& word : words)
      if (qAbs(word.box.center().y() - first->box.center().y()) < 2 && word.box.left() >= first->box.left()) line << word;
    QCOMPARE(line.last().text, QString("$7.25"));
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
      QVERIFY2(line[i].box.right() < line.last().box.left() - 10, qPrintable(line[i].text));
    QVERIFY(line.size() < 7);  // the name lost its last words
  }

  // The ledger's "Spending..." button and its print menu entry open the window, built once
  // and showing the ledger's latest year; Space on the button presses it, no warning given.
  void theLedgerOpensTheWindow_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("Space on the button") << "Space";
    QTest::newRow("print menu") << "menu";
  }
  void theLedgerOpensTheWindow() {
    QFETCH(QString, how);
    fill(ledger());
    open();
    auto* button = control<QPushButton>("spendingbtn");
    QCOMPARE(button->text(), QString("Spending..."));
    const auto act = [&] {
      if (how == "button") button->click();
      if (how == "Space") {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
      }
      if (how == "menu") screen->menu("printmenu")->findChild<QAction*>("Spending1")->trigger();
    };
    QWidget* first = nullptr;
    for (int opening = 0; opening < 2; ++opening) {
      onModal(act, [&](QWidget* modal) {
        QCOMPARE(modal->objectName(), QString("spending_form"));
        QCOMPARE(modal->findChild<QComboBox*>("yearbox")->currentText(), QString("2026"));
        if (!first) first = modal;
        QCOMPARE(modal, first);
      });
    }
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
  }

  // Adding or editing a purchase leaves the button off: the window reads the ledger as saved.
  void theButtonWaitsForBrowseMode() {
    open();
    auto* button = control<QPushButton>("spendingbtn");
    QVERIFY(button->isEnabled());
    QVERIFY(click("addbtn"));
    QVERIFY(!button->isEnabled());
    QVERIFY(click("abortbtn"));
    QVERIFY(button->isEnabled());
  }

  void helpOpensTheSpendingHelp_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Help button") << false;
    QTest::newRow("F1") << true;
  }
  void helpOpensTheSpendingHelp() {
    QFETCH(bool, byKey);
    open();
    onModal([&] { control<QPushButton>("spendingbtn")->click(); },
            [&](QWidget* modal) {
              if (byKey)
                QTest::keyClick(modal->findChild<QComboBox*>("yearbox"), Qt::Key_F1);
              else
                modal->findChild<QPushButton*>("helpbtn")->click();
            });
    QCOMPARE(shell->calls, QStringList{"help helpspending_form"});
  }

  void helpIsOffWhereTheProgramHasNone() {
    shell->missing << "helpspending_form";
    open();
    onModal([&] { control<QPushButton>("spendingbtn")->click(); },
            [](QWidget* modal) { QVERIFY(!modal->findChild<QPushButton*>("helpbtn")->isEnabled()); });
  }
};

TOBRIN_TEST_MAIN("spending_form", SpendingFormTest)
#include "test_spending_form.moc"

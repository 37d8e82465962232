// The dog-show and travel screens: each keeps its records like every record screen (add,
// save, find, navigate) over "dogshows" and "trip"; the travel screen holds each day's
// fields on that day's page.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "tests/runner/test_main.h"
#include "screen_fixture.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/find_dialog.h"
#include "screens/shows/dogshow_form.h"
#include "screens/shows/travel_form.h"

using namespace tobrin;
using namespace tobrin::testing;

// Drives two record screens through their own buttons and boxes, then reads the tables beneath to
// see what was kept. Each test function, and each row of a data-driven one, runs between start()
// and stop(), so it builds its own records and screen. Rows are filed before open(), and values
// are typed only after the add button has been pressed. After a save the tests check that no
// message box came up before comparing fields, so a refused save fails with its message text.
class DogshowFormTest : public QObject, public ScreenFixture<Tdogshow_form> {
  Q_OBJECT

 private slots:
  // Qt runs this once, before the first init(), so every screen of this class is built under the
  // same locale whatever the machine's settings.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void init() { start(); }
  void cleanup() { stop(); }

  void addingAShowAndFindingIt() {
    // A show already on file makes the added one record 2 of 2 and gives the later search
    // somewhere else to start from.
    db->append(db->data().dogshows, {{{"NAME", "Spring Classic"}, {"DATE", "2026-04-11"}}});
    open();
    QCOMPARE(panel(0), QString("Dog Shows"));
    QCOMPARE(panel(2), QString("Record 1 of 1"));
    QVERIFY(click("addbtn"));
    control<DateBox>("showdate")->pick(QDate(2026, 9, 19));
    typeAndLeave("showname", "Harvest Cluster");
    typeAndLeave("showwhere", "County Fairgrounds");
    typeAndLeave("showstate", "Ohio");
    auto* notes = control<QPlainTextEdit>("memo");
    notes->setPlainText("Entries close August 30");
    QVERIFY(click("savebtn"));
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    QCOMPARE(panel(2), QString("Record 2 of 2"));
    // Back to Spring Classic first: the saved show is still on display, so without this move the
    // checks below would pass even if the search did nothing.
    QVERIFY(click("firstbtn"));
    QVERIFY(click("findbtn"));
    // Lower case and only the start of the name, so finding Harvest Cluster needs a partial match
    // that ignores case.
    screen->findDialog()->setText("harv");
    screen->findDialog()->findButton()->click();
    QCOMPARE(text("WHERE"), QString("County Fairgrounds"));
    QCOMPARE(text("DATE"), QString("2026-09-19"));
    QCOMPARE(text("MEMO"), QString("Entries close August 30"));
    QVERIFY(!notes->isHidden());
  }

  void typingInBrowseModeIsRefused() {
    open();
    // A key event passes through the box's key handling, which setText() would bypass.
    QTest::keyClick(control<QLineEdit>("showname"), Qt::Key_A);
    QCOMPARE(boxes(), QStringList{"Message You Must be in ADD or Edit Mode to modify Data."});
  }
};

class TravelFormTest : public QObject, public ScreenFixture<Ttravel_form> {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void init() { start(); }
  void cleanup() { stop(); }

  void aPageForEachDay() {
    open();
    auto* pages = control<QTabWidget>("PageControl1");
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
    QCOMPARE(captions, (QStringList{"Day 1", "Day 2", "Day 3", "Day 4", "Day 5", "Day 6", "Day 7", "Day 8", "Day 9",
                                    "Notes"}));
    // A day's boxes are built when its page is first shown.
    pages->setCurrentIndex(2);
    // Searching from the page itself, not the screen, also proves the box sits on its own day's
    // page: index 2 is day 3.
    QVERIFY(pages->widget(2)->findChild<QWidget*>("lodging3"));
    pages->setCurrentIndex(8);
    QVERIFY(pages->widget(8)->findChild<QWidget*>("fuel9"));
  }

  // A day's boxes are as wide as what they hold: a date or an amount in a short box, a
  // lodging or a city in a box for its 25 letters; none stretches across the page, and
  // each shows what it holds whole.
  void boxesFitWhatTheyHold() {
    open();
    QVERIFY(click("addbtn"));
    QWidget* page = control<QTabWidget>("PageControl1")->widget(0);
    const auto fits = [](QLineEdit* box, const QString& text) {
      box->setText(text);
      // At least 8 pixels must be left over: a box 100 wide passes with text up to 92.
      return box->fontMetrics().horizontalAdvance(text) <= box->width() - 8;
    };
    // On a page 600 wide, these boxes must stay under 200 and the text boxes further down under
    // 400.
    for (const char* name : {"lodgingcost1", "breakfast1", "fuel1"}) {
      auto* amount = control<QLineEdit>(name);
      QVERIFY2(amount->width() < page->width() / 3, name);
      QVERIFY2(fits(amount, "$9,999.99"), name);
    }
    auto* date = control<DateBox>("daydate1");
    QVERIFY(date->width() < page->width() / 3);
    date->setDate(QDate(2026, 9, 30));
    // Measures the text as the date box itself formats it, against the inner editor rather than
    // the whole control.
    QVERIFY(date->editor()->fontMetrics().horizontalAdvance(date->editor()->text()) <= date->editor()->width() - 6);
    for (const char* name : {"lodging1", "city1", "state1", "country1"}) {
      auto* line = control<QLineEdit>(name);
      QVERIFY2(line->width() < page->width() * 2 / 3, name);
      QVERIFY2(fits(line, "Lakeside Inn & Conference"), name);
    }
  }

  void aTripKeepsEachDaysFields_data() {
    // The suffix is not uniform: day 1 is filed in COUNTRY but in DATE_1 and M_NAME_1, so the
    // country field's name comes with the row.
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("country");
    QTest::newRow("day 1: the country field without a number") << 1 << "COUNTRY";
    QTest::newRow("day 9") << 9 << "COUNTRY_9";
  }
  void aTripKeepsEachDaysFields() {
    QFETCH(int, day);
    QFETCH(QString, country);
    open();
    QVERIFY(click("addbtn"));
    typeAndLeave("EventEdit", "National Specialty");
    // Must come before the day's boxes are looked up, as they do not exist until their page is
    // shown; day 9 is index 8.
    control<QTabWidget>("PageControl1")->setCurrentIndex(day - 1);
    control<DateBox>(QString("daydate%1").arg(day).toLatin1().constData())->pick(QDate(2026, 10, day));
    typeAndLeave(QString("lodging%1").arg(day).toLatin1().constData(), "Lakeside Inn");
    typeAndLeave(QString("country%1").arg(day).toLatin1().constData(), "Canada");
    typeAndLeave(QString("lodgingcost%1").arg(day).toLatin1().constData(), "89.90");
    typeAndLeave(QString("dinner%1").arg(day).toLatin1().constData(), "23.15");
    QVERIFY(click("savebtn"));
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    const std::string n = std::to_string(day);
    QCOMPARE(text("EVENT"), QString("National Specialty"));
    QCOMPARE(QString::fromStdString(screen->mainTable().text("DATE_" + n)), QDate(2026, 10, day).toString(Qt::ISODate));
    QCOMPARE(QString::fromStdString(screen->mainTable().text("M_NAME_" + n)), QString("Lakeside Inn"));
    QCOMPARE(text(country.toLatin1().constData()), QString("Canada"));
    // Compared as an optional, so a field that yields no number fails instead of passing for zero.
    QCOMPARE(screen->mainTable().number("M_COST_" + n), std::optional<double>(89.9));
    QCOMPARE(screen->mainTable().number("D_COST_" + n), std::optional<double>(23.15));
    // Typed as 23.15, the amount reads $23.15 in the box while the table gives the plain number.
    QCOMPARE(control<QLineEdit>(QString("dinner%1").arg(day).toLatin1().constData())->text(), QString("$23.15"));
  }
};

TOBRIN_TEST_MAIN("shows_forms", DogshowFormTest, TravelFormTest)
#include "test_shows_forms.moc"

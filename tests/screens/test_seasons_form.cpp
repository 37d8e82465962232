// A dam's seasons: the seasons screen shows, adds, changes and deletes the seasons of the dam
// shown on the dam screen and no other dam's, refuses a season that ends before it began,
// and the dam screen foresees her next season from them, again after every move and every
// visit to the seasons screen.

#include <QLabel>
#include <QPlainTextEdit>

#include "tests/runner/test_main.h"
#include "screen_fixture.h"
#include "screens/dam/dam_form.h"
#include "screens/register/register_screen.h"
#include "screens/seasons/seasons_form.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

const std::string kLady = "Fenwick Lady Grey";
const std::string kQueen = "Ridgeway Sable";
const std::string kTansy = "Moorland Tansy";  // a dam without seasons

// Two dams' seasons, filed in turns, as a kennel records them.
const Rows kSeasons = {
    {{"DAM", kQueen}, {"START", "2025-01-10"}, {"END", "2025-01-30"}, {"NOTES", "Queen's first"}},
    {{"DAM", kLady}, {"START", "2025-02-01"}, {"END", "2025-02-20"}},
    {{"DAM", kQueen}, {"START", "2025-07-12"}},
    {{"DAM", kLady}, {"START", "2025-08-03"}, {"END", "2025-08-22"}, {"NOTES", "Mated on day 11"}},
};

// The gestures of the user on a screen the test does not hold in its fixture.
void press(RecordScreen& screen, const char* name) {
  QToolButton* button = screen.button(name);
  QVERIFY2(button && button->isEnabled(), name);
  button->click();
}
void pickDay(RecordScreen& screen, const char* box, const QDate& day) {
  screen.findChild<DateBox*>(box)->pick(day);
  QCoreApplication::processEvents();
}

// A shell that opens the seasons screen as the program does, over the dam screen, and lets
// the test work in it before it closes.
class SeasonsShell : public FakeShell {
 public:
  using FakeShell::FakeShell;
  std::function<void(RecordScreen&)> inSeasons;

  std::function<void()> opener(const QString& formName) override {
    if (formName != "seasons_form") return FakeShell::opener(formName);
    return [this] {
      Tseasons_form seasons(*this);
      seasons.show();
      if (inSeasons) inSeasons(seasons);
      seasons.close();
    };
  }
};

}  // namespace

class SeasonsFormTest : public QObject, ScreenFixture<RecordScreen> {
  Q_OBJECT

  SeasonsShell* seasonsShell = nullptr;

  // The dam register with its three dams, in this order, and the seasons given.
  void kennel(const Rows& seasons) {
    db->append(db->data().Dams, {{{"REG_NAME", kLady}}, {{"REG_NAME", kQueen}}, {{"REG_NAME", kTansy}}});
    db->append(db->data().Seasons, seasons);
  }

  // The seasons screen opened from the dam screen with `dam` shown there.
  void openSeasonsOf(const std::string& dam) {
    Table& dams = db->data().Dams;
    QVERIFY(dams.open().ok());
    QVERIFY(dams.locate("REG_NAME", dam));
    open<Tseasons_form>();
  }

  // The start of every season the screen shows, first to last; the dams they show, in
  // damsShown.
  QStringList shownStarts() {
    QStringList starts;
    damsShown.clear();
    if (table().recordCount() == 0) return starts;
    screen->button("firstbtn")->click();
    for (int i = 0; i < table().recordCount(); ++i) {
      damsShown.insert(control<QLineEdit>("damname")->text());
      starts << text("START");
      screen->button("nextbtn")->click();
    }
    db->log().events.clear();  // the last record's message
    return starts;
  }
  QSet<QString> damsShown;

  // Every season in the file, in file order: "dam | start | end | notes".
  QStringList filed() {
    Table& seasons = db->data().Seasons;
    QStringList rows;
    const int fields[] = {seasons.fieldIndex("DAM"), seasons.fieldIndex("START"), seasons.fieldIndex("END"),
                          seasons.fieldIndex("NOTES")};
    (void)seasons.forEachRecord([&](int64_t recNo, std::string_view record) {
      QStringList row;
      for (int field : fields) {
        std::string value;
        if (Status s = seasons.appendText(field, recNo, record, value); !s.ok()) return s;
        row << QString::fromStdString(value);
      }
      rows << row.join(" | ");
      return Status::Ok();
    });
    return rows;
  }

  QString foreseen() const { return control<QLabel>("nextseasonlabel")->text(); }

 private slots:
  void init() {
    start();
    shell = std::make_unique<SeasonsShell>(db->data(), db->log());
    seasonsShell = static_cast<SeasonsShell*>(shell.get());
  }
  void cleanup() {
    if (screen && screen->isVisible()) screen->close();
    screen.reset();
    db->data().Dams.closeAll();
    stop();
  }

  // --- the seasons screen ---

  void showsHerSeasonsOnly_data() {
    QTest::addColumn<QString>("dam");
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QString>("position");
    QTest::newRow("Lady") << QString::fromStdString(kLady) << QStringList{"2025-02-01", "2025-08-03"}
                          << "Season 1 of 2";
    QTest::newRow("Queen") << QString::fromStdString(kQueen) << QStringList{"2025-01-10", "2025-07-12"}
                           << "Season 1 of 2";
    QTest::newRow("a dam without seasons") << QString::fromStdString(kTansy) << QStringList{} << "No seasons";
  }
  void showsHerSeasonsOnly() {
    QFETCH(QString, dam);
    QFETCH(QStringList, starts);
    QFETCH(QString, position);
    kennel(kSeasons);
    openSeasonsOf(dam.toStdString());
    QCOMPARE(panel(2), position);
    QCOMPARE(control<QLineEdit>("damname")->text(), starts.isEmpty() ? QString() : dam);
    QCOMPARE(shownStarts(), starts);
    if (starts.isEmpty()) return;
    QCOMPARE(damsShown, QSet<QString>{dam});
    click("firstbtn");
    click("lastbtn");
    QCOMPARE(panel(2), QString("Season 2 of 2"));
    QCOMPARE(text("DAM"), dam);
    click("nextbtn");
    QCOMPARE(boxes(), QStringList{"Message This is her last season on record."});
    QCOMPARE(text("DAM"), dam);
  }

  // Each change to one of Lady's seasons, then what the file holds: Queen's seasons as they
  // were, and the screen still showing Lady's alone.
  void changesLeaveOtherDamsAlone_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("filedAfter");
    QTest::addColumn<QStringList>("shownAfter");
    const QString queen1 = "Ridgeway Sable | 2025-01-10 | 2025-01-30 | Queen's first";
    const QString queen2 = "Ridgeway Sable | 2025-07-12 |  | ";
    const QString lady1 = "Fenwick Lady Grey | 2025-02-01 | 2025-02-20 | ";
    const QString lady2 = "Fenwick Lady Grey | 2025-08-03 | 2025-08-22 | Mated on day 11";
    QTest::newRow("add") << "add"
                         << QStringList{queen1, lady1, queen2, lady2, "Fenwick Lady Grey | 2026-02-05 |  | Came in early"}
                         << QStringList{"2025-02-01", "2025-08-03", "2026-02-05"};
    QTest::newRow("typed, saved without leaving the box")
        << "typed" << QStringList{queen1, lady1, queen2, lady2, "Fenwick Lady Grey | 2026-02-05 |  | "}
        << QStringList{"2025-02-01", "2025-08-03", "2026-02-05"};
    QTest::newRow("edit") << "edit"
                          << QStringList{queen1, "Fenwick Lady Grey | 2025-02-01 | 2025-02-25 | ", queen2, lady2}
                          << QStringList{"2025-02-01", "2025-08-03"};
    QTest::newRow("delete") << "delete" << QStringList{queen1, queen2, lady2} << QStringList{"2025-08-03"};
  }
  void changesLeaveOtherDamsAlone() {
    QFETCH(QString, change);
    QFETCH(QStringList, filedAfter);
    QFETCH(QStringList, shownAfter);
    kennel(kSeasons);
    openSeasonsOf(kLady);
    if (change == "add") {
      click("addbtn");
      QCOMPARE(control<QLineEdit>("damname")->text().toStdString(), kLady);
      pickDate("startdate", QDate(2026, 2, 5));
      auto* notes = control<QPlainTextEdit>("notesmemo");
      notes->setFocus();
      QTest::keyClicks(notes, "Came in early");
    } else if (change == "typed") {
      click("addbtn");
      type(control<DateBox>("startdate")->editor(), "2026-02-05");
    } else if (change == "edit") {
      click("editbtn");
      pickDate("enddate", QDate(2025, 2, 25));
    }
    if (change == "delete") {
      click("deletebtn");
      QCOMPARE(boxes(), QStringList{"Warning A deleted season cannot be recovered. Click Yes to delete this season."});
    } else {
      click("savebtn");
      QCOMPARE(boxes(), QStringList());
    }
    QCOMPARE(screen->mode(), Mode::Browse);
    QCOMPARE(filed(), filedAfter);
    QCOMPARE(shownStarts(), shownAfter);
    QCOMPARE(damsShown, QSet<QString>{QString::fromStdString(kLady)});
    QCOMPARE(panel(2), QString("Season %1 of %1").arg(shownAfter.size()));
  }

  // Dates a season cannot have are refused on Save, the season still being added; the
  // others are filed.
  void seasonDates_data() {
    QTest::addColumn<QDate>("began");
    QTest::addColumn<QDate>("ended");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("ends before it began") << QDate(2026, 3, 10) << QDate(2026, 3, 2)
                                          << "Error The season cannot end before it began: it ends on 2 Mar 2026 but "
                                             "began on 10 Mar 2026.";
    QTest::newRow("ends a year before") << QDate(2026, 1, 5) << QDate(2025, 1, 20)
                                        << "Error The season cannot end before it began: it ends on 20 Jan 2025 but "
                                           "began on 5 Jan 2026.";
    QTest::newRow("no day it began") << QDate() << QDate(2026, 3, 2) << "Error Enter the day the season began.";
    QTest::newRow("ends the day it began") << QDate(2026, 3, 10) << QDate(2026, 3, 10) << QString();
    QTest::newRow("not over yet") << QDate(2026, 3, 10) << QDate() << QString();
  }
  void seasonDates() {
    QFETCH(QDate, began);
    QFETCH(QDate, ended);
    QFETCH(QString, refusal);
    kennel({});
    openSeasonsOf(kTansy);
    click("addbtn");
    if (began.isValid()) pickDate("startdate", began);
    if (ended.isValid()) pickDate("enddate", ended);
    click("savebtn");
    if (refusal.isEmpty()) {
      QCOMPARE(boxes(), QStringList());
      QCOMPARE(screen->mode(), Mode::Browse);
      QCOMPARE(filed().size(), 1);
      return;
    }
    QCOMPARE(boxes(), QStringList{refusal});
    QCOMPARE(screen->mode(), Mode::Add);
    QCOMPARE(table().state(), Table::State::Insert);
    QCOMPARE(filed(), QStringList());
  }

  // Another holder of the table (a screen that lists every season) sees them all again
  // once the seasons screen has closed.
  void everySeasonShowsAgainOnceItCloses() {
    kennel(kSeasons);
    Table& seasons = db->data().Seasons;
    QVERIFY(seasons.open().ok());
    openSeasonsOf(kLady);
    QCOMPARE(seasons.recordCount(), 2);
    screen->close();
    QCOMPARE(seasons.recordCount(), 4);
    seasons.close();
  }

  // Opened with no dam shown, there is nobody to record a season for.
  void withoutADamThereIsNothingToAdd() {
    kennel(kSeasons);
    open<Tseasons_form>();
    QCOMPARE(panel(2), QString("No seasons"));
    QCOMPARE(enabledButtons(), (QStringList{"exitbtn", "helpbtn"}));
  }

  // --- the dam screen ---

  void damScreenForeseesHerNextSeason_data() {
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QString>("line");
    QTest::newRow("no seasons") << QStringList{} << "No seasons recorded";
    QTest::newRow("one season") << QStringList{"2025-01-15"}
                                << "Next season about 15 Jul 2025 (six months after her only season)";
    QTest::newRow("one season entered twice") << QStringList{"2025-01-15", "2025-01-15"}
                                              << "Next season about 15 Jul 2025 (six months after her only season)";
    QTest::newRow("several seasons") << QStringList{"2025-01-15", "2024-01-01", "2024-06-29"}
                                     << "Next season about 24 Jul 2025 (every 190 days)";
    QTest::newRow("a season without its start") << QStringList{"2024-01-01", "", "2024-06-29"}
                                                << "Next season about 26 Dec 2024 (every 180 days)";
  }
  void damScreenForeseesHerNextSeason() {
    QFETCH(QStringList, starts);
    QFETCH(QString, line);
    // Queen's seasons lie among Lady's and never count for her.
    Rows seasons = {{{"DAM", kQueen}, {"START", "2025-03-01"}}};
    for (const QString& start : starts) seasons.push_back({{"DAM", kLady}, {"START", start.toStdString()}});
    seasons.push_back({{"DAM", kQueen}, {"START", "2025-05-01"}});
    kennel(seasons);
    open<RegisterScreen>(dam_form());
    QCOMPARE(text("REG_NAME").toStdString(), kLady);
    QCOMPARE(foreseen(), line);
  }

  // The line follows the record shown, and an empty register shows none.
  void damScreenLineFollowsTheRecord() {
    kennel(kSeasons);
    open<RegisterScreen>(dam_form());
    QCOMPARE(foreseen(), QString("Next season about 2 Feb 2026 (every 183 days)"));
    click("nextbtn");
    QCOMPARE(foreseen(), QString("Next season about 11 Jan 2026 (every 183 days)"));
    click("nextbtn");
    QCOMPARE(foreseen(), QString("No seasons recorded"));
    click("deletebtn");
    click("deletebtn");
    click("deletebtn");
    QCOMPARE(panel(2), QString("Record 0 of 0"));
    QCOMPARE(foreseen(), QString());
    // Deleting a dam leaves her seasons on file.
    QCOMPARE(filed().size(), 4);
  }

  // A season saved on the seasons screen, opened by the dam screen's button, shows on the
  // dam screen as soon as the seasons screen closes.
  void damScreenLineFollowsASaveInTheSeasonsScreen() {
    kennel({{{"DAM", kQueen}, {"START", "2025-03-01"}}});
    open<RegisterScreen>(dam_form());
    QCOMPARE(foreseen(), QString("No seasons recorded"));
    QString damShown;
    seasonsShell->inSeasons = [&](RecordScreen& seasons) {
      press(seasons, "addbtn");
      damShown = seasons.findChild<QLineEdit*>("damname")->text();
      pickDay(seasons, "startdate", QDate(2026, 1, 10));
      press(seasons, "savebtn");
    };
    click("seasonsbtn");
    QCOMPARE(damShown.toStdString(), kLady);
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(foreseen(), QString("Next season about 10 Jul 2026 (six months after her only season)"));
    QCOMPARE(filed(), (QStringList{"Ridgeway Sable | 2025-03-01 |  | ", "Fenwick Lady Grey | 2026-01-10 |  | "}));
    QCOMPARE(table().recordCount(), 3);
    click("nextbtn");
    QCOMPARE(foreseen(), QString("Next season about 1 Sep 2025 (six months after her only season)"));
  }

  // The button rests until there is a dam to open seasons for, and while a dam is edited.
  void seasonsButtonNeedsADamShownInBrowseMode() {
    kennel({});
    open<RegisterScreen>(dam_form());
    QVERIFY(screen->button("seasonsbtn")->isEnabled());
    QCOMPARE(screen->button("seasonsbtn")->accessibleName(), QString("Seasons..."));
    click("editbtn");
    QVERIFY(!screen->button("seasonsbtn")->isEnabled());
    click("savebtn");
    click("deletebtn");
    click("deletebtn");
    click("deletebtn");
    QVERIFY(!screen->button("seasonsbtn")->isEnabled());
  }
};

TOBRIN_TEST_MAIN("seasons_form", SeasonsFormTest)
#include "test_seasons_form.moc"

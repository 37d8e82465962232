// Mates ranked by the inbreeding of their litter, and the kennel's mean kinship: the
// ranking window against rankMates on a small register, a sire picked there going into the
// mating with everything that follows a pick in the sire's box, the ranking from the dam
// and sire registers, the kennel diversity list, both printed and read back from the PDF,
// and their help.

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "data/pedigree/pedigree_cache.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/dam/dam_form.h"
#include "screens/mates/kinship_form.h"
#include "screens/mates/mates_form.h"
#include "screens/mating/mating_form.h"
#include "screens/register/register_screen.h"
#include "screens/screen_registry.h"
#include "screens/sire/sire_form.h"
#include "tests/runner/test_main.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// Bess and Tam are full siblings (Rab x Jean); Dougal is Rab's son by another dam, Bran
// Jean's son by Angus, who has no recorded parents.
const Rows kDams = {{{"REG_NAME", "Bess"}, {"PAR_SIRE", "Rab"}, {"PAR_DAM", "Jean"}}};
const Rows kSires = {{{"REG_NAME", "Tam"}, {"PAR_SIRE", "Rab"}, {"PAR_DAM", "Jean"}},
                     {{"REG_NAME", "Dougal"}, {"PAR_SIRE", "Rab"}, {"PAR_DAM", "Kirsty"}},
                     {{"REG_NAME", "Angus"}},
                     {{"REG_NAME", "Bran"}, {"PAR_SIRE", "Angus"}, {"PAR_DAM", "Jean"}}};

const QString kSiresForBess =
    "The sires of the sire register for Bess, ranked by the coefficient of inbreeding their litter with her would "
    "have over 10 generations, lowest first.";

// The rows of a list as shown, each cell's text joined by " | ".
QStringList shownRows(QTableView* list) {
  QStringList rows;
  const QAbstractItemModel* model = list->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
    rows << cells.join(" | ");
  }
  return rows;
}

QStringList captions(QTableView* list) {
  QStringList result;
  for (int c = 0; c < list->model()->columnCount(); ++c)
    result << list->model()->headerData(c, Qt::Horizontal).toString();
  return result;
}

}  // namespace

class MatesFormTest : public QObject, ScreenFixture<RecordScreen> {
  Q_OBJECT

 public:
  MatesFormTest() : ScreenFixture({.soundInDatabaseFolder = true, .letEventsRun = true}) {}

 private:
  Tmating_form* openMatings(const Rows& matings) {
    db->append(db->data().Mates, matings);
    return open<Tmating_form>();
  }
  // Presses the button that opens a ranking window, lets `inside` act on the window while
  // it is shown, then closes it if `inside` did not.
  void whileRanking(QAbstractButton* button, Tmates_form& window, const std::function<void()>& inside) {
    QTimer::singleShot(0, &window, [&] {
      inside();
      if (window.isVisible()) window.reject();
    });
    button->click();
    QCoreApplication::processEvents();
  }
  static int rowOf(Tmates_form& window, const QString& name) {
    for (size_t i = 0; i < window.ranking().mates.size(); ++i)
      if (QString::fromStdString(window.ranking().mates[i].name) == name) return static_cast<int>(i);
    return -1;
  }
  void select(Tmates_form& window, const QString& name) { window.list()->selectRow(rowOf(window, name)); }

 private slots:
  void init() {
    start();
    db->append(db->data().Dams, kDams);
    db->append(db->data().Sires, kSires);
    db->addDogs({"Bess", "Angus", "Bran"});
  }
  void cleanup() { stop(); }

  // Lowest first, equals by name; each row's texts as the trial mating prints them.
  void theRankingListsEverySireLowestFirst() {
    Tmating_form* mating = openMatings({{{"DAM", "Bess"}}});
    Tmates_form& window = mating->matesWindow();
    window.rank(Register::Sires, "Bess");
    QCOMPARE(window.windowTitle(), QString("Best-matched sires"));
    QCOMPARE(window.heading()->text(), kSiresForBess);
    QCOMPARE(captions(window.list()),
             (QStringList{"Sire", "Litter's COI", "Common ancestors", "Largest share"}));
    const QStringList rows = shownRows(window.list());
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], QString("Angus | 0.00 % | 0 | none"));
    QCOMPARE(rows[1], QString("Bran | 12.50 % | 1 | Jean: 12.50 %"));
    QCOMPARE(rows[2], QString("Dougal | 12.50 % | 1 | Rab: 12.50 %"));
    QVERIFY2(rows[3].startsWith("Tam | 25.00 % | 2 | "), qPrintable(rows[3]));

    // The same as the ranking and the trial mating give, pair by pair.
    PedigreeCache cache;
    QVERIFY(cache.refresh(db->data()).ok());
    MateRanking ranking = rankMates(cache.registers(), cache.lookup(), Register::Sires, "Bess", 10);
    describeMates(cache.lookup(), ranking, ranking.mates.size());
    for (size_t i = 0; i < ranking.mates.size(); ++i) {
      const RankedMate& mate = ranking.mates[i];
      const Inbreeding& litter = mate.litter;
      QCOMPARE(rows[int(i)], QString("%1 | %2 | %3 | %4")
                                 .arg(QString::fromStdString(mate.name), QString::fromStdString(percentText(mate.coefficient)))
                                 .arg(litter.common.size())
                                 .arg(litter.common.empty() ? QString("none")
                                                            : QString::fromStdString(litter.common.front().name + ": " +
                                                                                     shareText(litter, litter.common.front()))));
      const Result<Inbreeding> trial = trialMatingCoi(cache.lookup(), mate.name, "Bess", 10);
      QVERIFY(trial.ok());
      QCOMPARE(QString::fromStdString(percentText(trial->coefficient)), QString::fromStdString(percentText(mate.coefficient)));
    }
  }

  // Both lists count over the preferences' generations: over one, no ancestor is counted.
  void theListsCountThePreferredGenerations() {
    preferences({{"COI_GEN", "1"}});
    Tmating_form* mating = openMatings({{{"DAM", "Bess"}}});
    Tmates_form& window = mating->matesWindow();
    window.rank(Register::Sires, "Bess");
    QVERIFY(window.heading()->text().endsWith("would have over 1 generations, lowest first."));
    QCOMPARE(shownRows(window.list()), (QStringList{"Angus | 0.00 % | 0 | none", "Bran | 0.00 % | 0 | none",
                                                    "Dougal | 0.00 % | 0 | none", "Tam | 0.00 % | 0 | none"}));
    QTimer::singleShot(0, &window, [&] { window.kinshipWindow()->reject(); });
    window.findChild<QPushButton*>("kinshipbtn")->click();
    for (const QString& row : shownRows(window.kinshipWindow()->list())) QVERIFY2(row.endsWith("| 10.00 %"), qPrintable(row));
  }

  // The common ancestors of a row are worked out when it is first shown, not before.
  void rowsAreDescribedWhenShown() {
    Tmating_form* mating = openMatings({{{"DAM", "Bess"}}});
    Tmates_form& window = mating->matesWindow();
    window.rank(Register::Sires, "Bess");
    for (const RankedMate& mate : window.ranking().mates) QVERIFY(!mate.described);
    QCOMPARE(window.list()->model()->index(3, 2).data().toString(), QString("2"));
    QVERIFY(window.ranking().mates[3].described);
    QVERIFY(!window.ranking().mates[0].described);
  }

  // The button beside the sire's box ranks for the dam chosen, so it waits for one.
  void theRankingButtonNeedsADam() {
    Tmating_form* mating = openMatings({{{"SIRE", "Tam"}, {"DAM", "Bess"}}, {{"SIRE", "Tam"}}});
    QVERIFY(control("matesbtn")->isEnabled());
    QVERIFY(click("nextbtn"));
    QVERIFY(!control("matesbtn")->isEnabled());
    QVERIFY(click("editbtn"));
    pick("femaleComboBox", "Bess");
    QVERIFY(control("matesbtn")->isEnabled());
    QVERIFY(click("erasebtn"));
    QVERIFY(!control("matesbtn")->isEnabled());
    (void)mating;
  }

  // A sire picked in the ranking goes into the mating as if chosen in the sire's box: his
  // picture comes with him, the mating dates open and the trial mating is counted.
  void pickingASireSetsTheMatingsSire_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Use this sire") << false;
    QTest::newRow("double-click") << true;
  }
  void pickingASireSetsTheMatingsSire() {
    QFETCH(bool, doubleClick);
    const QString picture = db->writePicture("tam.png", "PNG", Qt::blue);
    db->append(db->data().Dogs, {{{"NAME", "Tam"}, {"IMAGE", picture.toStdString()}}});
    Tmating_form* mating = openMatings({{{"DAM", "Bess"}}});
    QVERIFY(click("editbtn"));
    QVERIFY(!control("date1")->isEnabled());
    Tmates_form& window = mating->matesWindow();
    bool offered = false;
    whileRanking(control<QAbstractButton>("matesbtn"), window, [&] {
      auto* use = window.findChild<QPushButton*>("usebtn");
      offered = use->isVisible() && use->text() == "Use this sire" && !use->isEnabled();
      select(window, "Tam");
      if (doubleClick) {
        const QModelIndex cell = window.list()->model()->index(rowOf(window, "Tam"), 0);
        const QPoint at = window.list()->visualRect(cell).center();
        QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(window.list()->viewport(), Qt::LeftButton, {}, at);
      } else {
        use->click();
      }
    });
    QVERIFY(offered);
    QVERIFY(!window.isVisible());
    QCOMPARE(text("SIRE"), QString("Tam"));
    QCOMPARE(control<LookupBox>("MaleComboBox")->currentText(), QString("Tam"));
    QCOMPARE(text("M_IMAGE"), picture);
    QCOMPARE(control<PictureBox>("sireimage")->file(), picture);
    QVERIFY(control("date1")->isEnabled());
    QTRY_COMPARE(mating->inbreedingLabel()->text(), QString("Trial mating: COI over 10 generations: 25.00 %"));
    QVERIFY(click("savebtn"));
    QCOMPARE(text("SIRE"), QString("Tam"));
    QCOMPARE(db->log().boxes(), QStringList());
  }

  // Picking is refused as a pick in the sire's box is: in Browse mode with the mode
  // warning, a sire missing from the dog list naming the box. The window stays open.
  void aRefusedPickLeavesTheSire_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("sire");
    QTest::addColumn<QString>("box");
    QTest::newRow("browse mode") << false << "Tam" << "Message You Must be in ADD or Edit Mode to modify Data.";
    QTest::newRow("not on the dog list") << true << "Dougal" << "Error Select Sire: 'Dougal' is not in the list.";
  }
  void aRefusedPickLeavesTheSire() {
    QFETCH(bool, editing);
    QFETCH(QString, sire);
    QFETCH(QString, box);
    Tmating_form* mating = openMatings({{{"SIRE", "Bran"}, {"DAM", "Bess"}}});
    if (editing) QVERIFY(click("editbtn"));
    Tmates_form& window = mating->matesWindow();
    bool stayed = false;
    whileRanking(control<QAbstractButton>("matesbtn"), window, [&] {
      select(window, sire);
      window.findChild<QPushButton*>("usebtn")->click();
      stayed = window.isVisible();
    });
    QVERIFY(stayed);
    QCOMPARE(db->log().boxes(), QStringList{box});
    QCOMPARE(text("SIRE"), QString("Bran"));
    QCOMPARE(control<LookupBox>("MaleComboBox")->currentText(), QString("Bran"));
  }

  // The dam and sire registers rank the other register for the dog shown, only to look.
  void theRegistersRankForTheDogShown_data() {
    QTest::addColumn<bool>("dams");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("dam screen") << true << "Best-matched sires" << kSiresForBess
                                << QStringList{"Angus", "Bran", "Dougal", "Tam"};
    QTest::newRow("sire screen") << false << "Best-matched dams"
                                 << "The dams of the dam register for Tam, ranked by the coefficient of inbreeding "
                                    "their litter with him would have over 10 generations, lowest first."
                                 << QStringList{"Bess"};
  }
  void theRegistersRankForTheDogShown() {
    QFETCH(bool, dams);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    QFETCH(QStringList, rows);
    RegisterScreen* registerScreen = open<RegisterScreen>(dams ? dam_form() : sire_form());
    QCOMPARE(screen->button("matesbtn")->accessibleName(), title);
    Tmates_form& window = registerScreen->matesWindow();
    QStringList names;
    bool picks = true;
    whileRanking(screen->button("matesbtn"), window, [&] {
      for (const RankedMate& mate : window.ranking().mates) names << QString::fromStdString(mate.name);
      picks = window.findChild<QPushButton*>("usebtn")->isVisible();
    });
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.heading()->text(), heading);
    QCOMPARE(names, rows);
    QVERIFY(!picks);
  }

  // The male and female registers are followed by no pedigree: nothing to rank there.
  void onlyThePedigreeRegistersRankMates() {
    for (const RegisterDefinition* kind : registers()) {
      open<RegisterScreen>(*kind);
      QCOMPARE(screen->button("matesbtn") != nullptr, kind->table == "Dams" || kind->table == "Sires");
    }
  }

  // Each breeding dog with its mean kinship to all of them: (1/2 + the kinships) / 5.
  void kennelDiversityListsTheLeastRelatedFirst() {
    Tmating_form* mating = openMatings({{{"DAM", "Bess"}}});
    Tmates_form& window = mating->matesWindow();
    window.rank(Register::Sires, "Bess");
    QTimer::singleShot(0, &window, [&] { window.kinshipWindow()->reject(); });
    window.findChild<QPushButton*>("kinshipbtn")->click();
    Tkinship_form* kinship = window.kinshipWindow();
    QCOMPARE(kinship->windowTitle(), QString("Kennel diversity"));
    QCOMPARE(captions(kinship->list()), (QStringList{"Dog", "Register", "Mean kinship"}));
    QCOMPARE(shownRows(kinship->list()), (QStringList{"Angus | Sire | 15.00 %", "Dougal | Sire | 15.00 %",
                                                      "Bess | Dam | 20.00 %", "Bran | Sire | 20.00 %",
                                                      "Tam | Sire | 20.00 %"}));
    QVERIFY(kinship->heading()->text().startsWith(
        "Each breeding dog of the dam and sire registers with its mean kinship to all of them, itself included, "
        "over 10 generations, lowest first."));
  }

  // A loop in the registers is told, and the list left empty.
  void aLoopInTheRegistersIsTold() {
    db->append(db->data().Dams, {{{"REG_NAME", "Jean"}, {"PAR_SIRE", "Tam"}}});
    Tmating_form* mating = openMatings({{{"DAM", "Bess"}}});
    Tmates_form& window = mating->matesWindow();
    QTimer::singleShot(0, &window, [&] { window.kinshipWindow()->reject(); });
    window.findChild<QPushButton*>("kinshipbtn")->click();
    QCOMPARE(window.kinshipWindow()->list()->model()->rowCount(), 0);
    const QStringList boxes = db->log().boxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Error \"") && boxes[0].contains("is recorded as its own ancestor: "), qPrintable(boxes[0]));
  }

  // Printed in columns under a title saying for whom, every row described, in order.
  void printedListsReadBackFromThePdf_data() {
    QTest::addColumn<bool>("kinship");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("ranking") << false
                             << QStringList{"Sires for Bess",
                                            "Ranked by the litter's coefficient of inbreeding over 10 generations, "
                                            "lowest first",
                                            "Sire", "Litter's COI", "Common ancestors", "Largest share", "Angus",
                                            "0.00 %", "none", "Bran", "Jean: 12.50 %", "Dougal", "Rab: 12.50 %", "Tam",
                                            "25.00 %"};
    QTest::newRow("kennel diversity") << true
                                      << QStringList{"Kennel diversity",
                                                     "Mean kinship of each breeding dog over 10 generations, lowest first",
                                                     "Dog", "Register", "Mean kinship", "Angus", "15.00 %", "Dougal",
                                                     "Bess", "Dam", "20.00 %", "Bran", "Tam"};
  }
  void printedListsReadBackFromThePdf() {
    QFETCH(bool, kinship);
    QFETCH(QStringList, lines);
    Tmating_form* mating = openMatings({{{"DAM", "Bess"}}});
    Tmates_form& window = mating->matesWindow();
    window.rank(Register::Sires, "Bess");
    ComputedListWindow* printed = &window;
    if (kinship) {
      QTimer::singleShot(0, &window, [&] { window.kinshipWindow()->reject(); });
      window.findChild<QPushButton*>("kinshipbtn")->click();
      printed = window.kinshipWindow();
    }
    const QString pdf = db->path("list.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    printed->findChild<QMenu*>("printermenu")->actions().at(0)->trigger();
    QCOMPARE(db->log().boxes(), QStringList{"Information The report was saved as " + pdf});
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QString text = test::pdfPageText(pdf, 1);
    qsizetype from = 0;
    for (const QString& line : lines) {
      const qsizetype at = text.indexOf(line, from);
      QVERIFY2(at >= 0, qPrintable(QString("'%1' missing or out of order in:\n%2").arg(line, text)));
      from = at + line.size();
    }
  }

  // Help and F1 open each window's own help screen.
  void helpOpensTheWindowsHelp() {
    Tmating_form* mating = openMatings({{{"DAM", "Bess"}}});
    Tmates_form& window = mating->matesWindow();
    window.findChild<QPushButton*>("helpbtn")->click();
    QTest::keyClick(&window, Qt::Key_F1);
    window.rank(Register::Sires, "Bess");
    QTimer::singleShot(0, &window, [&] {
      window.kinshipWindow()->findChild<QPushButton*>("helpbtn")->click();
      window.kinshipWindow()->reject();
    });
    window.findChild<QPushButton*>("kinshipbtn")->click();
    QCOMPARE(shell->calls, (QStringList{"help helpmates_form", "help helpmates_form", "help helpkinship_form"}));
  }
};

TOBRIN_TEST_MAIN("mates_form", MatesFormTest)
#include "test_mates_form.moc"

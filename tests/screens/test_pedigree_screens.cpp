// The pedigree wizard, its preview and the diagnostics screen on a small kennel: a tree
// built from a dog or a pup, corrected in the preview and printed as corrected, the
// coefficient of inbreeding shown, the working record never saved, and the four lists.

#include <QtTest>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/lookup_list.h"
#include "screens/pedigree/checkitout_form.h"
#include "screens/pedigree/pedigreewizard_form.h"
#include "screens/pedigree/previewpedigree_form.h"

using namespace tobrin;
using testing::FakeShell;
using testing::TestDatabase;

namespace {

QStringList items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

}  // namespace

class PedigreeScreensTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<Tpedigreewizard_Form> wizard;
  QString pdf;

  // Tam and Bess are full brother and sister by Rab out of Jean; Pup is theirs.
  void kennel() {
    DataModule1& data = db->data();
    db->append(data.Sires, {{{"REG_NAME", "Tam"}, {"PAR_SIRE", "Rab"}, {"PAR_DAM", "Jean"}},
                            {{"REG_NAME", "Rab"}, {"PAR_SIRE", "Old"}, {"PAR_DAM", "Nan"}}});
    db->append(data.Dams, {{{"REG_NAME", "Bess"}, {"PAR_SIRE", "Rab"}, {"PAR_DAM", "Jean"}}});
    db->append(data.Pups, {{{"NAME", "Pup"}, {"REG_NAME", "Pup"}, {"PAR_SIRE", "Tam"}, {"PAR_DAM", "Bess"}}});
    db->append(data.Hdrs, {{{"CNAME", "Lowmoor Kennels"}, {"OWNER", "Ann Hay"}}});
    db->addDogs({"Bess", "Tam"});
  }

  // The wizard with a name chosen under "Dog" (0) or "Pup" (1) and an output.
  void choose(int kind, const QString& name, int printOut) {
    wizard->filegroup()->button(kind)->click();
    QVERIFY(wizard->selectcombobox()->isEnabled());
    const int row = wizard->selectcombobox()->list()->row(name);
    QVERIFY2(row >= 0, qPrintable(name));
    wizard->selectcomboboxCloseUp(row);
    QVERIFY(wizard->continuebtn()->isEnabled());
    wizard->printgroup()->button(printOut)->setChecked(true);
  }

 private slots:
  void init() {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
    kennel();
    wizard = std::make_unique<Tpedigreewizard_Form>(*shell);
    wizard->show();
    pdf = db->path("pedigree.pdf");
    QFile::remove(pdf);
    qputenv("TOBRIN_PRINT_PDF", pdf.toUtf8());
  }
  void cleanup() {
    wizard.reset();
    shell.reset();
    db.reset();
  }

  void startsWithNothingChosen() {
    QCOMPARE(wizard->filegroup()->checkedId(), -1);
    QCOMPARE(wizard->printgroup()->checkedId(), int(Tpedigreewizard_Form::Preview));
    QVERIFY(!wizard->selectcombobox()->isEnabled());
    QVERIFY(!wizard->continuebtn()->isEnabled());
  }

  // A drawn pedigree stands between the two choices: boxes in the sire, dam and subject
  // tints, not an empty space.
  void showsAPictureBetweenItsChoices() {
    QWidget* picture = wizard->findChild<QWidget*>("image");
    QVERIFY(picture && picture->isVisible());
    const QRect files = wizard->findChild<QWidget*>("filegroup")->geometry();
    const QRect prints = wizard->findChild<QWidget*>("printgroup")->geometry();
    QVERIFY(picture->geometry().left() > files.right() && picture->geometry().right() < prints.left());
    const QImage drawn = picture->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) colours.insert(drawn.pixel(x, y));
    for (const QColor tint : {QColor(196, 216, 240), QColor(244, 208, 220), QColor(232, 226, 200)})
      QVERIFY2(colours.contains(tint.rgb()), qPrintable(tint.name()));
  }

  void printsFourGenerationsOfADog() {
    choose(0, "Bess", Tpedigreewizard_Form::Print4Generation);
    wizard->continuebtnClick();
    Table& peds = db->data().Peds;
    QCOMPARE(QString::fromStdString(peds.text("S1_1")), QString("Rab"));
    QCOMPARE(QString::fromStdString(peds.text("S2_1")), QString("Old"));
    QCOMPARE(QString::fromStdString(peds.text("D1_1")), QString("Jean"));
    const QString text = test::pdfPageText(pdf, 1);
    for (const char* name : {"Bess", "Rab", "Jean", "Old", "Nan", "Lowmoor Kennels", "Ann Hay"}) QVERIFY2(text.contains(name), name);
    QCOMPARE(db->log().boxes(), QStringList{"Information The report was saved as " + pdf});
  }

  // The preview shows the pup's tree and inbreeding; a name corrected there is printed,
  // and the record is never saved.
  void previewPrintsTheCorrectedTree() {
    choose(1, "Pup", Tpedigreewizard_Form::Preview);
    // Read while the preview is up, checked once it has closed (a failed check inside would
    // leave the modal preview open).
    QStringList shown;
    QString inbreeding;
    int scrolled = -1;
    bool subjectInView = false;
    bool subjectReadOnly = false;
    QTimer::singleShot(0, this, [&] {
      Tpreviewpedigree_form& preview = wizard->preview();
      for (int slot : {0, 1, 6}) shown << preview.box(slot)->text();
      inbreeding = preview.inbreedingText()->text();
      scrolled = preview.chart()->horizontalScrollBar()->value();
      const QRect subject(preview.box(0)->mapTo(preview.chart()->viewport(), QPoint(0, 0)), preview.box(0)->size());
      subjectInView = preview.chart()->viewport()->rect().contains(subject);
      subjectReadOnly = preview.box(0)->isReadOnly();
      preview.box(2)->setFocus();
      preview.box(2)->selectAll();
      QTest::keyClicks(preview.box(2), "Bonnie Bess");
      preview.findChild<QPushButton*>("print4btn")->click();
      preview.findChild<QPushButton*>("SpeedButton3")->click();
    });
    wizard->continuebtnClick();
    QCOMPARE(shown, (QStringList{"Pup", "Tam", "Jean"}));
    QCOMPARE(inbreeding, QString("COI over 10 generations: 25.00 %\nCommon ancestors: Jean 12.50 %, Rab 12.50 %"));
    // It opens on the subject's own box, whole.
    QCOMPARE(scrolled, 0);
    QVERIFY(subjectInView);
    QVERIFY(subjectReadOnly);
    QCOMPARE(QString::fromStdString(db->data().Peds.text("D1_1")), QString("Bonnie Bess"));
    QVERIFY(test::pdfPageText(pdf, 1).contains("Bonnie Bess"));
    wizard->close();
    Table peds(db->path("peds.DBF").toStdString());
    QVERIFY(peds.open().ok());
    QCOMPARE(peds.recordCount(), int64_t(0));
  }

  // Tam's sire line five generations deep, a titled ancestor in it, and a sire to correct to.
  void deeperSireLine() {
    db->append(db->data().Sires, {{{"REG_NAME", "Old"}, {"PAR_SIRE", "Older"}, {"PAR_DAM", "Nell"}},
                                  {{"REG_NAME", "Older"}, {"REG_NUMBER", "WS777"}, {"TITLES", "CH"}, {"PAR_SIRE", "Oldest"}, {"PAR_DAM", "Greta"}},
                                  {{"REG_NAME", "Oldest"}, {"PAR_SIRE", "First"}, {"PAR_DAM", "Eve"}},
                                  {{"REG_NAME", "Grand Rab"}, {"PAR_SIRE", "Alpha"}, {"PAR_DAM", "Beta"}}});
  }

  // "Print 5 Generation" prints the fifth generation grown from the registers, the numbers
  // and titles they hold and the coefficient, on one Legal page.
  void printsFiveGenerationsOfADog() {
    deeperSireLine();
    choose(0, "Tam", Tpedigreewizard_Form::Print5Generation);
    QCOMPARE(wizard->printgroup()->button(Tpedigreewizard_Form::Print5Generation)->text(), QString("Print 5 Generation"));
    wizard->continuebtnClick();
    QCOMPARE(db->log().boxes(), QStringList{"Information The report was saved as " + pdf});
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QString text = test::pdfPageText(pdf, 1);
    for (const char* expected : {"Tam", "Rab", "Old", "Older", "WS777, CH", "Oldest", "First", "Eve", "Lowmoor Kennels", "Ann Hay",
                                 "COI over 10 generations: 0.00 %"})
      QVERIFY2(text.contains(expected), expected);
  }

  // The preferences choose the five-generation form's paper: Legal unless they say Letter.
  void theFiveGenerationPaperIsThePreferences_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("paper");
    QTest::newRow("unset") << "" << "1008 x 612 pts";
    QTest::newRow("Legal") << "n" << "1008 x 612 pts";
    QTest::newRow("Letter") << "y" << "792 x 612 pts";
  }

  void theFiveGenerationPaperIsThePreferences() {
    QFETCH(QString, letter);
    QFETCH(QString, paper);
    db->setFields(db->data().Dogdef, {{"LETTER", letter.toStdString()}});
    choose(0, "Tam", Tpedigreewizard_Form::Print5Generation);
    wizard->continuebtnClick();
    QCOMPARE(test::pdfPaper(pdf), paper);
    QVERIFY(test::pdfPageText(pdf, 1).contains("Tam"));
  }

  // A great-great-grandparent corrected in the preview prints with its own parents in the
  // fifth generation, in place of the forebears of the name it replaced.
  void previewPrintsFiveGenerationsAsCorrected() {
    deeperSireLine();
    choose(0, "Tam", Tpedigreewizard_Form::Preview);
    QTimer::singleShot(0, this, [&] {
      Tpreviewpedigree_form& preview = wizard->preview();
      preview.box(15)->setFocus();  // S8_1, Oldest
      preview.box(15)->selectAll();
      QTest::keyClicks(preview.box(15), "Grand Rab");
      preview.findChild<QPushButton*>("print5btn")->click();
      preview.findChild<QPushButton*>("SpeedButton3")->click();
    });
    wizard->continuebtnClick();
    const QString text = test::pdfPageText(pdf, 1);
    for (const char* expected : {"Grand Rab", "Alpha", "Beta", "Older"}) QVERIFY2(text.contains(expected), expected);
    for (const char* gone : {"Oldest", "First", "Eve"}) QVERIFY2(!text.contains(gone), gone);
  }

  void previewFocusIsYellowAndEnterMovesOn() {
    Tpreviewpedigree_form& preview = wizard->preview();
    preview.show();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    const auto base = [&](int slot) { return preview.box(slot)->palette().color(QPalette::Base); };
    preview.box(1)->setFocus();
    QCOMPARE(base(1), QColor(Qt::yellow));
    QTest::keyClick(preview.box(1), Qt::Key_Return);
    QVERIFY(preview.box(2)->hasFocus());
    QCOMPARE(base(1), QColor(Qt::white));
    QCOMPARE(base(2), QColor(Qt::yellow));
    preview.box(30)->setFocus();
    QTest::keyClick(preview.box(30), Qt::Key_Enter);
    QVERIFY(!preview.box(30)->hasFocus());
    QCOMPARE(base(30), QColor(Qt::white));
    preview.close();
  }

  void diagnosticsListsAndRefillsTheScratchTables() {
    db->append(db->data().Sires, {{{"REG_NAME", "REX OF THE HILL"}, {"PAR_DAM", "Nan"}}});
    db->addDogs({"Rex", "Stray"});
    Tcheckitout_form diagnostics(*shell);
    for (int opening = 0; opening < 2; ++opening) {
      diagnostics.show();
      QCOMPARE(items(diagnostics.list(1)), QStringList{"Stray"});
      QCOMPARE(items(diagnostics.list(2)), QStringList{"REX OF THE HILL"});
      QCOMPARE(items(diagnostics.list(3)), QStringList{});
      QCOMPARE(items(diagnostics.list(4)),
               QStringList{"\"Rex\" counts as registered because of \"REX OF THE HILL\" in the sire register, "
                           "but a pedigree finds only the exact name"});
      diagnostics.close();
    }
    QCOMPARE(db->log().events.filter("sound").size(), 2);  // SOUND is "y": once per opening
    Table temp1(db->path("temp1.DBF").toStdString());
    QVERIFY(temp1.open().ok());
    QCOMPARE(temp1.recordCount(), int64_t(1));
  }

  // A line longer than its list is shown whole: wrapped inside the list's width, with no
  // scrolling sideways, and whole in its tool tip.
  void diagnosticsShowLongLinesWhole() {
    db->append(db->data().Sires, {{{"REG_NAME", "WINDERMERE HIGHLAND REX OF THE LONG HILL AND DALE"}, {"PAR_SIRE", "Old"},
                                   {"PAR_DAM", "Nan"}}});
    db->addDogs({"Windermere Highland Rex"});
    Tcheckitout_form diagnostics(*shell);
    diagnostics.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diagnostics));
    QListWidget* faults = diagnostics.list(4);
    QCOMPARE(faults->count(), 1);
    QListWidgetItem* line = faults->item(0);
    QVERIFY(faults->fontMetrics().horizontalAdvance(line->text()) > faults->viewport()->width());
    QCOMPARE(line->toolTip(), line->text());
    QVERIFY(faults->wordWrap());
    QCOMPARE(faults->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QRect shown = faults->visualItemRect(line);
    QVERIFY(shown.right() <= faults->viewport()->width());
    const QRect needed = faults->fontMetrics().boundingRect(QRect(0, 0, shown.width() - 8, 10000), Qt::TextWordWrap, line->text());
    QVERIFY2(shown.height() >= needed.height(), qPrintable(QString("%1 < %2").arg(shown.height()).arg(needed.height())));
    diagnostics.close();
  }
};

TOBRIN_TEST_MAIN("pedigree_screens", PedigreeScreensTest)
#include "test_pedigree_screens.moc"

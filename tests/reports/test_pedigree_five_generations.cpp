// The five-generation pedigree read back from its PDF: the subject and 62 forebears each in
// its generation's column with its line of registration number and titles under it, no name
// smaller than 6.5 points, no rule through any text even with the longest names, and the
// pictures printed where they load and left out where they do not.

#include <QtTest>

#include <QImage>
#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "data/pedigree/pedigree_tree.h"
#include "layout_rules.h"
#include "pdf_probe.h"
#include "slot_names.h"
#include "reports/layouts/pedigree_five_generations.h"
#include "reports/print_report.h"
#include "reports/rows_report_source.h"

using namespace tobrin;

namespace {

constexpr int kSlots = 63;
// A word's box from pdftotext is the font's ascent and descent: for the pedigree's Times
// (Liberation Serif here) 1.107 times its size.
constexpr double kBoxPerPoint = 1.107;

RowsReportSource::Row row(const std::function<QString(int)>& name, const std::function<QString(int)>& details) {
  RowsReportSource::Row r;
  for (int slot = 0; slot < kSlots; ++slot) {
    r.insert(QString::fromStdString(slotField(slot)), name(slot));
    r.insert(detailsField(slot), details(slot));
  }
  r.insert(QStringLiteral("COI"), QStringLiteral("COI over 10 generations: 6.25 %"));
  return r;
}

}  // namespace

class PedigreeFiveGenerationsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString pdf_;
  const PedigreeFormHeader header_{QStringLiteral("Lowmoor Kennels"), QStringLiteral("Ann and Rob Hay")};

  QString print(ReportLayout form, RowsReportSource::Row record) {
    RowsReportSource source({record});
    const PrintOutcome outcome = printReport(form, source, PageRange::all());
    if (!outcome.ok()) qWarning() << outcome.error;
    return outcome.ok() ? pdf_ : QString();
  }

 private slots:
  void init() {
    pdf_ = dir_.filePath("five.pdf");
    QFile::remove(pdf_);
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  void papers_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("size");  // as pdfinfo gives it: landscape
    QTest::newRow("Legal") << int(QPageSize::Legal) << "1008 x 612 pts";
    QTest::newRow("Letter") << int(QPageSize::Letter) << "792 x 612 pts";
  }

  // Each generation's names stand in one column, left to right from the subject, with the
  // registration line under each; every name at 6.5 points or more.
  void everyNameInItsColumn_data() { papers_data(); }
  void everyNameInItsColumn() {
    QFETCH(int, paper);
    QFETCH(QString, size);
    const QString pdf = print(fiveGenerationPedigree(header_, QPageSize::PageSizeId(paper)),
                              row(test::nameOf, [](int slot) { return QStringLiteral("REG%1").arg(slot); }));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(test::pdfPageCount(pdf), 1);
    QCOMPARE(test::pdfPaper(pdf), size);

    QMap<QString, QRectF> words;
    for (const test::PdfWord& word : test::pdfWords(pdf, 1)) words.insert(word.text, word.box);
    QList<double> columnLeft(6, -1);
    int ancestors = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
      QVERIFY2(words.contains(test::nameOf(slot)), qPrintable(test::nameOf(slot) + " is not printed"));
      const QRectF name = words.value(test::nameOf(slot));
      const QRectF details = words.value(QStringLiteral("REG%1").arg(slot));
      const int generation = generationOf(slot);
      if (columnLeft[generation] < 0) columnLeft[generation] = name.left();
      QVERIFY2(std::abs(name.left() - columnLeft[generation]) < 0.5, qPrintable(test::nameOf(slot) + " is out of its column"));
      // Under the name's box, which holds two lines of the name where it may wrap.
      QVERIFY2(std::abs(details.left() - name.left()) < 0.5 && details.top() >= name.bottom() - 0.5 &&
                   details.top() < name.top() + 2.5 * name.height(),
               qPrintable(test::nameOf(slot) + "'s registration is not under it"));
      QVERIFY2(name.height() / kBoxPerPoint >= 6.5 - 0.05, qPrintable(test::nameOf(slot) + QString(" at %1 pt").arg(name.height() / kBoxPerPoint)));
      QVERIFY(details.height() / kBoxPerPoint >= 6.5 - 0.05);
      if (slot > 0) ++ancestors;
    }
    QCOMPARE(ancestors, 62);
    for (int generation = 1; generation < 6; ++generation) QVERIFY(columnLeft[generation] > columnLeft[generation - 1] + 72);
    // Sire above dam in every pair.
    for (int slot = 1; slot < kSlots; slot += 2) QVERIFY(words.value(test::nameOf(slot)).top() < words.value(test::nameOf(slot + 1)).top());

    const QString text = test::pdfPageText(pdf, 1);
    // The coefficient's line wraps in the narrower column of Letter paper.
    for (const char* expected : {"PEDIGREE TREE", "Lowmoor Kennels", "Owner(s)", "Ann and Rob Hay", "COI over 10", "6.25",
                                 "The above information is complete and accurate to the best of my knowledge"})
      QVERIFY2(text.contains(expected), expected);
  }

  // The longest names and registration lines wrap or are cut inside their boxes: no rule
  // runs through a word and every word lies inside the frame, on either paper.
  void noRuleCrossesAnyText_data() { papers_data(); }
  void noRuleCrossesAnyText() {
    QFETCH(int, paper);
    const ReportLayout form = fiveGenerationPedigree(header_, QPageSize::PageSizeId(paper));
    const QString pdf = print(form, row([](int) { return QStringLiteral("Wyndham WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW Longfellow"); },
                                        [](int) { return QStringLiteral("WS12345678901234567890, CH GCHS BISS MACH4 CD RE JH WWWWWWWWWW"); }));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QList<test::PdfWord> words = test::pdfWords(pdf, 1);
    QVERIFY(words.size() > 120);
    const QStringList crossings = test::rulesThroughWords(test::rulesOf(form), words);
    QVERIFY2(crossings.isEmpty(), qPrintable(crossings.join('\n')));
    const QRectF inside = test::innerFrame(form);
    for (const test::PdfWord& word : words) QVERIFY2(inside.contains(word.box), qPrintable(word.text + " lies outside the frame"));
  }

  // The subject's and the parents' pictures print where they load; a path that
  // names no picture is left out and the pedigree still prints.
  void picturesThatLoadArePrinted() {
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString good = dir_.filePath("rex.png");
    QVERIFY(picture.save(good));
    RowsReportSource::Row record = row(test::nameOf, [](int) { return QString(); });
    record.insert(QStringLiteral("SUBJECT_PICTURE"), good);
    record.insert(QStringLiteral("SIRE_PICTURE"), good);
    record.insert(QStringLiteral("DAM_PICTURE"), dir_.filePath("missing.png"));
    QString pdf = print(fiveGenerationPedigree(header_, QPageSize::Legal), record);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(test::pdfImagePages(pdf), (QList<int>{1, 1}));

    record.insert(QStringLiteral("DAM_PICTURE"), good);
    QFile::remove(pdf_);
    pdf = print(fiveGenerationPedigree(header_, QPageSize::Legal), record);
    QCOMPARE(test::pdfImagePages(pdf), (QList<int>{1, 1, 1}));
  }
};

TOBRIN_TEST_MAIN("pedigree_five_generations", PedigreeFiveGenerationsTest)
#include "test_pedigree_five_generations.moc"

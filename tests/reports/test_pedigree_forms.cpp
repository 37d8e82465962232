// The printed pedigree forms over the wizard's unsaved working record: every name in its
// column, the three-generation form without the last column, the kennel name and owners,
// and a name too long for its box cut to the box's one line.

#include <QtTest>

#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "data/new_database.h"
#include "data/pedigree/pedigree_tree.h"
#include "data/schema.h"
#include "data/table.h"
#include "pdf_probe.h"
#include "reports/layouts/pedigree_forms.h"
#include "reports/print_report.h"
#include "reports/working_record_source.h"

using namespace tobrin;

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kLeftMargin = 0.5;
constexpr double kColumnLeft[] = {0.29, 2.57, 4.86, 7.16, 9.45};

QString nameOf(int slot) { return slot == 0 ? QStringLiteral("Subject") : QStringLiteral("Anc%1").arg(slot); }

int columnOf(int slot) { return slot == 0 ? 0 : std::bit_width(unsigned(slot + 1)) - 1; }

}  // namespace

class PedigreeFormsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<Table> peds_;
  QString pdf_;

  QString print(ReportLayout form) {
    WorkingRecordSource source(*peds_);
    const PrintOutcome outcome = printReport(form, source, PageRange::all());
    if (!outcome.ok()) qWarning() << outcome.error;
    return outcome.ok() ? pdf_ : QString();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(createTable(dir_.path().toStdString(), *findTable("peds")).ok());
    peds_ = std::make_unique<Table>(*findTable("peds"), dir_.path().toStdString());
    QVERIFY(peds_->open().ok());
    QVERIFY(peds_->edit().ok());  // an empty table: a new record, never posted
    for (int slot = 0; slot < 31; ++slot) QVERIFY(peds_->setText(slotField(slot), nameOf(slot).toStdString()).ok());
  }

  void init() {
    pdf_ = dir_.filePath("pedigree.pdf");
    QFile::remove(pdf_);
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  void everyNameInItsColumn_data() {
    QTest::addColumn<bool>("fourGenerations");
    QTest::addColumn<QString>("paper");  // as pdfinfo gives it: landscape Letter, landscape Legal
    QTest::newRow("ped4rpt_form") << false << "792 x 612 pts";
    QTest::newRow("ped5rpt_form") << true << "1008 x 612 pts";
  }
  void everyNameInItsColumn() {
    QFETCH(bool, fourGenerations);
    QFETCH(QString, paper);
    const PedigreeFormHeader header{QStringLiteral("Lowmoor Kennels"), QStringLiteral("Ann and Rob Hay")};
    const QString pdf = print(fourGenerations ? ped5rpt_form(header) : ped4rpt_form(header));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(test::pdfPageCount(pdf), 1);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(paper), qPrintable(paper));
    QMultiMap<QString, QRectF> words;
    for (const test::PdfWord& word : test::pdfWords(pdf, 1)) words.insert(word.text, word.box);
    for (int slot = 0; slot < 31; ++slot) {
      const bool printed = slot < 15 || fourGenerations;
      const QList<QRectF> boxes = words.values(nameOf(slot));
      const double left = (kLeftMargin + kColumnLeft[columnOf(slot)]) * kPointsPerInch;
      const bool inColumn = std::any_of(boxes.begin(), boxes.end(), [&](const QRectF& b) { return std::abs(b.left() - left) < 4; });
      QVERIFY2(inColumn == printed, qPrintable(nameOf(slot) + (printed ? " is not in its column" : " is printed")));
    }
    const QString text = test::pdfPageText(pdf, 1);
    QVERIFY(text.contains("PEDIGREE TREE"));
    QVERIFY(text.contains("Lowmoor Kennels"));
    QVERIFY(text.contains("Owner(s)"));
    QVERIFY(text.contains("Ann and Rob Hay"));
    QVERIFY(text.contains("The above information is complete and accurate to the best of my knowledge"));
  }

  void aLongNameShowsItsFirstLine() {
    QVERIFY(peds_->setText("S1_1", "Glenmorangie WWWWWWWWWWWWWWWWWWWWWWWWW Bravado").ok());
    const QString pdf = print(ped5rpt_form({}));
    QVERIFY(peds_->setText("S1_1", nameOf(1).toStdString()).ok());
    const QString text = test::pdfPageText(pdf, 1);
    QVERIFY(text.contains("Glenmorangie"));
    QVERIFY(!text.contains("Bravado"));
  }
};

TOBRIN_TEST_MAIN("pedigree_forms", PedigreeFormsTest)
#include "test_pedigree_forms.moc"

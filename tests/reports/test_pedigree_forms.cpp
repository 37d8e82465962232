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
#include "layout_rules.h"
#include "pdf_probe.h"
#include "slot_names.h"
#include "reports/layouts/pedigree_forms.h"
#include "reports/print_report.h"
#include "reports/working_record_source.h"

using namespace tobrin;
using test::Rule;

namespace {

constexpr double kLeftMargin = 0.5;
constexpr double kColumnLeft[] = {0.29, 2.57, 4.86, 7.16, 9.45};

int columnOf(int slot) { return slot == 0 ? 0 : std::bit_width(unsigned(slot + 1)) - 1; }

// The signature line: the one horizontal line beside the statement.
QRectF signatureLine(const QList<Rule>& rules, const QRectF& statement) {
  for (const Rule& rule : rules)
    if (rule.line && rule.ink.height() < 2 && rule.ink.top() > statement.top() && rule.ink.top() < statement.bottom() + 36)
      return rule.ink;
  return {};
}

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
    for (int slot = 0; slot < 31; ++slot) QVERIFY(peds_->setText(slotField(slot), test::nameOf(slot).toStdString()).ok());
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
      const QList<QRectF> boxes = words.values(test::nameOf(slot));
      const double left = (kLeftMargin + kColumnLeft[columnOf(slot)]) * test::kPointsPerInch;
      const bool inColumn = std::any_of(boxes.begin(), boxes.end(), [&](const QRectF& b) { return std::abs(b.left() - left) < 4; });
      QVERIFY2(inColumn == printed, qPrintable(test::nameOf(slot) + (printed ? " is not in its column" : " is printed")));
    }
    const QString text = test::pdfPageText(pdf, 1);
    QVERIFY(text.contains("PEDIGREE TREE"));
    QVERIFY(text.contains("Lowmoor Kennels"));
    QVERIFY(text.contains("Owner(s)"));
    QVERIFY(text.contains("Ann and Rob Hay"));
    QVERIFY(text.contains("The above information is complete and accurate to the best of my knowledge"));
  }

  // The frame, the pair lines and the signature line are drawn clear of every text printed,
  // long names in every box included; the statement and the signature line stand inside
  // the frame, with room above the line to sign.
  void noRuleCrossesAnyText_data() {
    QTest::addColumn<bool>("fourGenerations");
    QTest::newRow("ped4rpt_form") << false;
    QTest::newRow("ped5rpt_form") << true;
  }
  void noRuleCrossesAnyText() {
    QFETCH(bool, fourGenerations);
    for (int slot = 0; slot < 31; ++slot)
      QVERIFY(peds_->setText(slotField(slot), "Wyndham WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW Longfellow").ok());
    const PedigreeFormHeader header{QStringLiteral("Lowmoor Kennels"), QStringLiteral("Ann and Rob Hay")};
    const ReportLayout form = fourGenerations ? ped5rpt_form(header) : ped4rpt_form(header);
    const QString pdf = print(form);
    for (int slot = 0; slot < 31; ++slot) QVERIFY(peds_->setText(slotField(slot), test::nameOf(slot).toStdString()).ok());
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(test::pdfPageCount(pdf), 1);

    const QList<test::PdfWord> words = test::pdfWords(pdf, 1);
    const QList<Rule> rules = test::rulesOf(form);
    QVERIFY(words.size() > 40);
    const QRectF inside = test::innerFrame(form);
    QRectF statement;
    for (const test::PdfWord& word : words) {
      const QRectF box = word.box.adjusted(0.5, 0.5, -0.5, -0.5);  // the edges a glyph may touch
      for (const Rule& rule : rules)
        QVERIFY2(!rule.ink.intersects(box), qPrintable(QString("a rule at (%1, %2) crosses \"%3\"")
                                                          .arg(rule.ink.left()).arg(rule.ink.top()).arg(word.text)));
      QVERIFY2(inside.contains(word.box), qPrintable(word.text + " lies outside the frame"));
      if (word.text == "The" && word.box.top() > 400) statement = word.box;
      if (word.text == "knowledge") statement = statement.united(word.box);
    }
    QVERIFY(!statement.isEmpty());
    const QRectF signature = signatureLine(rules, statement);
    QVERIFY2(!signature.isEmpty(), "no signature line beside the statement");
    QVERIFY(signature.left() > statement.right());
    // Room to sign: a third of an inch above the line holds nothing printed.
    const QRectF room(signature.left(), signature.top() - 24, signature.width(), 24);
    for (const test::PdfWord& word : words) QVERIFY2(!room.intersects(word.box), qPrintable(word.text));
    for (const Rule& rule : rules)
      if (rule.ink != signature) QVERIFY(!room.intersects(rule.ink));
  }

  void aLongNameShowsItsFirstLine() {
    QVERIFY(peds_->setText("S1_1", "Glenmorangie WWWWWWWWWWWWWWWWWWWWWWWWW Bravado").ok());
    const QString pdf = print(ped5rpt_form({}));
    QVERIFY(peds_->setText("S1_1", test::nameOf(1).toStdString()).ok());
    const QString text = test::pdfPageText(pdf, 1);
    QVERIFY(text.contains("Glenmorangie"));
    QVERIFY(!text.contains("Bravado"));
  }
};

TOBRIN_TEST_MAIN("pedigree_forms", PedigreeFormsTest)
#include "test_pedigree_forms.moc"

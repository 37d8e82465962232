// The mating certificate read back from its PDF: one Letter page, portrait, every text in
// its half and each parent's forebears in three columns; no rule through any text even with
// the longest values; and a record with nothing in it still prints its captions.

#include <QtTest>

#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "data/pedigree/pedigree_tree.h"
#include "layout_rules.h"
#include "pdf_probe.h"
#include "reports/layouts/mating_certificate.h"
#include "reports/print_report.h"
#include "reports/rows_report_source.h"

using namespace tobrin;

namespace {

constexpr double kPageMiddle = 306;  // points across a Letter page
const QStringList kFields = {"KENNEL", "OWNERS", "SIRE_NAME", "SIRE_CALL", "SIRE_NUMBER", "SIRE_COLOR", "DAM_NAME",
                             "DAM_CALL", "DAM_NUMBER", "DAM_COLOR", "MATED", "AI", "WHELP", "WINDOW", "HOME", "COI", "COMMON"};

QString forebearName(const QString& parent, int slot) { return QStringLiteral("%1x%2").arg(parent).arg(slot); }

RowsReportSource::Row record(const std::function<QString(const QString&)>& text) {
  RowsReportSource::Row row;
  for (const QString& field : kFields) row.insert(field, text(field));
  for (const QString parent : {"SIRE", "DAM"})
    for (int slot = 1; slot < slotCount(kCertificateGenerations); ++slot)
      row.insert(forebearField(parent, slot), text(forebearField(parent, slot)));
  return row;
}

}  // namespace

class MatingCertificateTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString pdf_;

  QString print(const ReportLayout& form, const RowsReportSource::Row& row) {
    ReportLayout layout = form;
    RowsReportSource source({row});
    const PrintOutcome outcome = printReport(layout, source, PageRange::all());
    if (!outcome.ok()) qWarning() << outcome.error;
    return outcome.ok() ? pdf_ : QString();
  }

 private slots:
  void init() {
    pdf_ = dir_.filePath("certificate.pdf");
    QFile::remove(pdf_);
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  // The sire's texts and forebears on the left half, the dam's on the right, the forebears
  // a column per generation with each sire above its dam.
  void everyTextInItsHalf() {
    const QString pdf = print(matingCertificate(), record([](const QString& field) {
      if (field.startsWith("SIRE_") || field.startsWith("DAM_")) {
        const QString parent = field.section('_', 0, 0);
        const QString rest = field.section('_', 1);
        for (int slot = 1; slot < slotCount(kCertificateGenerations); ++slot)
          if (rest == QString::fromStdString(slotField(slot))) return forebearName(parent, slot);
        return parent + rest;  // "SIRENAME", "DAMCOLOR"
      }
      return field;
    }));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(test::pdfPageCount(pdf), 1);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains("612 x 792 pts"));

    QMap<QString, QRectF> words;
    for (const test::PdfWord& word : test::pdfWords(pdf, 1)) words.insert(word.text, word.box);
    for (const QString parent : {"SIRE", "DAM"}) {
      const bool left = parent == "SIRE";
      for (const QString rest : {"NAME", "CALL", "NUMBER", "COLOR"}) {
        QVERIFY2(words.contains(parent + rest), qPrintable(parent + rest));
        QCOMPARE(words.value(parent + rest).right() < kPageMiddle, left);
      }
      QList<double> columns(kCertificateGenerations + 1, -1);
      for (int slot = 1; slot < slotCount(kCertificateGenerations); ++slot) {
        const QString name = forebearName(parent, slot);
        QVERIFY2(words.contains(name), qPrintable(name));
        const QRectF box = words.value(name);
        QCOMPARE(box.right() < kPageMiddle, left);
        double& column = columns[generationOf(slot)];
        if (column < 0) column = box.left();
        QVERIFY2(std::abs(box.left() - column) < 0.5, qPrintable(name + " is out of its column"));
        if (slot % 2 == 1) QVERIFY(box.bottom() <= words.value(forebearName(parent, slot + 1)).top());
      }
      QVERIFY(columns[1] < columns[2] && columns[2] < columns[3]);
    }
    const QString text = test::pdfPageText(pdf, 1);
    for (const char* field : {"KENNEL", "OWNERS", "MATED", "AI", "WHELP", "WINDOW", "HOME", "COI", "COMMON"})
      QVERIFY2(text.contains(field), field);
    for (const char* caption : {"Certificate of Mating", "Sire", "Dam", "Call name", "Registration No.", "Color", "Mated on",
                                "Artificial insemination", "Projected whelp date", "Whelping window", "Pups 8 weeks old",
                                "The litter's inbreeding", "Largest common ancestors", "Sire's pedigree", "Dam's pedigree",
                                "We certify that the mating above took place as stated.", "Stud owner", "Dam owner", "Date"})
      QVERIFY2(text.contains(caption), caption);
  }

  // The longest values wrap or are cut inside their boxes: no rule runs through a word, every
  // word lies inside the frame, and above each signature line there is room to sign.
  void noRuleCrossesAnyText() {
    const ReportLayout form = matingCertificate();
    const QString pdf = print(form, record([](const QString& field) {
      if (field == "MATED") return QStringLiteral("Wednesday, September 30, 2026\nWednesday, September 30, 2026\nWednesday, September 30, 2026\nmore");
      return QStringLiteral("Wyndham WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW Longfellow of the Wide Moorland Kennels, CH GCH WWWWW");
    }));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QList<test::PdfWord> words = test::pdfWords(pdf, 1);
    QVERIFY(words.size() > 60);
    const QList<test::Rule> rules = test::rulesOf(form);
    const QStringList crossings = test::rulesThroughWords(rules, words);
    QVERIFY2(crossings.isEmpty(), qPrintable(crossings.join('\n')));
    const QRectF inside = test::innerFrame(form);
    for (const test::PdfWord& word : words) QVERIFY2(inside.contains(word.box), qPrintable(word.text + " lies outside the frame"));
    int signatureLines = 0;
    for (const test::Rule& rule : rules) {
      if (!rule.line || rule.ink.height() > 2 || rule.ink.width() > 200 || rule.ink.top() < 600) continue;
      ++signatureLines;
      const QRectF room(rule.ink.left(), rule.ink.top() - 24, rule.ink.width(), 24);
      for (const test::PdfWord& word : words) QVERIFY2(!room.intersects(word.box), qPrintable(word.text));
    }
    QCOMPARE(signatureLines, 4);  // the stud owner, the dam owner and a date beside each
  }

  // A mating of which nothing is known prints its captions with blanks.
  void anEmptyRecordPrintsItsCaptions() {
    const QString pdf = print(matingCertificate(), record([](const QString&) { return QString(); }));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QString text = test::pdfPageText(pdf, 1);
    QVERIFY(text.contains("Certificate of Mating"));
    QVERIFY(text.contains("Stud owner"));
    QVERIFY(test::pdfImagePages(pdf).isEmpty());
  }
};

TOBRIN_TEST_MAIN("mating_certificate", MatingCertificateTest)
#include "test_mating_certificate.moc"

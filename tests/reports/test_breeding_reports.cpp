// The mating, pup and waiting-list reports, printed to PDF and read back: one mating or pup
// per page with its own parents' names and pictures (or the placeholder), the title on the
// first page only, the current record alone on its page; the waiting list as one block per
// request, in the source's order, with its headings on every page.

#include <QtTest>

#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "fake_source.h"
#include "pdf_probe.h"
#include "reports/layouts/mating_report.h"
#include "reports/layouts/pup_report.h"
#include "reports/layouts/waiting_list_report.h"
#include "reports/print_report.h"

using namespace tobrin;
using test::FakeSource;

// QtTest calls initTestCase once, to make the pictures and mating records, and init before each
// test and each data row. Tests that print go through printReport and then read the file at pdf_;
// the others look at the layout itself. The mating records are shared, so tests work on a source
// made from them and leave the list unchanged.
class BreedingReportsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString pdf_;
  // Handed to the report builders; tests recognise it later by its file name, example.png.
  QString placeholder_;
  QString sirePicture_;
  QList<FakeSource::Record> matings_;

  // Each call gives a new source, so the position and moves of one test do not reach another. The
  // five date fields hold ISO text and need the Date kind to print as written-out dates; the other
  // fields keep the default format.
  FakeSource matings() const {
    FakeSource s(matings_);
    for (const char* date : {"MATED_1", "MATED_2", "MATED_3", "EST_WELP", "WDATE"}) s.formats[date] = {FieldKind::Date, {}};
    return s;
  }

  // The text of each page, simplified.
  QStringList pages() const {
    // Simplifying turns line breaks and column padding into single spaces, so a phrase can be
    // found wherever the layout put its words. An unreadable PDF has a page count of -1, which
    // leaves the list empty and fails the callers' size checks.
    QStringList texts;
    for (int page = 1; page <= test::pdfPageCount(pdf_); ++page) texts << test::pdfPageText(pdf_, page).simplified();
    return texts;
  }

 private slots:
  void initTestCase() {
    // A failure here makes QtTest skip the test functions, which could not work without the
    // folder.
    QVERIFY(dir_.isValid());
    const QDir dir(dir_.path());
    placeholder_ = test::writePicture(dir, "example.png", Qt::gray);
    sirePicture_ = test::writePicture(dir, "sire.png", Qt::darkBlue);
    const QString damPicture = test::writePicture(dir, "dam.png", Qt::darkRed);
    const QStringList sires = {"Ch. Ashby Blue Moon", "Kestrel Dancer", "Ridgeway Sable"};
    const QStringList dams = {"Fenwick Lady Grey", "Moorland Tansy", "Bramble of Ashby"};
    // The three records differ on purpose: the first has every field filled, the second has no
    // pictures, and the third is unsuccessful. Only the first has a second mating date, a whelping
    // date and litter counts. The single-digit dates hold for these three: i = 2 gives 2025-03-03
    // and 2025-05-05.
    for (int i = 0; i < 3; ++i)
      matings_.push_back({{"SIRE", sires[i]},
                          {"DAM", dams[i]},
                          {"M_IMAGE", i == 1 ? QString() : sirePicture_},
                          {"F_IMAGE", i == 1 ? QString() : damPicture},
                          {"MATED_1", QStringLiteral("2025-03-0%1").arg(i + 1)},
                          {"MATED_2", i == 0 ? QStringLiteral("2025-03-03") : QString()},
                          {"SUCCESSFUL", i == 2 ? "n" : "y"},
                          {"EST_WELP", QStringLiteral("2025-05-0%1").arg(i + 3)},
                          {"WDATE", i == 0 ? QStringLiteral("2025-05-02") : QString()},
                          {"LIT_NUMBER", QStringLiteral("LT-10%1").arg(i + 1)},
                          {"PUPS_WELP", i == 0 ? "7" : ""},
                          {"MALE", i == 0 ? "3" : ""},
                          {"FEMALE", i == 0 ? "4" : ""},
                          {"MSTILL", i == 0 ? "1" : ""},
                          {"FSTILL", i == 0 ? "0" : ""},
                          {"COMMENT", QStringLiteral("Comment on mating %1").arg(i + 1)}});
  }

  // The old file is removed first, so a print that writes nothing cannot pass on the pages of the
  // test before.
  void init() {
    pdf_ = dir_.filePath("breeding.pdf");
    QFile::remove(pdf_);
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  void threeMatingsPrintOnThreePages() {
    ReportLayout report = matingrpt1_form(placeholder_);
    FakeSource source = matings();
    const PrintOutcome outcome = printReport(report, source, PageRange{1, 3});
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));

    const QStringList text = pages();
    // Checked before the loop, which indexes text by page and would run past the end of a shorter
    // list.
    QCOMPARE(text.size(), 3);
    for (int page = 0; page < 3; ++page) {
      // Compares both ways: the title must be on the first page and must be missing from the other
      // two.
      QCOMPARE(text[page].contains("Mating Record"), page == 0);
      for (const char* label : {"Sire", "Dam", "Date of First Mating", "Date of Second Mating", "Date of Third Mating",
                                "Mating Successful", "Projected Whelp Date", "Actual Whelp Date", "Litter Number",
                                "Litter Size", "Males", "Females", "Born", "- Still Born", "Comments:"})
        QVERIFY2(text[page].contains(label), label);
      // Every page is checked against all three matings, so a record that is missing, on the wrong
      // page or printed beside another one fails.
      for (int mating = 0; mating < 3; ++mating) {
        QCOMPARE(text[page].contains(matings_[mating]["SIRE"]), mating == page);
        QCOMPARE(text[page].contains(matings_[mating]["DAM"]), mating == page);
        QCOMPARE(text[page].contains(matings_[mating]["LIT_NUMBER"]), mating == page);
      }
    }
    // The weekday is not in the records: 2025-03-01 must have been read as a date to print as a
    // Saturday.
    QVERIFY(text[0].contains("Saturday, March 01, 2025"));
    QVERIFY(text[0].contains("Monday, March 03, 2025"));
    QVERIFY(text[0].contains("Friday, May 02, 2025"));
    QVERIFY(text[0].contains("Comment on mating 1"));
    QVERIFY(text[2].contains("Monday, May 05, 2025"));
    // Two pictures a page, including page 2, where the record has none and the placeholder stands
    // in twice.
    QCOMPARE(test::pdfImagePages(pdf_), (QList<int>{1, 1, 2, 2, 3, 3}));
  }

  void theCurrentMatingPrintsAloneWithoutTheTitle() {
    ReportLayout report = matingrpt1_form(placeholder_);
    FakeSource source = matings();
    // The range counts from 1, so 3 is matings_[2]. The printed sheet is the first of its file but
    // not the first of the report, hence no title.
    QVERIFY(printReport(report, source, PageRange::only(3)).ok());
    QCOMPARE(test::pdfPageCount(pdf_), 1);
    const QString text = test::pdfPageText(pdf_, 1).simplified();
    QVERIFY(text.contains("Ridgeway Sable"));
    QVERIFY(text.contains("Bramble of Ashby"));
    QVERIFY(!text.contains("Mating Record"));
    QVERIFY(!text.contains("Kestrel Dancer"));
  }

  void theLitterCountsStandInTheirBoxes() {
    ReportLayout report = matingrpt1_form(placeholder_);
    FakeSource source = matings();
    QVERIFY(printReport(report, source, PageRange::only(1)).ok());
    // Each count stands right of its own label, on the label's line.
    const QList<test::PdfWord> words = test::pdfWords(pdf_, 1);
    // Finds a word by its text and left edge, since a single digit may also occur elsewhere on the
    // page. The offset is in inches from the half-inch margin: 2.58 becomes (0.5 + 2.58) * 72 =
    // 221.76 points, give or take 3. The result points into words, or is null when nothing fits.
    auto wordAt = [&](const QString& text, double leftInches) -> const test::PdfWord* {
      for (const test::PdfWord& word : words)
        if (word.text == text && std::abs(word.box.left() - (0.5 + leftInches) * 72) < 3) return &word;
      return nullptr;
    };
    // The five counts are all different, so two fields swapped in the layout would be noticed; the
    // 0 shows that a zero is printed and not left blank.
    QVERIFY(wordAt("3", 2.58));  // males born
    QVERIFY(wordAt("1", 2.75));  // males still born
    QVERIFY(wordAt("4", 4.42));  // females born
    QVERIFY(wordAt("0", 4.75));  // females still born
    QVERIFY(wordAt("7", 3.83));  // litter size
  }

  // QtTest pairs this with the test by the _data suffix, and the column names must match those
  // given to QFETCH.
  void matingPicturesFollowTheRecordOrThePlaceholder_data() {
    QTest::addColumn<int>("mating");
    QTest::addColumn<QString>("sire");
    QTest::addColumn<QString>("dam");
    QTest::newRow("own pictures") << 0 << "sire.png" << "dam.png";
    QTest::newRow("no pictures: placeholder") << 1 << "example.png" << "example.png";
  }
  void matingPicturesFollowTheRecordOrThePlaceholder() {
    QFETCH(int, mating);
    QFETCH(QString, sire);
    QFETCH(QString, dam);
    ReportLayout report = matingrpt1_form(placeholder_);
    FakeSource source = matings();
    // The hook is called directly, without printing, so the source has to stand on the record
    // first. This index counts from 0, unlike a PageRange.
    source.moveTo(mating);
    QVERIFY(report.detail.beforePrint(report.detail, source).ok());
    // Only file names are compared, because the folder is a temporary one with a new path on each
    // run.
    QCOMPARE(QFileInfo(report.detail.item("sireimage")->picturePath).fileName(), sire);
    QCOMPARE(QFileInfo(report.detail.item("damimage")->picturePath).fileName(), dam);
  }

  void aRecordFillsAPage_data() {
    QTest::addColumn<bool>("pups");
    QTest::newRow("matings") << false;
    QTest::newRow("pups") << true;
  }
  void aRecordFillsAPage() {
    QFETCH(bool, pups);
    // Nothing is printed here, so the pup report gets a lookup that finds no pictures.
    const ReportLayout report =
        pups ? puprpt1_form(placeholder_, [](const QString&) { return ParentPictures{}; }) : matingrpt1_form(placeholder_);
    QCOMPARE(report.paper, QPageSize::Letter);
    QCOMPARE(report.margins, QMarginsF(48, 48, 48, 48));
    QCOMPARE(report.titleBand->height, 0.59 * 96);
    QCOMPARE(report.detail.height, 9.17 * 96);
    // A Letter sheet is 11 inches, 1056 units at 96 to the inch, and the two margins leave 960.
    // Title and detail take 56.64 + 880.32 = 936.96 and fit; two details would need 1760.64, so a
    // second record must go to the next page.
    const double room = report.printableSize().height();
    QVERIFY(report.titleBand->height + report.detail.height <= room);
    QVERIFY(2 * report.detail.height > room);
    // No item may reach below the band or past the right margin, apart from half a unit of slack
    // in the width. A failure names the item by its text and field.
    for (const ReportItem& item : report.detail.items)
      QVERIFY2(item.rect.bottom() <= report.detail.height && item.rect.right() <= report.printableSize().width() + 0.5,
               qPrintable(item.text + item.field));
  }

  void pupsPrintWithTheirLittersPictures() {
    // The second pup leaves out colour, status and date; the source gives empty text for fields a
    // record lacks.
    const QList<FakeSource::Record> pups = {
        {{"LIT_NUMBER", "LT-101"}, {"PAR_SIRE", "Ch. Ashby Blue Moon"}, {"PAR_DAM", "Fenwick Lady Grey"},
         {"COLOR", "Blue merle"}, {"SEX", "Female"}, {"STAT", "Sold"}, {"S_DATE", "2025-07-01"}},
        {{"LIT_NUMBER", "LT-999"}, {"PAR_SIRE", "Unknown Sire"}, {"PAR_DAM", "Unknown Dam"}, {"SEX", "Male"}},
    };
    // Records each litter the report looks up, to show that it asks once per pup, in print order.
    QStringList asked;
    ReportLayout report = puprpt1_form(placeholder_, [&](const QString& litter) {
      asked << litter;
      // The known litter has a sire's picture but no dam's, so one page mixes a real picture with
      // the placeholder.
      return litter == "LT-101" ? ParentPictures{sirePicture_, QString()} : ParentPictures{};
    });
    FakeSource source(pups);
    source.formats["S_DATE"] = {FieldKind::Date, {}};
    QVERIFY(printReport(report, source, PageRange::all()).ok());
    QCOMPARE(asked, (QStringList{"LT-101", "LT-999"}));

    const QStringList text = pages();
    QCOMPARE(text.size(), 2);
    QVERIFY(text[0].contains("Puppy Record"));
    QVERIFY(!text[1].contains("Puppy Record"));
    for (const char* label : {"Sire", "Dam", "Litter Number", "Color Markings", "Sex", "Present Status", "Status Date"})
      QVERIFY2(text[0].contains(label), label);
    QVERIFY(text[0].contains("Ch. Ashby Blue Moon"));
    QVERIFY(text[0].contains("Fenwick Lady Grey"));
    QVERIFY(text[0].contains("Blue merle"));
    QVERIFY(text[0].contains("Tuesday, July 01, 2025"));
    QVERIFY(text[1].contains("Unknown Sire"));
    // A field the second record lacks must not keep the text of the first.
    QVERIFY(!text[1].contains("Blue merle"));

    // The last pup's litter has no mating: both pictures are the placeholder.
    QCOMPARE(QFileInfo(report.detail.item("sireimage")->picturePath).fileName(), QString("example.png"));
    QCOMPARE(QFileInfo(report.detail.item("damimage")->picturePath).fileName(), QString("example.png"));
    QCOMPARE(test::pdfImagePages(pdf_), (QList<int>{1, 1, 2, 2}));
  }

  void theWaitingListPrintsABlockPerRequestInTheSourcesOrder() {
    QList<FakeSource::Record> requests;
    // Dates run from 1 to 30 January, and names are padded to two digits, so "Customer 01" is not
    // part of another name.
    for (int i = 0; i < 30; ++i)
      requests.push_back({{"DATE", QDate(2025, 1, 1).addDays(i).toString(Qt::ISODate)},
                          {"NAME", QStringLiteral("Customer %1").arg(i + 1, 2, 10, QLatin1Char('0'))},
                          {"PHONE", "555-0100"},
                          {"BREED", "Collie"},
                          {"SEX", i % 2 ? "Female" : "Either One"},
                          {"COLOR", "Sable"},
                          {"REG", "Yes"},
                          {"SIRE", QStringLiteral("Sire %1").arg(i + 1)},
                          {"DAM", QStringLiteral("Dam %1").arg(i + 1)}});
    FakeSource source(requests);
    source.formats["DATE"] = {FieldKind::Date, {}};
    ReportLayout report = waitinglistrpt_form();
    QVERIFY(printReport(report, source, PageRange::all()).ok());

    const QStringList text = pages();
    QVERIFY(text.size() >= 2);  // 30 blocks take more than a sheet
    QString all;
    for (const QString& page : text) {
      // Unlike the mating and pup titles, this one opens every page.
      QVERIFY(page.startsWith("Waiting List"));
      for (const char* heading : {"Date", "Customer", "Phone", "Breed", "Sex", "Color Markings", "Registered"})
        QVERIFY2(page.contains(heading), heading);
      all += page + " ";
    }
    qsizetype at = -1;
    for (int i = 0; i < 30; ++i) {
      const QString block = QStringLiteral("Customer %1").arg(i + 1, 2, 10, QLatin1Char('0'));
      // The search starts at the beginning each time, so a block out of order gives a position
      // before the last one. A missing block gives -1, which fails even for the first, as at
      // starts at -1.
      const qsizetype next = all.indexOf(block);
      QVERIFY2(next > at, qPrintable(block));  // each once, in the source's order
      at = next;
      // The space at the end keeps "Sire 1" from matching "Sire 10"; the one added after each page
      // lets the last block match too.
      QVERIFY(all.contains(QStringLiteral("Sired by: Sire %1 ").arg(i + 1)));
    }
    QVERIFY(all.contains("01 Jan 2025"));
    QVERIFY(all.contains("30 Jan 2025"));
  }
};

TOBRIN_TEST_MAIN("breeding_reports", BreedingReportsTest)
#include "test_breeding_reports.moc"

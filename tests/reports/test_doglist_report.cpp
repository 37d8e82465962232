// The dog list's report: five dogs give five pages, each with "Dog  Record", the dog's name,
// its picture (or the placeholder) and its comment.

#include <QtTest>

#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "fake_source.h"
#include "pdf_probe.h"
#include "reports/layouts/doglist_report.h"
#include "reports/print_report.h"

using namespace tobrin;
using test::FakeSource;

// Prints the dog list to a PDF in a temporary folder and reads pages, texts and pictures back from
// it. Qt Test calls initTestCase once, to write the pictures and build the five records, and init
// before every test, to clear the old PDF and set the output path. The tests share dogs_ and must
// leave it unchanged. Two tests skip printing: one calls the detail band's beforePrint hook
// directly, the other checks the layout's measurements.
class DoglistReportTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString pdf_;
  QString placeholder_;
  QList<FakeSource::Record> dogs_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const QDir dir(dir_.path());
    placeholder_ = test::writePicture(dir, "example.png", Qt::gray);
    const QStringList names = {"Ch. Ashby Blue Moon", "Kestrel Dancer", "Ridgeway Sable",
                               "Bramble of Thornfield", "Little Juniper"};
    // The names and comments must not contain one another, because printsOneDogPerPage also checks
    // that a dog's texts are missing from the other pages. The colour stays in range: the last dog
    // has i = 4, giving a red value of 160.
    for (int i = 0; i < names.size(); ++i) {
      // The second dog has no photo: the placeholder prints for it.
      const QString image = i == 1 ? QString() : test::writePicture(dir, QStringLiteral("dog%1.png").arg(i), QColor(40 * i, 90, 160));
      dogs_.push_back({{"NAME", names[i]}, {"IMAGE", image}, {"COMMENT", QStringLiteral("Comment %1 of the kennel").arg(i + 1)}});
    }
  }

  void init() {
    pdf_ = dir_.filePath("dogs.pdf");
    // Without this, a PDF left by the previous test could satisfy a test whose own print wrote
    // nothing, and the check that no file exists after an error would fail.
    QFile::remove(pdf_);
    // printReport takes no path, so the output file is named through the environment.
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  void printsOneDogPerPage() {
    ReportLayout report = doglistrpt1_form(placeholder_);
    FakeSource source(dogs_);

    const PrintOutcome outcome = printReport(report, source, PageRange::all());

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(test::pdfPageCount(pdf_), 5);
    for (int page = 1; page <= 5; ++page) {
      const QString text = test::pdfPageText(pdf_, page);
      QVERIFY2(text.contains(QRegularExpression("Dog\\s+Record")), qPrintable(text));
      QVERIFY(text.contains("Name:"));
      // Every dog is looked for on every page, 25 pairs in all: on page 2 only dogs_[1] may
      // appear, and the other four must be absent.
      for (int dog = 0; dog < dogs_.size(); ++dog) {
        QCOMPARE(text.contains(dogs_[dog]["NAME"]), dog == page - 1);
        QCOMPARE(text.contains(dogs_[dog]["COMMENT"]), dog == page - 1);
      }
    }
    // Page 2 counts as a picture page although its dog has no photo, because the placeholder is
    // drawn there.
    QCOMPARE(test::pdfImagePages(pdf_), (QList<int>{1, 2, 3, 4, 5}));
  }

  void printsTheCurrentRecordAsItsPage() {
    ReportLayout report = doglistrpt1_form(placeholder_);
    FakeSource source(dogs_);

    // Page numbers start at 1, so page 4 is dogs_[3], Bramble of Thornfield. The PDF then holds
    // that page alone.
    QVERIFY(printReport(report, source, PageRange::only(4)).ok());

    QCOMPARE(test::pdfPageCount(pdf_), 1);
    QVERIFY(test::pdfPageText(pdf_, 1).contains("Bramble of Thornfield"));
  }

  void anEmptyDogListPrintsTheHeaderPage() {
    ReportLayout report = doglistrpt1_form(placeholder_);
    FakeSource source;

    QVERIFY(printReport(report, source, PageRange::all()).ok());

    QCOMPARE(test::pdfPageCount(pdf_), 1);
    QVERIFY(test::pdfPageText(pdf_, 1).contains(QRegularExpression("Dog\\s+Record")));
    // With no record no detail band prints, so not even the placeholder appears.
    QVERIFY(test::pdfImagePages(pdf_).isEmpty());
  }

  void thePictureFollowsImageOrThePlaceholder_data() {
    QTest::addColumn<int>("dog");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own photo") << 0 << "dog0.png";
    QTest::newRow("no photo: placeholder") << 1 << "example.png";
  }
  void thePictureFollowsImageOrThePlaceholder() {
    QFETCH(int, dog);
    QFETCH(QString, expected);
    ReportLayout report = doglistrpt1_form(placeholder_);
    FakeSource source(dogs_);
    source.moveTo(dog);

    // The hook chooses the picture from the source's current record, which is why moveTo comes
    // first. Nothing is printed here; the chosen path is read from the band's item.
    QVERIFY(report.detail.beforePrint(report.detail, source).ok());

    const ReportItem* picture = report.detail.item("QRImage1");
    QVERIFY(picture);
    QCOMPARE(QFileInfo(picture->picturePath).fileName(), expected);
  }

  void aMissingPhotoStopsThePrintWithItsError() {
    ReportLayout report = doglistrpt1_form(placeholder_);
    // A copy, so that the broken path does not reach the tests that run later.
    QList<FakeSource::Record> dogs = dogs_;
    const QString missing = dir_.filePath("gone.jpg");
    dogs[3]["IMAGE"] = missing;
    FakeSource source(dogs);

    const PrintOutcome outcome = printReport(report, source, PageRange::all());

    QCOMPARE(outcome.error, QStringLiteral("Cannot open picture file \"%1\". The file does not exist.").arg(missing));
    // Three good dogs come before the broken one, yet no partial PDF may remain.
    QVERIFY(!QFile::exists(pdf_));
  }

  void pageSetUpIsLetterPortraitWithItsMargins() {
    const ReportLayout report = doglistrpt1_form(placeholder_);
    QCOMPARE(report.paper, QPageSize::Letter);
    QCOMPARE(report.orientation, QPageLayout::Portrait);
    // Left, top, right, bottom at 96 units to the inch: 67.2 is 0.7 inch and 48 is half an inch.
    QCOMPARE(report.margins, QMarginsF(67.2, 48, 48, 48));
    QCOMPARE(report.detail.height, 880.0);
    // One dog fills a page: the header and one detail fit, a second detail does not.
    const double room = report.printableSize().height();
    QVERIFY(report.pageHeader->height + report.detail.height <= room);
    QVERIFY(report.pageHeader->height + 2 * report.detail.height > room);
  }
};

TOBRIN_TEST_MAIN("doglist_report", DoglistReportTest)
#include "test_doglist_report.moc"

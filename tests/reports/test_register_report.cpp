// The four register reports: one layout with its title and table. Three records print on
// three pages, each with its own names and picture (or the placeholder), the title on the
// first page only, dates in the long form and an empty date as nothing.

#include <QtTest>

#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "fake_source.h"
#include "pdf_probe.h"
#include "reports/print_report.h"
#include "reports/layouts/register_report.h"

using namespace tobrin;
using test::FakeSource;

// Prints three dogs through the shared register layout and checks the PDF page by page, and also
// runs the layout's picture hook and measures its bands without printing. initTestCase fills dogs_
// with one deliberate gap each in the second and third records: no picture, and no birth date.
// source() wraps those records anew for each test, and init clears the output file and names it in
// the environment before each one. Most checks compare a condition with the page number, so they
// fail both when a text is missing and when it appears on the wrong page.
class RegisterReportTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // The engine gets this path through the environment; the tests use it to read the result.
  QString pdf_;
  QString placeholder_;
  // The order matters: record i prints on page i + 1 and carries that number in its call name,
  // parents, owner and e-mail.
  QList<FakeSource::Record> dogs_;

  // Returns a fresh source, because printing moves it through its records. Marking the three
  // columns as dates is what lets a stored 2023-08-01 appear as Tuesday, August 01, 2023.
  FakeSource source() const {
    FakeSource s(dogs_);
    for (const char* date : {"BIRTH_DATE", "ACQ_DATE", "DISP_DATE"}) s.formats[date] = {FieldKind::Date, {}};
    return s;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const QDir dir(dir_.path());
    // A real image file, so a page that falls back to it still counts as having a picture.
    placeholder_ = test::writePicture(dir, "example.png", Qt::gray);
    const QStringList names = {"Ch. Ashby Blue Moon", "Kestrel Dancer", "Ridgeway Sable"};
    for (int i = 0; i < names.size(); ++i) {
      // The second dog has no picture: the placeholder prints for it.
      const QString image = i == 1 ? QString() : test::writePicture(dir, QStringLiteral("dog%1.png").arg(i), QColor(60 * i, 90, 160));
      // DISP_DATE is never filled and the third BIRTH_DATE is empty, while ACQ_DATE is the same
      // for all three, so one date can be expected on every page.
      dogs_.push_back({{"REG_NAME", names[i]},
                       {"CALL_NAME", QStringLiteral("Call%1").arg(i + 1)},
                       {"PAR_SIRE", QStringLiteral("Sire%1").arg(i + 1)},
                       {"PAR_DAM", QStringLiteral("Dam%1").arg(i + 1)},
                       {"IMAGE_NAME", image},
                       {"ACQ", QStringLiteral("Bred")},
                       {"DISP", QStringLiteral("Active")},
                       {"BIRTH_DATE", i == 2 ? QString() : QStringLiteral("2023-06-05")},
                       {"ACQ_DATE", QStringLiteral("2023-08-01")},
                       {"O_NAME", QStringLiteral("Owner%1").arg(i + 1)},
                       {"PB_EMAIL", QStringLiteral("breeder%1@example.org").arg(i + 1)}});
    }
  }

  void init() {
    pdf_ = dir_.filePath("register.pdf");
    QFile::remove(pdf_);
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  void theFourReports_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("table");
    QTest::newRow("dams") << "damrpt1_form" << "Dam Record" << "Dams";
    QTest::newRow("sires") << "sirerpt1_form" << "Sire Record" << "Sires";
    QTest::newRow("females") << "femalerpt1_form" << "Female Record" << "Females";
    QTest::newRow("males") << "malerpt1_form" << "Male Record" << "Males";
  }
  void theFourReports() {
    QFETCH(QString, form);
    QFETCH(QString, title);
    QFETCH(QString, table);
    const RegisterReport* kind = registerReport(form);
    // An unknown form name yields a null pointer; the check returns before the dereferences below.
    QVERIFY(kind);
    QCOMPARE(kind->title, title);
    QCOMPARE(QString::fromStdString(kind->table), table);
    ReportLayout report = registerrpt1_form(kind->title, placeholder_);
    // The layout's own title is the same for all four reports; the visible heading comes from the
    // title passed in.
    QCOMPARE(report.title, QString("damreport"));
    FakeSource dogs = source();

    const PrintOutcome outcome = printReport(report, dogs, PageRange::all());

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(test::pdfPageCount(pdf_), 3);
    for (int page = 1; page <= 3; ++page) {
      // Collapses line breaks and runs of spaces, so a label or name still matches when the
      // extracted text is spaced out.
      const QString text = test::pdfPageText(pdf_, page).simplified();
      QCOMPARE(text.contains(title), page == 1);
      for (const char* label : {"Registered Name:", "Call Name:", "Sired by:", "Whelped by:", "Registration Number:",
                                "How was Dog Acquired:", "Present Status of Dog:", "Present Owner:",
                                "Previous Breeder:", "E-Mail:"})
        QVERIFY2(text.contains(label), label);
      // Every dog is looked for on every page, so a value left over from the previous record would
      // fail as surely as a missing one.
      for (int dog = 0; dog < dogs_.size(); ++dog) {
        QCOMPARE(text.contains(dogs_[dog]["REG_NAME"]), dog == page - 1);
        QCOMPARE(text.contains(dogs_[dog]["O_NAME"]), dog == page - 1);
        QCOMPARE(text.contains(dogs_[dog]["PB_EMAIL"]), dog == page - 1);
      }
      QVERIFY(text.contains("Tuesday, August 01, 2023"));
      // Page 3 holds the dog with the empty birth date, where no date may be printed.
      QCOMPARE(text.contains("Monday, June 05, 2023"), page != 3);
    }
    // Three entries for two dogs with pictures of their own: page 2 carries the placeholder.
    QCOMPARE(test::pdfImagePages(pdf_), (QList<int>{1, 2, 3}));
  }

  void thePictureFollowsImageNameOrThePlaceholder_data() {
    QTest::addColumn<int>("dog");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own picture") << 0 << "dog0.png";
    QTest::newRow("no picture: placeholder") << 1 << "example.png";
  }
  void thePictureFollowsImageNameOrThePlaceholder() {
    QFETCH(int, dog);
    QFETCH(QString, expected);
    ReportLayout report = registerrpt1_form("Dam Record", placeholder_);
    FakeSource dogs = source();
    // The hook reads the source's current record, so the source must be positioned first; in a
    // real print the engine does this.
    dogs.moveTo(dog);
    // The hook gets the report's own band because it writes the path into the picture item, which
    // the next line reads back.
    QVERIFY(report.detail.beforePrint(report.detail, dogs).ok());
    QCOMPARE(QFileInfo(report.detail.item("QRImage1")->picturePath).fileName(), expected);
  }

  void oneRecordFillsAPage() {
    const ReportLayout report = registerrpt1_form("Sire Record", placeholder_);
    QCOMPARE(report.paper, QPageSize::Letter);
    QCOMPARE(report.orientation, QPageLayout::Portrait);
    // At 96 units to the inch, 48 is a margin of half an inch on each side.
    QCOMPARE(report.margins, QMarginsF(48, 48, 48, 48));
    // A page header would repeat on every page; the title sits in the title band, which prints on
    // the first page only.
    QVERIFY(!report.pageHeader);
    const double room = report.printableSize().height();
    QVERIFY(report.titleBand->height + report.detail.height <= room);
    // With the check above, this gives one record per page: title and record fit together, but two
    // records, each taller than half the room, cannot.
    QVERIFY(report.detail.height > room / 2);
    // No item may reach past the band or the printable width; the half unit allows for rounding.
    for (const ReportItem& item : report.detail.items)
      QVERIFY2(item.rect.bottom() <= report.detail.height && item.rect.right() <= report.printableSize().width() + 0.5,
               qPrintable(item.text + item.field));
  }

  void theSecondRecordPrintsWithoutTheTitle() {
    ReportLayout report = registerrpt1_form("Male Record", placeholder_);
    FakeSource dogs = source();
    // Starting at page 2 does not make it the first page: the title stays with page 1 of the whole
    // report.
    QVERIFY(printReport(report, dogs, PageRange::only(2)).ok());
    QCOMPARE(test::pdfPageCount(pdf_), 1);
    const QString text = test::pdfPageText(pdf_, 1);
    QVERIFY(text.contains("Kestrel Dancer"));
    QVERIFY(!text.contains("Male Record"));
  }
};

TOBRIN_TEST_MAIN("register_report", RegisterReportTest)
#include "test_register_report.moc"

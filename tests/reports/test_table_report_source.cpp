// Reports over real tables: records in the table's reading order, fields in their display
// forms, and the table standing on the screen's record again when printing is over.

#include <QtTest>

#include <QTemporaryDir>

#include "tests/runner/test_main.h"
#include "data/new_database.h"
#include "data/table.h"
#include "fake_source.h"
#include "pdf_probe.h"
#include "reports/layouts/doglist_report.h"
#include "reports/print_report.h"
#include "reports/table_report_source.h"

using namespace tobrin;

namespace {

// The names are out of alphabetical order, so record order and tag order give different sequences.
// Appended in turn, record number n holds kDogs[n - 1].
const std::vector<std::string> kDogs = {"Ridgeway Sable", "Ashby Blue Moon", "Kestrel Dancer",
                                        "Bramble of Thornfield", "Little Juniper"};

// Opens a new, empty table of the kennel database in folder.
std::unique_ptr<Table> openNewTable(const QString& folder, const char* file) {
  // An unknown file name, a failed creation and a failed opening all come back as null, so callers
  // check the pointer before using it.
  const TableSpec* spec = findTable(file);
  if (!spec || !createTable(folder.toStdString(), *spec).ok()) return nullptr;
  auto table = std::make_unique<Table>(*spec, folder.toStdString());
  if (!table->open().ok()) return nullptr;
  return table;
}

// Stops at the first failing step, so a record is posted only if every field was accepted.
bool appendRecord(Table& table, const std::vector<std::pair<const char*, std::string>>& values) {
  if (!table.append().ok()) return false;
  for (const auto& [field, value] : values) {
    if (!table.setText(field, value).ok()) return false;
  }
  return table.post().ok();
}

}  // namespace

// Each test function makes its own temporary folder for its tables, so every data row starts with
// an empty table and record numbers from 1. dir_ holds only what they share: the placeholder
// picture and the PDF.
class TableReportSourceTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString pdf_;
  QString placeholder_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Fixes the locale that default-constructed QLocale objects take, so text formatted through
    // them does not vary with the machine's regional settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    placeholder_ = test::writePicture(QDir(dir_.path()), "example.png", Qt::gray);
  }

  void init() {
    pdf_ = dir_.filePath("table.pdf");
    // All tests print to the same path; without the removal, pages left by an earlier row could
    // satisfy the page checks of a later one.
    QFile::remove(pdf_);
    qputenv("TOBRIN_PRINT_PDF", pdf_.toUtf8());
  }

  // Whatever the job does, the screen's record is current again afterwards.
  void printingLeavesTheTableOnItsRecord_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("brokenPicture");
    QTest::addColumn<int>("pages");
    QTest::newRow("all records from the second") << 2 << 1 << 5 << false << 5;
    QTest::newRow("current record only") << 4 << 4 << 4 << false << 1;
    QTest::newRow("last record, all pages") << 5 << 1 << 5 << false << 5;
    // The job counts as having no pages, although the records before the one with the missing
    // picture could be drawn.
    QTest::newRow("job stopped by a missing picture") << 2 << 1 << 5 << true << 0;
    // Five records and a range of 7 to 8 leave nothing to print, which still counts as success
    // with zero pages.
    QTest::newRow("range past the end") << 3 << 7 << 8 << false << 0;
  }
  void printingLeavesTheTableOnItsRecord() {
    QFETCH(int, current);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, brokenPicture);
    QFETCH(int, pages);
    // Declared before the table, so the table is destroyed first and the folder is removed after
    // it.
    QTemporaryDir folder;
    auto dogs = openNewTable(folder.path(), "dogs");
    QVERIFY(dogs);
    for (size_t i = 0; i < kDogs.size(); ++i) {
      // Index 3 is the fourth record, "Bramble of Thornfield"; its picture names a file that is
      // never written. The other records have no picture.
      const std::string image = brokenPicture && i == 3 ? folder.filePath("gone.png").toStdString() : "";
      QVERIFY(appendRecord(*dogs, {{"NAME", kDogs[i]}, {"IMAGE", image}, {"COMMENT", "Comment on " + kDogs[i]}}));
    }
    QVERIFY(dogs->moveToRecNo(current));

    TableReportSource source(*dogs);
    ReportLayout report = doglistrpt1_form(placeholder_);
    const PrintOutcome outcome = printReport(report, source, PageRange{from, to});

    QCOMPARE(outcome.ok(), !brokenPicture);
    QCOMPARE(outcome.pages, pages);
    QCOMPARE(dogs->recNo(), int64_t(current));
    // The name is compared as well as the number, to show that the record's contents were loaded
    // again and not just its position.
    QCOMPARE(dogs->text("NAME"), kDogs[size_t(current - 1)]);
    for (int page = 1; page <= pages; ++page) {
      // Pages count from 1 and kDogs from 0, hence the 2: with from = 4, page 1 gives index 3,
      // "Bramble of Thornfield". With zero pages the loop never opens the PDF.
      QVERIFY(test::pdfPageText(pdf_, page).contains(QString::fromStdString(kDogs[size_t(from + page - 2)])));
    }
  }

  // With a tag selected, page n is the n-th record in tag order; the saved position is the
  // physical record number.
  void followsTheSelectedTagsOrder() {
    QTemporaryDir folder;
    auto dams = openNewTable(folder.path(), "dams");
    QVERIFY(dams);
    for (const std::string& name : kDogs) QVERIFY(appendRecord(*dams, {{"REG_NAME", name}}));
    QVERIFY(dams->selectTag("REG_NAME").ok());
    // Record 1 is "Ridgeway Sable", last in tag order, so a position restored by its place in the
    // tag would land on a different record.
    QVERIFY(dams->moveToRecNo(1));

    TableReportSource source(*dams);
    // No report is printed here, so the test itself makes the calls in order: begin(), then
    // moveTo() with positions from 0, then end().
    source.begin();
    QStringList order;
    for (int i = 0; i < source.count(); ++i) {
      source.moveTo(i);
      order << source.text("REG_NAME");
    }
    source.moveTo(1);  // stepping back starts over from the first record
    const QString second = source.text("REG_NAME");
    source.end();

    QCOMPARE(order, (QStringList{"Ashby Blue Moon", "Bramble of Thornfield", "Kestrel Dancer",
                                 "Little Juniper", "Ridgeway Sable"}));
    QCOMPARE(second, QStringLiteral("Bramble of Thornfield"));
    // The source still exists at this point, so the position has to be restored by end() and not
    // by a destructor.
    QCOMPARE(dams->recNo(), int64_t(1));
  }

  void readsFieldsInTheirDisplayForms_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // The same stored date is expected in three forms across these rows, so the form depends on
    // the field and not just on its type.
    QTest::newRow("dams BIRTH, abbreviated weekday") << "dams" << "BIRTH" << "2023-06-05" << "Mon, June 05, 2023";
    QTest::newRow("dams BIRTH_DATE, full weekday") << "dams" << "BIRTH_DATE" << "2023-06-05" << "Monday, June 05, 2023";
    QTest::newRow("dams ACQ_DATE, short date") << "dams" << "ACQ_DATE" << "2023-06-05" << "6/5/23";
    QTest::newRow("empty date") << "dams" << "BIRTH" << "" << "";
    QTest::newRow("med FEE, currency") << "med" << "FEE" << "45.5" << "$45.50";
    QTest::newRow("text as stored") << "dams" << "REG_NAME" << "Kestrel Dancer" << "Kestrel Dancer";
  }
  void readsFieldsInTheirDisplayForms() {
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    auto table = openNewTable(folder.path(), file.toUtf8().constData());
    QVERIFY(table);
    const std::string name = field.toStdString();
    QVERIFY(appendRecord(*table, {{name.c_str(), value.toStdString()}}));

    TableReportSource source(*table);
    source.begin();
    source.moveTo(0);
    QCOMPARE(displayText(source, field), expected);
    source.end();
  }
};

// The name must be unique within the program, since a second registration aborts it at start. The
// .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
TOBRIN_TEST_MAIN("table_report_source", TableReportSourceTest)
#include "test_table_report_source.moc"

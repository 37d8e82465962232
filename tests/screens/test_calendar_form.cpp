// The "Coming up" window over a small kennel on a fixed day: its lines in date order, the
// chooser's spans, a double-click that opens each kind of record in its screen on that
// record, the print and the iCalendar export.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/calendar/calendar_form.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// The expected dates, spans and weekdays all count from this day, so the results do not depend on
// when the tests run.
const QDate kToday(2026, 3, 1);

}  // namespace

// Tests open the window through openWith() rather than the fixture's open(), because the records
// and the day must be in place before the list is built.
class CalendarFormTest : public QObject, public ScreenFixture<Tcalendar_form> {
  Q_OBJECT

  // Fills the kennel, then opens the window as of kToday.
  void openWith(const std::map<std::string, Rows>& records) {
    // The keys are table names, and rows are appended in the order given, which is what the
    // expected record numbers count on.
    for (const auto& [table, rows] : records) db->append(*db->data().table(table), rows);
    screen = std::make_unique<Tcalendar_form>(*shell);
    // The day is set before the window is shown, so what the tests see is reckoned from kToday.
    screen->setToday(kToday);
    screen->show();
    // Drops whatever opening has logged, so a test can count exactly the events its own clicks
    // cause.
    db->log().events.clear();
  }

  QTreeWidget* list() const { return control<QTreeWidget>("entrylist"); }

  // "date | until | what | whom | note" of every line shown.
  QStringList lines() const {
    // Empty cells are kept, so an entry without an end date shows as two bars with blanks between
    // them and each column can be told apart.
    QStringList shown;
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
      QStringList cells;
      for (int c = 0; c < list()->columnCount(); ++c) cells << list()->topLevelItem(i)->text(c);
      shown << cells.join(" | ");
    }
    return shown;
  }

  // A row that does not exist fails here, but QVERIFY leaves only this helper, and the calling
  // test goes on to its next line.
  void doubleClick(int row) {
    QTreeWidgetItem* item = list()->topLevelItem(row);
    QVERIFY(item);
    // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not to
    // the tree itself.
    const QPoint at = list()->visualItemRect(item).center();
    // The press picks the line the double-click then activates.
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
  }

  // Holds eight entries within 90 days of kToday and some records that must give none: the 2025
  // mating without a success mark, and Ann Lee, whose wanted sire has no litter due. Only Fenwick
  // Dora is in the dam register; Hazel of Orm has a season but no record there.
  static std::map<std::string, Rows> kennel() {
    return {{"mates",
             {{{"SIRE", "Brackley Finn"}, {"DAM", "Fenwick Dora"}, {"MATED_1", "2025-06-01"}},
              {{"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}, {"MATED_1", "2026-01-10"}, {"SUCCESSFUL", "y"},
               {"EST_WELP", "2026-03-14"}},
              {{"SIRE", "Ashgrove Tam"}, {"DAM", "Fenwick Dora"}, {"SUCCESSFUL", "y"}, {"WDATE", "2026-02-20"}}}},
            {"pens", {{{"NAME", "Ruth Kell"}, {"DOG_NAME", "Pip"}, {"DATE_IN", "2026-03-05"}, {"DATE_OUT", "2026-05-12"}}}},
            {"wlist",
             {{{"NAME", "Ann Lee"}, {"SIRE", "Brackley Finn"}},
              {{"NAME", "Jo Parry"}, {"SIRE", "Ashgrove Tam"}, {"DAM", "Lowmoor Bess"}}}},
            {"dams", {{{"REG_NAME", "Fenwick Dora"}}}},
            {"seasons",
             {{{"DAM", "Fenwick Dora"}, {"START", "2025-09-05"}},
              {{"DAM", "Hazel of Orm"}, {"START", "2025-10-20"}}}}};
  }

 private slots:
  // Starts the fixture without opening a window, since each test chooses its own records first.
  void init() { start(); }
  void cleanup() { stop(); }

  void listsTheNext30DaysInDateOrder() {
    openWith(kennel());
    // Dora's season of September 5, 2025 plus six months gives March 5. The whelping window
    // reaches five days either side of March 14, the projected date. Jo Parry is listed because
    // the sire and dam she wants are those of that litter. Entries on the same day keep a fixed
    // order too.
    QCOMPARE(lines(), (QStringList{
                          "Thu Mar 05, 2026 |  | Boarder arrives | Pip (Ruth Kell) | ",
                          "Thu Mar 05, 2026 |  | Season foreseen | Fenwick Dora | six months after her only recorded "
                          "season",
                          "Mon Mar 09, 2026 | Thu Mar 19, 2026 | Whelping window | Ashgrove Tam x Lowmoor Bess | ",
                          "Sat Mar 14, 2026 |  | Projected whelp date | Ashgrove Tam x Lowmoor Bess | ",
                          "Sat Mar 14, 2026 |  | Litter due for a waiting buyer | Jo Parry | wants a pup of "
                          "Ashgrove Tam x Lowmoor Bess",
                      }));
    // The first day counts as one of the thirty, so the span ends on March 30 and not on the 31st.
    QCOMPARE(control<QLabel>("countlabel")->text(), QString("5 entries in the next 30 days (March 1, 2026 to "
                                                            "March 30, 2026)."));
    QCOMPARE(control<QComboBox>("daysbox")->currentText(), QString("30 days"));
    QCOMPARE(boxes(), QStringList());
  }

  void theChooserChangesTheSpan_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("label");
    QTest::newRow("30 days") << 0 << 5 << "Litter due for a waiting buyer"
                             << "5 entries in the next 30 days (March 1, 2026 to March 30, 2026).";
    // Two more entries come in: the litter born February 20 is 8 weeks old on April 17, and
    // Hazel's season of October 20 is foreseen for April 20, which makes it the last.
    QTest::newRow("60 days") << 1 << 7 << "Season foreseen"
                             << "7 entries in the next 60 days (March 1, 2026 to April 29, 2026).";
    // Adds only the boarder leaving on May 12, the eighth entry. Day 90 is 31 + 30 + 29 days on,
    // May 29.
    QTest::newRow("90 days") << 2 << 8 << "Boarder leaves"
                             << "8 entries in the next 90 days (March 1, 2026 to May 29, 2026).";
  }

  void theChooserChangesTheSpan() {
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, last);
    QFETCH(QString, label);
    openWith(kennel());
    // Away and back, so every row starts from another span.
    control<QComboBox>("daysbox")->setCurrentIndex(index == 2 ? 0 : 2);
    // Qt signals a change only when the index differs, and the window opens on 30 days, so
    // choosing index 0 straight away would change nothing and prove nothing.
    control<QComboBox>("daysbox")->setCurrentIndex(index);
    QCOMPARE(list()->topLevelItemCount(), count);
    QCOMPARE(list()->topLevelItem(count - 1)->text(2), last);
    QCOMPARE(control<QLabel>("countlabel")->text(), label);
  }

  // With no entries the label turns into a sentence of its own instead of counting zero, but still
  // names the span.
  void nothingComingUpSaysSo() {
    openWith({});
    QCOMPARE(list()->topLevelItemCount(), 0);
    QCOMPARE(control<QLabel>("countlabel")->text(),
             QString("Nothing is coming up in the next 30 days (March 1, 2026 to March 30, 2026)."));
  }

  // The screen opens on the entry's record: the table stays where the window put it while
  // the screen opens it (the test holds it open to see where that was).
  void doubleClickOpensTheRecordInItsScreen_data() {
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("recNo");
    // Rows count from 0 in the list, record numbers from 1 in the table.
    QTest::newRow("boarding stay") << 0 << 0 << "board_Form" << "pens" << 1;
    // A season opens the dam's own record, found in the register, not the line in the seasons
    // table it was foreseen from.
    QTest::newRow("season of a dam in the register") << 0 << 1 << "dam_form" << "dams" << 1;
    // The third line comes from the second mating, so the number shows that the record was looked
    // up and not taken from the row.
    QTest::newRow("whelping window") << 0 << 2 << "mating_form" << "mates" << 2;
    QTest::newRow("waiting buyer") << 0 << 4 << "waiting_form" << "wlist" << 2;
    QTest::newRow("litter 8 weeks old") << 1 << 5 << "mating_form" << "mates" << 3;
  }

  void doubleClickOpensTheRecordInItsScreen() {
    QFETCH(int, span);
    QFETCH(int, row);
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(int, recNo);
    openWith(kennel());
    // The span is chosen before the double-click, because the row number refers to the list as
    // that span fills it.
    control<QComboBox>("daysbox")->setCurrentIndex(span);
    shell->opens << form;
    Table& held = *db->data().table(table.toStdString());
    QVERIFY(held.open().ok());
    doubleClick(row);
    // The whole list of calls is compared, so opening a second screen would fail as well.
    QCOMPARE(shell->calls, QStringList{"open " + form});
    // QCOMPARE wants both sides of one type, hence the cast of the fetched int.
    QCOMPARE(held.recNo(), int64_t(recNo));
    held.close();
    QCOMPARE(boxes(), QStringList());
  }

  void aDamOutsideTheRegisterHasNoRecordToOpen() {
    openWith(kennel());
    // Hazel's season on April 20 lies outside 30 days, so the longer span is needed to list her,
    // as row 6.
    control<QComboBox>("daysbox")->setCurrentIndex(1);
    QCOMPARE(list()->topLevelItem(6)->text(3), QString("Hazel of Orm"));
    doubleClick(6);
    // Nothing is asked of the shell: the double-click ends in the message alone.
    QCOMPARE(shell->calls, QStringList());
    QCOMPARE(boxes(), QStringList{"Information Hazel of Orm is not in the dam register, so there is no record of "
                                  "hers to open. Her seasons are foreseen from the seasons recorded for her."});
  }

  void exportWritesTheListAsAnIcsFile() {
    openWith(kennel());
    const QString path = db->path("phone");
    // Answers the save question with a name that has no extension; the file is then expected under
    // that name with .ics added.
    db->log().savePath = path;
    control<QPushButton>("exportbtn")->click();
    const QStringList events = db->log().events;
    // One event is the save question and the other the closing message.
    QCOMPARE(events.size(), 2);
    // The folder offered depends on the machine, so only the start of the question and the
    // suggested file name are compared.
    QVERIFY2(events[0].startsWith("Save as ") && events[0].endsWith("/Kennel calendar.ics"), qPrintable(events[0]));
    QCOMPARE(events[1], "Information 5 entries saved to " + path +
                            ".ics. Import the file into your calendar; importing a later export updates these "
                            "events rather than adding them twice.");
    QFile file(path + ".ics");
    // Opened without the Text flag, so line ends arrive untouched and the CR LF that iCalendar
    // requires can be checked.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ics = file.readAll();
    QCOMPARE(ics.count("BEGIN:VEVENT\r\n"), 5);
    // The message promises that a later import updates events, which calendars do by UID, so each
    // entry's UID must be in the file. The line end in the comparison keeps a longer UID from
    // passing for a shorter one.
    for (const ComingUpEntry& e : screen->entries())
      QVERIFY2(ics.contains(QByteArray("UID:") + e.uid.c_str() + "\r\n"), e.uid.c_str());
  }

  void cancellingTheExportWritesNothing() {
    openWith(kennel());
    // No save path was set, which counts as cancelling: the question is logged, and no message
    // about saved entries follows.
    control<QPushButton>("exportbtn")->click();
    QCOMPARE(db->log().events.size(), 1);
    QVERIFY(db->log().events[0].startsWith("Save as "));
  }

  void printPrintsTheLinesUnderTheSpan() {
    openWith(kennel());
    const QString pdf = db->path("calendar.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    control<QPushButton>("printbtn")->click();
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QString text = test::pdfPageText(pdf, 1);
    QVERIFY2(text.contains("Coming up") && text.contains("The next 30 days: March 1, 2026 to March 30, 2026"),
             qPrintable(text));
    // indexOf() gives -1 for a missing text. As the first position must be 0 or more and each
    // later one greater, the single check proves that all three are printed and in date order.
    const qsizetype arrives = text.indexOf("Boarder arrives"), window = text.indexOf("Whelping window"),
                    buyer = text.indexOf("Jo Parry");
    QVERIFY2(arrives >= 0 && arrives < window && window < buyer, qPrintable(text));
    QVERIFY(text.contains("Mon Mar 09, 2026"));
  }

  void helpOpensTheCalendarHelp() {
    openWith({});
    // Help is reached through the shell under the window's own topic name, and needs no entries in
    // the list.
    control<QPushButton>("helpbtn")->click();
    QCOMPARE(shell->calls, QStringList{"help helpcalendar_form"});
  }
};

TOBRIN_TEST_MAIN("calendar_form", CalendarFormTest)
#include "test_calendar_form.moc"

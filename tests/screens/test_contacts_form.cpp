// The contacts screen: its reduced tool bar by mode (help only while editing, mail off in
// Edit mode without photos), the empty address book, delete without a question, the
// navigation messages, find by name, the memo that stays shown, the window heights and the
// address list printed for the contact shown or for all.

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "screen_fixture.h"
#include "screens/contacts/contacts_form.h"
#include "screens/machine/find_dialog.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// The address and home phone are the same for every contact, so NAME is what the tests use to tell
// which record is shown or printed.
std::map<std::string, std::string> contact(const char* name, const char* city) {
  return {{"NAME", name}, {"CITY", city}, {"ADDRESS", "1 Main Street"}, {"PHONE_HOME", "5550100"}};
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every row
// starts the fixture afresh. The tests fill the tables and preferences first and call open()
// afterwards, so the screen comes up on data that is already in place.
class ContactsFormTest : public QObject, public ScreenFixture<Tcontacts_form> {
  Q_OBJECT

  // The buttons enabled in each state.
  static inline const QStringList kBrowse = sortedNames({"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn",
                                                         "addbtn", "editbtn", "memobtn", "mailbtn", "printbtn", "exitbtn"});
  // With no records there is nothing to move through, find, print, edit or delete, so only adding,
  // mail and leaving remain.
  static inline const QStringList kBrowseEmpty = sortedNames({"addbtn", "mailbtn", "exitbtn"});
  // This is kBrowse without deletebtn, addbtn and editbtn, the three buttons that change the
  // table.
  static inline const QStringList kBrowseLocked = sortedNames({"firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn", "memobtn",
                                                               "mailbtn", "printbtn", "exitbtn"});
  // kAdd and kEdit differ in one button: a new record is given up with abortbtn, changes to an
  // existing one with erasebtn.
  static inline const QStringList kAdd = sortedNames({"abortbtn", "helpbtn", "mailbtn", "memobtn", "savebtn"});
  static inline const QStringList kEdit = sortedNames({"erasebtn", "helpbtn", "mailbtn", "memobtn", "savebtn"});

  Table& conts() const { return db->data().Conts; }
  // The order matters. Rex Ward must be third for the delete and print tests, Bert Cole second for
  // the find test, and Ann Baxter must come before Anna Lind because both match a search for
  // "ann". The five records also fix the "of 5" in the expected positions.
  void addContacts() {
    db->append(conts(), {contact("Ann Baxter", "Leeds"), contact("Bert Cole", "Dover"), contact("Rex Ward", "York"),
                         contact("Anna Lind", "Oslo"), contact("Cy Moss", "Hull")});
  }

 private slots:
  // A fixed default locale keeps text formatted through it the same on every machine.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void init() { start(); }
  void cleanup() { stop(); }

  // The edit column is compared only when the test gets as far as editing. The row without
  // contacts and the browse-only row return earlier, so their edit lists are never checked.
  void buttonStatesByMode_data() {
    QTest::addColumn<bool>("contacts");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QStringList>("browse");
    QTest::addColumn<QStringList>("edit");
    QTest::newRow("contacts") << true << "a" << "y" << kBrowse << kEdit;
    QTest::newRow("no contacts") << false << "a" << "y" << kBrowseEmpty << kEdit;
    QTest::newRow("browse-only run") << true << "b" << "y" << kBrowseLocked << QStringList{};
    QTest::newRow("no photos: no mail while editing") << true << "a" << "n" << kBrowse
                                                       << sortedNames({"erasebtn", "helpbtn", "memobtn", "savebtn"});
  }
  void buttonStatesByMode() {
    QFETCH(bool, contacts);
    QFETCH(QString, auth);
    QFETCH(QString, photo);
    QFETCH(QStringList, browse);
    QFETCH(QStringList, edit);
    if (contacts) addContacts();
    preferences({{"PHOTO", photo.toStdString()}});
    // The authority is written before open(), and "b" is the value that gives the browse-only set
    // of buttons.
    db->setFields(db->data().Dogsec, {{"SEC", "y"}, {"AUTH", auth.toStdString()}});
    open();
    QCOMPARE(enabledButtons(), browse);
    QCOMPARE(panel(2), QString(contacts ? "Record 1 of 5" : "Record 0 of 0"));
    QCOMPARE(panel(0), QString("Contacts"));
    // A browse-only run has addbtn disabled, so the add and edit steps below cannot be carried
    // out.
    if (auth == "b") return;
    QVERIFY(click("addbtn"));
    QCOMPARE(enabledButtons(), kAdd);
    QVERIFY(click("abortbtn"));
    // Abandoning the new record must bring back exactly the buttons shown before it, for the empty
    // book too.
    QCOMPARE(enabledButtons(), browse);
    // Without a record there is nothing for editbtn to open.
    if (!contacts) return;
    QVERIFY(click("editbtn"));
    QCOMPARE(panel(1), QString("Edit"));
    QCOMPARE(enabledButtons(), edit);
  }

  void addingAndSaving() {
    open();
    QVERIFY(click("addbtn"));
    typeAndLeave("DBEdit1", "Dora Finch");
    typeAndLeave("DBEdit7", "Bath");
    QVERIFY(click("savebtn"));
    QCOMPARE(panel(2), QString("Record 1 of 1"));
    QCOMPARE(text("NAME"), QString("Dora Finch"));
    QCOMPARE(text("CITY"), QString("Bath"));
    // A field that was never typed into must still be empty after the save.
    QVERIFY(text("COMP_NAME").isEmpty());
  }

  // Two steps forward from record 1 reach record 3, Rex Ward. Once he is gone the position stays
  // at 3, which is now Anna Lind, the former fourth, and the count drops from 5 to 4.
  void deletingAsksNothingAndPacks() {
    addContacts();
    open();
    QVERIFY(click("nextbtn"));
    QVERIFY(click("nextbtn"));
    QVERIFY(click("deletebtn"));
    QVERIFY(boxes().isEmpty());
    QCOMPARE(conts().recordCount(), 4);
    QCOMPARE(panel(2), QString("Record 3 of 4"));
    QCOMPARE(text("NAME"), QString("Anna Lind"));
  }

  // The messages are compared letter for letter, and firstbtn says "first Record" where
  // previousbtn says "First Record". Reaching an end is silent; only a press while already there
  // brings a message. In the second row the first previousbtn goes from 2 to 1 without one, and
  // the next press causes it.
  void navigationMessages_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("first at the beginning") << QStringList{"firstbtn"} << "Record 1 of 5"
                                            << QStringList{"Message This is the first Record."};
    QTest::newRow("previous at the beginning") << QStringList{"nextbtn", "previousbtn", "previousbtn"}
                                               << "Record 1 of 5" << QStringList{"Message This is the First Record."};
    QTest::newRow("previous onto the first record") << QStringList{"nextbtn", "previousbtn"} << "Record 1 of 5"
                                                    << QStringList{};
    QTest::newRow("next at the end") << QStringList{"lastbtn", "nextbtn"} << "Record 5 of 5"
                                     << QStringList{"Message This is the last Record."};
    QTest::newRow("last at the end") << QStringList{"lastbtn", "lastbtn"} << "Record 5 of 5"
                                     << QStringList{"Message This is the last Record."};
  }
  void navigationMessages() {
    QFETCH(QStringList, buttons);
    QFETCH(QString, position);
    QFETCH(QStringList, messages);
    addContacts();
    open();
    for (const QString& name : buttons) QVERIFY(click(name.toLatin1().constData()));
    QCOMPARE(panel(2), position);
    QCOMPARE(boxes(), messages);
    // Each message comes with one sound, and a move without a message makes none.
    QCOMPARE(sounds().size(), messages.size());
  }

  // "ANN" fits both Ann Baxter and Anna Lind. As the search is started from record 2, finding Ann
  // Baxter shows that it covers the records before the current one as well.
  void findSearchesTheNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("prefix, any case") << "re" << "Rex Ward" << QStringList{};
    QTest::newRow("first in table order") << "ANN" << "Ann Baxter" << QStringList{};
    QTest::newRow("no match stays put") << "zed" << "Bert Cole" << QStringList{"Information No Match Found."};
  }
  void findSearchesTheNames() {
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QFETCH(QStringList, messages);
    addContacts();
    open();
    // Starting on Bert Cole rather than on the first record makes "stays put" distinguishable from
    // a jump back to the top.
    QVERIFY(click("nextbtn"));
    QVERIFY(click("findbtn"));
    screen->findDialog()->setText(typed);
    screen->findDialog()->findButton()->click();
    QCOMPARE(text("NAME"), found);
    QCOMPARE(boxes(), messages);
  }

  void findingInAnEmptyBookSaysSo() {
    open();
    // findbtn is disabled in an empty book, so the entry of its popup menu is triggered directly
    // to reach the message.
    screen->menu("findpopup")->actions().first()->trigger();
    QCOMPARE(boxes(), QStringList{"Information There are No Records to Find."});
  }

  void theMemoStaysShown() {
    addContacts();
    open();
    QVERIFY(memoStaysShownByTwoPresses("memo"));
    // The same widget is checked after the screen has been closed and shown again, so the state
    // has to outlast the closing.
    auto* memo = control<QPlainTextEdit>("memo");
    screen->close();
    screen->show();
    QVERIFY(!memo->isHidden());  // also on the next opening
  }

  void theStatusBarPreferenceSetsTheHeight_data() {
    QTest::addColumn<QString>("statusbar");
    QTest::addColumn<int>("height");
    // Hiding the status bar takes 20 off the height, 293 to 273. Only "n" hides it: an unknown
    // value such as "x" gives the same height as "y".
    QTest::newRow("y") << "y" << 293;
    QTest::newRow("n") << "n" << 273;
    QTest::newRow("anything else") << "x" << 293;
  }
  void theStatusBarPreferenceSetsTheHeight() {
    QFETCH(QString, statusbar);
    QFETCH(int, height);
    QCOMPARE(heightWithStatusBar(statusbar), height);
  }

  void printingTheAddressList_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("Current Record") << "CurrentRecord1" << QStringList{"Rex Ward"}
                                    << QStringList{"Ann Baxter", "Bert Cole", "Anna Lind", "Cy Moss"};
    QTest::newRow("All Records") << "AllRecords1"
                                 << QStringList{"Ann Baxter", "Bert Cole", "Rex Ward", "Anna Lind", "Cy Moss"}
                                 << QStringList{};
  }
  void printingTheAddressList() {
    QFETCH(QString, entry);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, left);
    addContacts();
    const QString pdf = db->path("contacts.pdf");
    // The variable names the file that the print writes to, so it has to be set before the menu
    // entry is triggered.
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    open();
    // Going to the last record and back two steps gives 5, 4, 3. The record shown is then neither
    // the first nor the last, so printing the wrong one would be noticed.
    QVERIFY(click("lastbtn"));
    QVERIFY(click("previousbtn"));
    QVERIFY(click("previousbtn"));  // Rex Ward, the third
    QAction* action = screen->menu("printerpopup")->findChild<QAction*>(entry);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(test::pdfPageCount(pdf), 1);
    const QString page = test::pdfPageText(pdf, 1);
    for (const QString& name : printed) QVERIFY2(page.contains(name), qPrintable(name));
    // No name in the list is contained in another, so a plain text search is enough to prove that
    // a contact was left out.
    for (const QString& name : left) QVERIFY2(!page.contains(name), qPrintable(name));
    // Printing must not move the screen off its record, even when the whole table was printed.
    QCOMPARE(text("NAME"), QString("Rex Ward"));
  }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
TOBRIN_TEST_MAIN("contacts_form", ContactsFormTest)
#include "test_contacts_form.moc"

// The help menu screen, the help screens and the glossary: what each label opens, the
// subjects that have no screen, each screen's width, text and extra button, and the
// glossary's terms with their definitions.

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/app_shell.h"
#include "app/help/glossary_form.h"
#include "app/help/help_form.h"
#include "app/help/help_texts.h"
#include "app/help/tobrinhelpmenu_form.h"
#include "screens/doglist/doglist_form.h"
#include "tests/app/app_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// The window must be a QDialog. Accepting it ends its modal loop, which lets the code that opened
// it go on.
void closeWindow(QWidget* window) { qobject_cast<QDialog*>(window)->accept(); }

// Clicks a button that opens a modal window, lets the script deal with that window, and
// waits until the script is done.
void clickThrough(QAbstractButton* button, ModalScript& script) {
  // Queued, so that the click happens inside the wait on the next line; a direct click would not
  // return until the modal window had closed.
  QTimer::singleShot(0, button, &QAbstractButton::click);
  QVERIFY(QTest::qWaitFor([&] { return script.finished(); }, 10000));
}

// One long text cut at each bar, so a term may contain spaces, commas or slashes but no bar. A
// line that is continued must end with a bar, or its last term runs into the first of the next
// line. The order counts: the glossary test compares the whole list, and another test uses a
// term's index as its row.
const QStringList kGlossaryTerms = QStringLiteral(
    "Accelerator|Access Speed|Active Window|Address|ADSL|Alpha|Analog|Anti-Aliasing|Applet|Application|ARPANet|"
    "ASCII|Asymmetric|ATM|AVI|Backup|Bandwidth|Baud|Bay|BDSL|Beta|Binary|BIOS|Bit|Bitmap|Bookmark|Booting up|bps|"
    "Broadband|Browser|Buffer|Bug|Bus|Byte|Cable Modem|Cache|Card|Category 5 Cable|CD-R|CD-ROM|CGI|Chat|Chip|CLEC|"
    "Client|Client/Server|Clock Speed|Code|COM Port|Command|Compression|CPU|Crash|CRT|Cyberspace|Data|Database|"
    "DB-25|Decryption|Desktop|Desktop Publishing|Device Driver|Dial-up Connection|Digital|Disk|DOS|Dot Pitch|"
    "Download|Downstream|DPI|DSL|DSLAM|Duplex|DVD|DVD/DAVIC|E-mail|E1|EGA|Electron Gun|Encrypt|Encryption|Error|"
    "Ethernet|ETSI|Expansion Board|Expansion Card|Expansion Slot|Extension|FAQ|FAT|FCC|Fiber Optic|Field|File|"
    "File Allocation Table|Firewall|Firewire|Flame|Flamewar|Floppy Disk|Floppy Drive|Font|Frames|Freeware|"
    "Frequency|FTP|G.DMT DSL|G.lite DSL|GIF|Gigabyte|GPF|Graphical User Interface|Graphics|Graphics Accelerator|"
    "Hacker|Hang|Hard drive|Hardware|HDSL|Hertz|Home page|Home phoneline network|Home PNA|Home RF|HRFWG|HTML|"
    "HTTP|Hub|Hybrid fiber coaxial cable|Hyperlink|Hypertext|Icon|IDSL|IEEE|ILEC|Information superhighway|Input|"
    "Interactive|Interlacing|Internal modem|Internet|Intranet|IP address|IRC|ISDN|ISDN modem|"
    "ISDN terminal adapter|ISO|ISP|ITU|Zip|Zip drive").split('|');

}  // namespace

// Tests that need the shell create the database first and the shell second. Locals are destroyed
// in reverse order, so the shell is gone before the database it was given.
class HelpTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs the text seen on a button with the objectName of the window it must open. The
  // uninstall text is asked of the form itself, so the row follows a change of wording there.
  void helpMenuLabelsOpenTheirScreens_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("opens");
    QTest::newRow("Toolbar") << "Toolbar" << "helptoolbar_form";
    QTest::newRow("Status Bar") << "Status Bar" << "helpstatusbar_form";
    QTest::newRow("Add Record") << "Add Record" << "helpaddrecord_form";
    QTest::newRow("Edit Record") << "Edit Record" << "helpeditrecord_form";
    QTest::newRow("Delete Record") << "Delete Record" << "helpdeleterecord_form";
    QTest::newRow("Add a Photo") << "Add a Photo" << "helpaddphoto_form";
    QTest::newRow("Acquire List") << "Acquire List" << "helpacquire_form";
    QTest::newRow("Status List") << "Status List" << "helpstatus_form";
    QTest::newRow("Breed List") << "Breed List" << "helpbreed_form";
    QTest::newRow("Dog List") << "Dog List" << "helpdoglist_form";
    QTest::newRow("Pedigree Wizard") << "Pedigree Wizard" << "helpped_form";
    QTest::newRow("uninstall") << Ttobrinhelpmenu_form::uninstallLabel() << "uninstall_form";
  }

  void helpMenuLabelsOpenTheirScreens() {
    QFETCH(QString, label);
    QFETCH(QString, opens);
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    Ttobrinhelpmenu_form& menu = shell.helpMenu();
    QCOMPARE(menu.windowTitle(), "Tobrin Help Menu");
    QPushButton* entry = nullptr;
    // Found by the text the user reads, not by object name, so a wrong caption fails the test as
    // well as a wrong target.
    for (QPushButton* button : menu.findChildren<QPushButton*>())
      if (button->text() == label) entry = button;
    QVERIFY(entry);
    ModalScript script;
    script.then(opens, closeWindow);
    clickThrough(entry, script);
    // The script records every modal window it notices, so an additional window or a message box
    // would make this list longer and fail.
    QCOMPARE(script.seen, QStringList{opens});
  }

  // These subjects appear as plain labels, where the ones above are buttons.
  void subjectsWithoutAScreenAreShownButDoNothing_data() {
    QTest::addColumn<QString>("label");
    for (const char* label :
         {"Delete All Records", "Make Back-up Disk", "Business Header", "Vet and/or Clinic List", "Restore from Back-up"})
      QTest::newRow(label) << label;
  }

  void subjectsWithoutAScreenAreShownButDoNothing() {
    QFETCH(QString, label);
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    Ttobrinhelpmenu_form& menu = shell.helpMenu();
    menu.show();
    QLabel* shown = nullptr;
    for (QLabel* candidate : menu.findChildren<QLabel*>())
      if (candidate->text() == label) shown = candidate;
    QVERIFY(shown);
    // Sent to the label as a real mouse click, since a label has no click() of its own.
    QTest::mouseClick(shown, Qt::LeftButton);
    // Gives a window opened from a queued event time to appear before the screen is searched for
    // one.
    QTest::qWait(50);
    QVERIFY(menu.isVisible());
    // The menu must be the one top-level window on view; windows the shell has built but not shown
    // are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) QCOMPARE(w, static_cast<QWidget*>(&menu));
    // Guards against a subject being offered twice, once as the label and once as a button that
    // might do something.
    for (QPushButton* button : menu.findChildren<QPushButton*>()) QVERIFY(button->text() != label);
  }

  // Describes each help screen by its width, whether it has a title bar, and the caption of its
  // preference button. An empty caption means that the screen has no such button.
  void helpScreens_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<QString>("preferenceButton");
    const QString take = QStringLiteral("Take me to the Preference Dialog Box");
    const QString show = QStringLiteral("Show me the Preference Dialog Box");
    // These thirteen share one shape: 427 wide, no title bar, no preference button. The three that
    // differ get rows of their own below.
    for (const char* form :
         {"helpacquire_form", "helpaddphoto_form", "helpaddrecord_form",
          "helpeditrecord_form", "helpdeleterecord_form", "helpbreed_form", "helpstatus_form", "helpped_form",
          "helppeddiag_form", "helpmating_form", "helppup_form", "helpwaiting_form", "helpcalendar_form"})
      QTest::newRow(form) << form << 427 << false << QString();
    QTest::newRow("helpdoglist_form") << "helpdoglist_form" << 427 << false << take;
    QTest::newRow("helptoolbar_form") << "helptoolbar_form" << 522 << true << show;
    QTest::newRow("helpstatusbar_form") << "helpstatusbar_form" << 502 << false << show;
  }

  void helpScreens() {
    QFETCH(QString, form);
    QFETCH(int, width);
    QFETCH(bool, titleBar);
    QFETCH(QString, preferenceButton);
    // Counts calls of the function handed to the screen, so the button can be tested without a
    // shell or a real preferences window.
    int preferencesShown = 0;
    Thelp_form screen(form, [&] { ++preferencesShown; });
    QCOMPARE(screen.objectName(), form);
    QCOMPARE(screen.width(), width);
    // Equal limits mean that the user can't resize the screen.
    QCOMPARE(screen.minimumSize(), screen.maximumSize());
    QCOMPARE(!screen.windowFlags().testFlag(Qt::FramelessWindowHint), titleBar);
    QVERIFY(!screen.findChild<QLabel*>("heading")->text().isEmpty());
    QVERIFY(screen.findChild<QLabel*>("helptext")->text().size() > 80);
    QCOMPARE(screen.findChild<QPushButton*>("closebtn")->text(), "Close");
    auto* preferences = screen.findChild<QPushButton*>("preferencebtn");
    // A missing button is turned into an empty string, so one comparison covers both cases: that
    // the button is absent where none is expected, and that its caption is right where one is.
    QCOMPARE(preferences ? preferences->text() : QString(), preferenceButton);
    if (preferences) preferences->click();
    // Must be 0 for a screen without the button, which shows that building the screen does not
    // itself call the function.
    QCOMPARE(preferencesShown, preferences ? 1 : 0);
    ModalScript closing;
    // Leaves through the screen's own button, so the test also proves that Close ends the modal
    // loop.
    closing.then(form, [](QWidget* w) { w->findChild<QPushButton*>("closebtn")->click(); });
    // exec() blocks until the screen closes, so it is started from the event loop that the next
    // line runs.
    QTimer::singleShot(0, &screen, [&] { screen.exec(); });
    // Both conditions are needed. Before exec() has shown the screen it is already invisible, and
    // the script counts a step as done before it runs the step's action.
    QVERIFY(QTest::qWaitFor([&] { return closing.finished() && !screen.isVisible(); }, 10000));
  }

  // Unlike the test above, this goes through the shell, so it covers the link from the help screen
  // to the real preferences window.
  void preferenceButtonOpensThePreferencesDialog() {
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    ModalScript script;
    script.then("preference_form", closeWindow);
    clickThrough(shell.helpScreen(QStringLiteral("helptoolbar_form")).findChild<QPushButton*>("preferencebtn"), script);
  }

  void textsKeepTheirHeadings_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("heading");
    QTest::newRow("add") << "helpaddrecord_form" << "\"Add New Record\" Button";
    QTest::newRow("delete") << "helpdeleterecord_form" << "\"Delete Current Record\" Button";
  }

  // Reads the stored text directly, without building a screen. The quotation marks are part of the
  // heading.
  void textsKeepTheirHeadings() {
    QFETCH(QString, form);
    QFETCH(QString, heading);
    QCOMPARE(helpText(form).heading, heading);
  }

  void statusBarHelpNamesThePanels() {
    Thelp_form screen(QStringLiteral("helpstatusbar_form"), [] {});
    QStringList labels;
    // The labels are numbered from 1 and the loop stops at the first number not found. A gap would
    // therefore cut the list short and fail the comparison: with label 3 missing, only two texts
    // would be collected.
    for (int i = 1; auto* label = screen.findChild<QLabel*>(QStringLiteral("panellabel%1").arg(i)); ++i)
      labels << label->text();
    QCOMPARE(labels, (QStringList{"Current File Name", "Mode you are in", "Current Record # of Total Records",
                                  "Total Expenses for Day", "Total Expenses for Month", "Expenses Year to date"}));
  }

  void everyHelpTextBelongsToAScreen() {
    QStringList declared = Thelp_form::formNames();
    // Sorted because helpFormNames() is expected in alphabetical order while the declared names
    // may come in any. Equality works both ways: a text without a screen and a screen without a
    // text each fail.
    declared.sort();
    QCOMPARE(helpFormNames(), declared);
  }

  void glossaryListsEveryTermWithItsDefinition() {
    Tglossary_form glossary;
    QCOMPARE(glossary.windowTitle(), "GLOSSARY");
    auto* terms = glossary.findChild<QListWidget*>("termlist");
    auto* definition = glossary.findChild<QLabel*>("definition");
    QStringList listed;
    for (int row = 0; row < terms->count(); ++row) listed << terms->item(row)->text();
    QCOMPARE(listed.size(), 152);
    // Compares order as well as content. The size is checked first because a bare number is easier
    // to read in a failure than two long lists.
    QCOMPARE(listed, kGlossaryTerms);
    QSet<QString> definitions;
    for (int row = 0; row < terms->count(); ++row) {
      // Selecting the row is what fills the definition label, so the text has to be read after
      // this line in each pass.
      terms->setCurrentRow(row);
      QVERIFY2(definition->text().size() > 20, qPrintable(listed[row]));
      // A set drops repeats: if two terms showed the same text, or the label failed to change for
      // one row, it would end with 151 entries instead of 152.
      definitions << definition->text();
    }
    QCOMPARE(definitions.size(), 152);  // no definition shown twice: each row shows its own
    QCOMPARE(glossary.findChild<QPushButton*>("donebtn")->text(), "Done");
  }

  void glossaryIsBuiltWhenFirstAskedFor() {
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    // Looks for the window among all top-level widgets, shown or not. Asking the shell for it
    // would not do, because that could build the very window whose absence is being tested.
    const auto built = [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "glossary_form") return true;
      return false;
    };
    QVERIFY(!built());
    ModalScript script;
    // Set up before the window opens, since the steps run inside the window's modal loop.
    script.then("glossary_form", [](QWidget* w) {
      auto* terms = w->findChild<QListWidget*>("termlist");
      // Uses the term's place in the expected list as the row, which holds as long as the glossary
      // keeps that order.
      terms->setCurrentRow(kGlossaryTerms.indexOf("Backup"));
      QVERIFY(w->findChild<QLabel*>("definition")->text().contains("copy"));
      w->findChild<QPushButton*>("donebtn")->click();
    });
    shell.openScreen(QStringLiteral("glossary_form"));
    // Needs no waiting: openScreen() comes back only when the modal glossary has been closed by
    // the script.
    QVERIFY(script.finished());
    QVERIFY(built());
  }

  // The dog list's help menu, help button and mail button reach their windows.
  void dogListHelpReachesItsScreens_data() {
    // The test tries the text as a button's object name first and falls back to the help menu's
    // entries, so an entry must not share its text with a button's name.
    QTest::addColumn<QString>("entry");  // a help menu entry, or a tool button by name
    QTest::addColumn<QString>("opens");
    QTest::newRow("Tobrin Help") << "Tobrin Help" << "tobrinhelpmenu_form";
    QTest::newRow("Dog List Help") << "Dog List Help" << "helpdoglist_form";
    QTest::newRow("help button") << "helpbtn" << "helpdoglist_form";
    QTest::newRow("mail button") << "mailbtn" << "frmMain";
  }

  void dogListHelpReachesItsScreens() {
    QFETCH(QString, entry);
    QFETCH(QString, opens);
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    Tdoglist_form& screen = shell.screen<Tdoglist_form>("doglist_form");
    ModalScript script;
    script.then(opens, closeWindow);
    // "helpbtn" and "mailbtn" are found here. "Dog List Help" names no button, so it goes to the
    // menu branch.
    if (auto* button = screen.findChild<QAbstractButton*>(entry)) {
      clickThrough(button, script);
    } else {
      QAction* action = nullptr;
      for (QAction* candidate : screen.helpmenu()->actions())
        if (candidate->text() == entry) action = candidate;
      QVERIFY(action);
      // Queued for the same reason as the click in clickThrough(), which takes a button and so
      // can't be used for a menu action.
      QTimer::singleShot(0, action, &QAction::trigger);
      QVERIFY(QTest::qWaitFor([&] { return script.finished(); }, 10000));
    }
    QCOMPARE(script.seen, QStringList{opens});
  }

  // The record screens enable a help entry, help button or mail button only when the shell
  // offers its window by form name.
  void shellOffersEveryHelpWindow() {
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    // Starts from the declared help screens, so a newly declared one is checked without a change
    // here; the windows that are not help screens are added by hand.
    QStringList expected = Thelp_form::formNames();
    expected << "tobrinhelpmenu_form" << "glossary_form" << "uninstall_form" << "preference_form" << "about_form"
             << "frmMain";
    // Looks only at whether the name is registered and opens nothing. The name is the failure
    // message, so the absent window is known at once.
    for (const QString& name : expected) QVERIFY2(shell.openers().count(name) == 1, qPrintable(name));
  }
};

TOBRIN_TEST_MAIN("help", HelpTest)
#include "help_test.moc"

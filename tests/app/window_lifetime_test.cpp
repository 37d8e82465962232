// The shell's windows: none but the splash exists at start, each is built the first time
// it is needed, and from then on every way in reaches that same window with what the user
// left in it.

#include <QAbstractButton>
#include <QMouseEvent>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/about_form.h"
#include "app/app_shell.h"
#include "app/gettingstarted_form.h"
#include "app/help/glossary_form.h"
#include "app/help/help_form.h"
#include "app/help/tobrinhelpmenu_form.h"
#include "app/imageselector_form.h"
#include "app/mainmenu_form.h"
#include "app/preference_form.h"
#include "app/sound_form.h"
#include "app/splash_form.h"
#include "app/uninstall_form.h"
#include "mail/frmmain.h"
#include "screens/doglist/doglist_form.h"
#include "screens/machine/find_dialog.h"
#include "screens/machine/grid/grid_screen.h"
#include "screens/header/header_form.h"
#include "tests/app/app_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// The windows that exist, by name: top-level widgets without a parent (a screen's own
// find box belongs to its screen).
QStringList windows() {
  QStringList names;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!w->parentWidget()) names << w->objectName();
  // Qt gives topLevelWidgets() in no set order, so the names are sorted here and a caller can
  // compare them with a list written in alphabetical order.
  names.sort();
  return names;
}

// Maps a form name to the shell call that hands out that window, building it if need be. The order
// of the tests matters: "doglist_form" and "helpdoglist_form" also end in "list_form", so they
// must be matched before the suffix test near the end, which takes the name for a GridScreen. An
// unknown name aborts the run through qFatal, so no return follows it.
QWidget* window(AppShell& shell, const QString& name) {
  if (name == "gettingstarted_form") return &shell.gettingStarted();
  if (name == "mainmenu_form") return &shell.mainMenu();
  if (name == "imageselector_form") return &shell.imageSelector();
  if (name == "about_form") return &shell.about();
  if (name == "sound_form") return &shell.sound();
  if (name == "doglist_form") return &shell.screen<Tdoglist_form>("doglist_form");
  if (name == "header_form") return &shell.screen<Theader_form>("header_form");
  if (name == "preference_form") return &shell.preferences();
  if (name == "uninstall_form") return &shell.uninstall();
  if (name == "tobrinhelpmenu_form") return &shell.helpMenu();
  if (name == "glossary_form") return &shell.glossary();
  if (name == "helpdoglist_form") return &shell.helpScreen(name);
  if (name == "frmMain") return &shell.mail();
  if (name.endsWith("list_form")) return &shell.screen<GridScreen>(name);
  qFatal("no window %s", qPrintable(name));
}

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to supply the
// rows of its namesake. windows() looks at the whole application, so each test makes its own shell
// as a local: a window left over from an earlier row would spoil the comparisons.
class WindowLifetimeTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheSplashAtStart() {
    // Declared before the shell, which is handed its data, so that it is destroyed after the
    // shell.
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    QCOMPARE(windows(), QStringList{"splash_form"});
  }

  void startBuildsOnlyTheWindowsItShows_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("built");
    // The expected names must stand in alphabetical order, as windows() returns them sorted and
    // QCOMPARE compares lists element by element.
    QTest::newRow("START n") << "n" << QStringList{"mainmenu_form", "splash_form"};
    QTest::newRow("START y") << "y" << QStringList{"gettingstarted_form", "mainmenu_form", "splash_form"};
  }

  void startBuildsOnlyTheWindowsItShows() {
    QFETCH(QString, start);
    QFETCH(QStringList, built);
    TempDatabase db;
    db.set(db.data->Dogdef, "START", start.toStdString());
    // The callback captures the shell while it is still being constructed, so it must not run
    // before the constructor has returned.
    AppShell shell(*db.data, [&shell] { shell.mainMenu().done(0); });
    ModalScript script;
    if (start == "y")
      script.then("gettingstarted_form", [](QWidget* w) { w->findChild<QAbstractButton*>("closebtn")->click(); });
    QStringList seen;
    script.then("mainmenu_form", [&](QWidget* w) {
      // Recorded while the menu is up, but compared in the test body: a failing QCOMPARE inside
      // the lambda would leave the lambda and not the test.
      seen = windows();
      moveMouseOver(w->findChild<QWidget*>("image"));
      w->findChild<QAbstractButton*>("exitwindowsbtn")->click();
    });
    shell.splash().show();
    // The last step runs while the menu is still open, so the wait also asks that no modal window
    // remains before the test goes on and the shell is destroyed.
    QVERIFY(QTest::qWaitFor([&] { return script.finished() && !QApplication::activeModalWidget(); }, 10000));
    QCOMPARE(seen, built);
  }

  void eachWindowIsBuiltOnce_data() {
    QTest::addColumn<QString>("name");
    // A name added here also needs a branch in window(), or the qFatal there ends the run.
    for (const char* name :
         {"gettingstarted_form", "mainmenu_form", "imageselector_form", "about_form", "sound_form", "doglist_form",
          "acquiredlist_form", "breedlist_form", "statuslist_form", "vendorlist_form", "vetlist_form", "header_form",
          "preference_form", "uninstall_form", "tobrinhelpmenu_form", "glossary_form", "helpdoglist_form", "frmMain"})
      QTest::newRow(name) << name;
  }

  void eachWindowIsBuiltOnce() {
    QFETCH(QString, name);
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    QWidget* first = window(shell, name);
    QCOMPARE(first->objectName(), name);
    QStringList expected{name, "splash_form"};
    // The asked-for name may fall on either side of the splash: "frmMain" sorts before
    // "splash_form", "statuslist_form" after it.
    expected.sort();
    QCOMPARE(windows(), expected);  // asking for one window builds no other
    QCOMPARE(window(shell, name), first);
    // Still the splash and the one window: the second request left no extra window behind.
    QCOMPARE(windows().size(), 2);
  }

  void dogListKeepsItsStateBetweenShowings() {
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    std::vector<QWidget*> shown;
    QStringList findTexts;
    // Reads the find text before replacing it, so each showing reports what the previous one left.
    // The count already includes the current showing: the first writes "Rex 1", the second reads
    // that and writes "Rex 2", which the third reads.
    const auto useDogList = [&](QWidget* w) {
      shown.push_back(w);
      FindDialog* find = qobject_cast<Tdoglist_form*>(w)->findDialog();
      findTexts << find->text();
      find->setText(QStringLiteral("Rex %1").arg(shown.size()));
      w->findChild<QAbstractButton*>("exitbtn")->click();
    };
    ModalScript script;
    script.then("doglist_form", useDogList).then("doglist_form", useDogList).then("doglist_form", useDogList);

    // From the getting-started screen, then twice from the main menu.
    Tgettingstarted_form& gettingStarted = shell.gettingStarted();
    gettingStarted.show();
    gettingStarted.findChild<QAbstractButton*>("SpeedButton6")->click();
    gettingStarted.reject();
    Tmainmenu_form& menu = shell.mainMenu();
    menu.show();
    for (int i = 0; i < 2; ++i) {
      moveMouseOver(menu.findChild<QWidget*>("image"));
      menu.findChild<QAbstractButton*>("triplbtn")->click();
    }
    menu.hide();

    QVERIFY(script.finished());
    // Checked before the elements are indexed; a failed QCOMPARE returns from the test here.
    QCOMPARE(shown.size(), size_t(3));
    QCOMPARE(shown[1], shown[0]);
    QCOMPARE(shown[2], shown[0]);
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(shown[0], static_cast<QWidget*>(&shell.screen<Tdoglist_form>("doglist_form")));
    QCOMPARE(findTexts, (QStringList{"", "Rex 1", "Rex 2"}));
  }

  // The getting-started screen's buttons and any screen's openScreen reach the same window.
  void theListsAndTheHeaderOpenByFormName_data() {
    // The button is an object name on the getting-started screen; the form name serves the script,
    // openScreen and window() alike.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("form");
    QTest::newRow("Acquired List") << "SpeedButton2" << "acquiredlist_form";
    QTest::newRow("Status List") << "SpeedButton3" << "statuslist_form";
    QTest::newRow("Breed List") << "SpeedButton4" << "breedlist_form";
    QTest::newRow("Vendor List") << "SpeedButton8" << "vendorlist_form";
    QTest::newRow("Vet or Clinic List") << "SpeedButton1" << "vetlist_form";
    QTest::newRow("Business Header") << "SpeedButton5" << "header_form";
  }
  void theListsAndTheHeaderOpenByFormName() {
    QFETCH(QString, button);
    QFETCH(QString, form);
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    std::vector<QWidget*> shown;
    const auto closeIt = [&](QWidget* w) {
      shown.push_back(w);
      qobject_cast<QDialog*>(w)->reject();
    };
    ModalScript script;
    // Two steps, one for the button's opening and one for openScreen's.
    script.then(form, closeIt).then(form, closeIt);
    Tgettingstarted_form& gettingStarted = shell.gettingStarted();
    gettingStarted.show();
    gettingStarted.findChild<QAbstractButton*>(button)->click();
    gettingStarted.reject();
    QVERIFY(shell.openScreen(form));
    // Checked without waiting for events, so both openings must have run their step by the time
    // the calls return.
    QVERIFY(script.finished());
    QCOMPARE(shown.size(), size_t(2));
    QCOMPARE(shown[1], shown[0]);
    // A third way in: window() asks for the screen by its type and must get the one already shown.
    QCOMPARE(shown[0], window(shell, form));
    QVERIFY(!shell.openScreen("nosuchscreen_form"));
  }
};

// The class has Q_OBJECT in a .cpp file, so its moc output is included below, after the full
// definition it needs.
TOBRIN_TEST_MAIN("window_lifetime", WindowLifetimeTest)
#include "window_lifetime_test.moc"

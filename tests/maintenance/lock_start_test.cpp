// The lock across runs of the program: a new user sets a password from the main menu's
// "Security" button, and the next start asks for it once, over the main menu, leaving the
// records locked after "Browse".

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/app_shell.h"
#include "app/mainmenu_form.h"
#include "maintenance/passwarning_form.h"
#include "maintenance/password_form.h"
#include "maintenance/security_form.h"
#include "maintenance/setpassword_form.h"
#include "tests/maintenance/maintenance_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

class LockStartTest : public QObject {
  Q_OBJECT

 private slots:
  void setPasswordThenNextStartIsLocked() {
    TestDatabase db;
    Boxes boxes;
    QStringList shown;
    {
      AppShell shell(db.data(), [&shell] { shell.mainMenu().done(0); });
      Tmainmenu_form& menu = shell.mainMenu();
      OnShow security(&shell.security(), shown, [](QWidget* w) { click(w, "activatebtn"); });
      OnShow warning(&shell.security().passwarning(), shown, [](QWidget* w) {
        click(w, "installbtn");
        click(w, "closebtn");
      });
      OnShow setting(&shell.security().passwarning().setpassword(), shown, [](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>("password1"), "Bella");
        QTest::keyClicks(w->findChild<QLineEdit*>("password2"), "Bella");
        click(w, "okbtn");
      });
      OnShow onMenu(&menu, shown, [&](QWidget* w) {
        QVERIFY(w->findChild<QPushButton*>("lockopenbtn")->isVisible());
        click(w, "lockopenbtn");
        QVERIFY(w->findChild<QPushButton*>("lockclosedbtn")->isVisible());
        QVERIFY(!w->findChild<QPushButton*>("lockopenbtn")->isVisible());
        click(w, "exitwindowsbtn");
      });
      menu.exec();
    }
    QCOMPARE(shown, (QStringList{"mainmenu_form", "security_form", "passwarning_form", "setpassword_form"}));
    QCOMPARE(stateName(lockState(db.data().Dogsec)), "Locked");

    // The next start: the password dialog over the main menu, once; "Browse" keeps the
    // records locked; a screen opened and closed from the menu does not ask again.
    QVERIFY(startRun(db.data().Dogsec).ok());
    shown.clear();
    AppShell shell(db.data(), [&shell] { shell.mainMenu().done(0); });
    Tmainmenu_form& menu = shell.mainMenu();
    OnShow security(&shell.security(), shown, [](QWidget* w) { click(w, "closebtn"); });
    OnShow password(&shell.password(), shown, [&](QWidget* w) {
      click(w, "browsebtn");
      QTimer::singleShot(0, &menu, [&] {
        QVERIFY(menu.findChild<QPushButton*>("lockclosedbtn")->isVisible());
        click(&menu, "lockclosedbtn");
        click(&menu, "exitwindowsbtn");
      });
    });
    QTimer::singleShot(10000, &menu, [&] { menu.done(1); });
    QCOMPARE(menu.exec(), 0);
    QCOMPARE(shown, (QStringList{"Password_form", "security_form"}));
    QVERIFY(editingLocked(db.data().Dogsec));
    QVERIFY(boxes.seen.isEmpty());
  }
};

TOBRIN_TEST_MAIN("lock_start", LockStartTest)
#include "lock_start_test.moc"

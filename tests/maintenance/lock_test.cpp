// The access lock: its five windows from every state, the password rules, the hash kept
// instead of the password, and an older table's clear password moved to the hash.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "data/data_module.h"
#include "maintenance/enterpw_form.h"
#include "maintenance/passwarning_form.h"
#include "maintenance/password_form.h"
#include "maintenance/security_form.h"
#include "maintenance/setpassword_form.h"
#include "tests/maintenance/maintenance_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

// Puts the lock's windows through their buttons on a fresh database for each data row and compares
// the state found in the Dogsec table afterwards. LockWindows holds the windows and gives them
// callbacks that only count exits and collect the reported lock values. Where one window opens
// another, OnShow hooks are set up beforehand; they note each window's name as it appears, then
// type and click in it. The declaration below lets LockState be used as a test data column and has
// to stay outside any namespace.
Q_DECLARE_METATYPE(tobrin::LockState)

namespace {

// Eight characters in mixed case, within the limit of ten, so that "rex4ever" and "REX4EVER" can
// serve as wrong passwords differing in case alone.
constexpr const char* kPassword = "Rex4ever";

// The callbacks capture this and write to exits and lockShown, so an object must stay where it was
// built and those two have to be declared before the windows. The database comes first because
// both windows are constructed on its data. An exit request only raises the counter, and the test
// goes on.
struct LockWindows {
  LockWindows()
      : security(db.data(), LockHooks{[this] { ++exits; }, [this](const std::string& sec) { lockShown.push_back(sec); }}),
        password(db.data(), [this] { ++exits; }) {}
  TestDatabase db;
  Boxes boxes;
  int exits = 0;
  std::vector<std::string> lockShown;
  Tsecurity_form security;
  TPassword_form password;
  // Asks the table at each call, so a test sees what was stored and not what a window takes the
  // state to be.
  LockState state() { return lockState(db.data().Dogsec); }
};

}  // namespace

// Each test starts from its own LockWindows; those that need a state other than Off set it with
// setLock or by writing the fields before they use a window.
class LockTest : public QObject {
  Q_OBJECT

 private slots:
  // The password dialog at start-up, from the two states in which it is asked.
  void passwordDialog_data() {
    QTest::addColumn<LockState>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<LockState>("to");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("exits");
    const QStringList none;
    const QStringList invalid{"Information Invalid Password."};
    QTest::newRow("locked, OK, right") << LockState::Locked << "okbtn" << kPassword << LockState::Authorised << false << none << 0;
    QTest::newRow("locked, OK, wrong") << LockState::Locked << "okbtn" << "Rex" << LockState::Locked << true << invalid << 0;
    QTest::newRow("locked, OK, other case") << LockState::Locked << "okbtn" << "rex4ever" << LockState::Locked << true << invalid << 0;
    // An empty entry is treated as a wrong password, with the same text, and not as a request to
    // browse.
    QTest::newRow("locked, OK, empty") << LockState::Locked << "okbtn" << "" << LockState::Locked << true << invalid << 0;
    QTest::newRow("locked, Browse") << LockState::Locked << "browsebtn" << "" << LockState::Locked << false << none << 0;
    // The dialog stays up because the exit callback is merely a counter here; Abort itself neither
    // hides the window nor touches the lock.
    QTest::newRow("locked, Abort") << LockState::Locked << "abortbtn" << "" << LockState::Locked << true << none << 1;
    QTest::newRow("authorised, OK, right") << LockState::Authorised << "okbtn" << kPassword << LockState::Authorised << false << none << 0;
    // A wrong password does not take away an authorisation already given.
    QTest::newRow("authorised, OK, wrong") << LockState::Authorised << "okbtn" << "x" << LockState::Authorised << true << invalid << 0;
    // Browse gives up the authorisation: the state goes from Authorised to Locked, whereas from
    // Locked it stays as it was.
    QTest::newRow("authorised, Browse") << LockState::Authorised << "browsebtn" << "" << LockState::Locked << false << none << 0;
    QTest::newRow("authorised, Abort") << LockState::Authorised << "abortbtn" << "" << LockState::Authorised << true << none << 1;
  }
  void passwordDialog() {
    QFETCH(LockState, from);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(LockState, to);
    QFETCH(bool, stays);
    QFETCH(QStringList, boxes);
    QFETCH(int, exits);
    LockWindows w;
    setLock(w.db.data(), from, kPassword);
    w.password.show();
    // Where the test's window never becomes active, no widget has the focus and the second half
    // lets that pass. Focus on some other widget still fails.
    QVERIFY(w.password.Password->hasFocus() || !QApplication::focusWidget());
    typeInto(&w.password, "Password", typed);
    click(&w.password, button.toLatin1().constData());
    // Names are compared instead of the enum values, so that a mismatch prints something readable.
    QCOMPARE(stateName(w.state()), stateName(to));
    QCOMPARE(w.password.isVisible(), stays);
    QCOMPARE(w.boxes.seen, boxes);
    QCOMPARE(w.exits, exits);
    // Only the rows that type something put this to the test; it holds for a right password as
    // well as for a refused one.
    QVERIFY2(w.password.Password->text().isEmpty(), "the typed password does not linger in the box");
  }

  void passwordDialogIgnoresEscape() {
    LockWindows w;
    setLock(w.db.data(), LockState::Locked, kPassword);
    w.password.show();
    // QDialog answers Escape with reject() by default, which would hide this window with neither a
    // password nor Browse nor Abort chosen.
    QTest::keyClick(&w.password, Qt::Key_Escape);
    QVERIFY(w.password.isVisible());
  }

  void passwordDialogTexts() {
    LockWindows w;
    QStringList labels;
    // Collects every label, so an added or missing one fails the comparison as much as a changed
    // text.
    for (QLabel* l : w.password.findChildren<QLabel*>()) labels << l->text();
    QCOMPARE(labels, QStringList{"Enter password (Case sensitive)"});
    QCOMPARE(w.password.okbtn->text(), QStringLiteral("OK"));
    QCOMPARE(w.password.abortbtn->text(), QStringLiteral("Abort"));
    QCOMPARE(w.password.browsebtn->text(), QStringLiteral("Browse"));
    // Being the default button, OK is also what the Enter key presses.
    QVERIFY(w.password.okbtn->isDefault());
    QCOMPARE(w.password.Password->echoMode(), QLineEdit::Password);
  }

  // The security screen's buttons from each state, through the windows they open.
  void securityScreen_data() {
    // An empty typed also steers the hooks in securityScreen: the warning is closed without
    // Install, and the unlock window is cancelled. The windows column leaves out the security
    // screen itself, and lockShown is the last value handed to the lock callback, empty if it was
    // not called.
    QTest::addColumn<LockState>("from");
    QTest::addColumn<bool>("activateEnabled");
    QTest::addColumn<bool>("deactivateEnabled");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<LockState>("to");
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QString>("lockShown");
    // Install leads on to the password window, "Bella" goes into both boxes, the state becomes
    // Locked and the callback receives "y".
    QTest::newRow("off, Activate, Install") << LockState::Off << true << false << "activatebtn" << "Bella"
                                           << LockState::Locked << QStringList{"passwarning_form", "setpassword_form"} << "y";
    QTest::newRow("off, Activate, Close") << LockState::Off << true << false << "activatebtn" << ""
                                         << LockState::Off << QStringList{"passwarning_form"} << "";
    QTest::newRow("locked, De-Activate, right") << LockState::Locked << false << true << "deactivatebtn" << kPassword
                                               << LockState::Off << QStringList{"enterpw_form"} << "n";
    // A refused password leaves the lock and its display alone: the state stays Locked and the
    // callback is not called.
    QTest::newRow("locked, De-Activate, wrong") << LockState::Locked << false << true << "deactivatebtn" << "REX4EVER"
                                               << LockState::Locked << QStringList{"enterpw_form"} << "";
    QTest::newRow("locked, De-Activate, Cancel") << LockState::Locked << false << true << "deactivatebtn" << ""
                                                << LockState::Locked << QStringList{"enterpw_form"} << "";
    // An authorised user has given the password already, so the lock goes off without the unlock
    // window, hence the empty list.
    QTest::newRow("authorised, De-Activate") << LockState::Authorised << false << true << "deactivatebtn" << ""
                                            << LockState::Off << QStringList{} << "n";
    QTest::newRow("off, Close") << LockState::Off << true << false << "closebtn" << "" << LockState::Off << QStringList{} << "";
    QTest::newRow("locked, Close") << LockState::Locked << false << true << "closebtn" << "" << LockState::Locked << QStringList{} << "";
  }
  void securityScreen() {
    QFETCH(LockState, from);
    QFETCH(bool, activateEnabled);
    QFETCH(bool, deactivateEnabled);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(LockState, to);
    QFETCH(QStringList, windows);
    QFETCH(QString, lockShown);
    LockWindows w;
    setLock(w.db.data(), from, from == LockState::Off ? "" : kPassword);
    QStringList shown;
    // The hooks for the inner windows have to be in place before exec(), because the windows open
    // from within it and would otherwise wait for a user.
    OnShow warning(&w.security.passwarning(), shown, [&](QWidget* win) {
      if (!typed.isEmpty()) click(win, "installbtn");
      click(win, "closebtn");
    });
    OnShow setting(&w.security.passwarning().setpassword(), shown, [&](QWidget* win) {
      typeInto(win, "password1", typed);
      typeInto(win, "password2", typed);
      click(win, "okbtn");
    });
    OnShow unlock(&w.security.enterpw(), shown, [&](QWidget* win) {
      if (typed.isEmpty()) return click(win, "cancelbtn");
      typeInto(win, "enterpwpassword", typed);
      click(win, "okbtn");
    });
    // The enabled states are compared as soon as the screen appears, before the click below can
    // change them.
    OnShow screen(&w.security, shown, [&](QWidget* win) {
      QCOMPARE(w.security.activatebtn->isEnabled(), activateEnabled);
      QCOMPARE(w.security.deactivatebtn->isEnabled(), deactivateEnabled);
      click(win, button.toLatin1().constData());
    });
    w.security.exec();
    // The first name is the security screen's own. For "off, Activate, Install" the list holds
    // three names, and mid(1) leaves passwarning_form and setpassword_form.
    QCOMPARE(shown.mid(1), windows);
    QCOMPARE(stateName(w.state()), stateName(to));
    // The callback may not have been called at all, and back() on an empty vector is undefined, so
    // that case is turned into an empty string first.
    QCOMPARE(QString::fromStdString(w.lockShown.empty() ? std::string() : w.lockShown.back()), lockShown);
    // Even the row with the wrong password brings up no message box, unlike the start-up dialog,
    // which reports it.
    QVERIFY(w.boxes.seen.isEmpty());
  }

  void securityTexts() {
    LockWindows w;
    QCOMPARE(w.security.activatebtn->text(), QStringLiteral("Press to Activate  Tobrin Record Security"));
    QCOMPARE(w.security.deactivatebtn->text(), QStringLiteral("Press to De-Activate Tobrin Record Security"));
    QVERIFY(w.security.text->isReadOnly());
    Tpasswarning_form& warning = w.security.passwarning();
    QVERIFY(warning.text->toPlainText().startsWith("WARNING!"));
    QVERIFY(warning.windowFlags() & Qt::FramelessWindowHint);
    Tsetpassword_form& set = warning.setpassword();
    QStringList labels;
    for (QLabel* l : set.findChildren<QLabel*>()) labels << l->text();
    QCOMPARE(labels, (QStringList{"Password will be Case Sensitive", "Max. Length 10 Characters", "Enter Password",
                                  "Enterpassword again"}));
    QCOMPARE(set.okbtn->text(), QStringLiteral("Set Password"));
    Tenterpw_form& enter = w.security.enterpw();
    // The list is used again for the next window; without clearing it the four labels above would
    // still be at its front.
    labels.clear();
    for (QLabel* l : enter.findChildren<QLabel*>()) labels << l->text();
    QCOMPARE(labels, (QStringList{"Enter Password", "Case Sensitive"}));
    QCOMPARE(enter.enterpwpassword->echoMode(), QLineEdit::Password);
  }

  // Activate and De-Activate swap which of the two buttons is enabled.
  void securityButtonsFollowTheLock() {
    LockWindows w;
    QStringList shown;
    // From Authorised this one click is enough, since no password is asked for, so no hook is
    // needed for the unlock window.
    OnShow screen(&w.security, shown, [](QWidget* win) { click(win, "deactivatebtn"); });
    setLock(w.db.data(), LockState::Authorised, kPassword);
    w.security.exec();
    QCOMPARE(stateName(w.state()), "Off");
    // Without the pause, the show() calls below would press De-Activate again and change the very
    // state under test.
    screen.pause();
    w.security.show();
    QVERIFY(w.security.activatebtn->isEnabled());
    QVERIFY(!w.security.deactivatebtn->isEnabled());
    // show() on a window that is already visible does nothing. Hiding it first makes the next
    // show() a real one, in which the buttons take up the state that setLock wrote behind the
    // window's back.
    w.security.hide();
    setLock(w.db.data(), LockState::Locked, kPassword);
    w.security.show();
    QVERIFY(!w.security.activatebtn->isEnabled());
    QVERIFY(w.security.deactivatebtn->isEnabled());
  }

  void setPasswordRules_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("set");
    QTest::newRow("both the same") << "Bella" << "Bella" << true;
    QTest::newRow("second empty") << "Bella" << "" << false;
    QTest::newRow("first empty") << "" << "Bella" << false;
    // The two entries are equal here, yet an empty password is refused, and with the same text as
    // a mismatch.
    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("different case") << "Bella" << "bella" << false;
    // Exactly at the limit, so it has to be accepted in full.
    QTest::newRow("ten characters") << "0123456789" << "0123456789" << true;
  }
  void setPasswordRules() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, set);
    LockWindows w;
    Tsetpassword_form& dialog = w.security.passwarning().setpassword();
    // Shown first because the checks at the end ask whether the dialog closed or stayed, and a
    // window never shown would count as closed.
    dialog.show();
    typeInto(&dialog, "password1", first);
    typeInto(&dialog, "password2", second);
    click(&dialog, "okbtn");
    if (set) {
      QVERIFY(w.boxes.seen.isEmpty());
      QCOMPARE(stateName(w.state()), "Locked");
      QVERIFY(!dialog.isVisible());
      const std::string hash = w.db.data().Dogsec.text("PWHASH");
      // Searching backwards from position 0 can only match at the very start, so this tests the
      // prefix. Encoded Argon2 hashes begin with the name of their variant.
      QVERIFY2(hash.rfind("$argon2id$", 0) == 0, hash.c_str());
      QVERIFY(hash.find(first.toStdString()) == std::string::npos);
      QCOMPARE(QString::fromStdString(w.db.data().Dogsec.text("PW")), QString());
      // Shows that the stored hash really belongs to the typed password, which its form alone does
      // not prove.
      QVERIFY(passwordIsRight(w.db.data().Dogsec, Secret(first.toStdString())));
    } else {
      // After a refusal nothing is stored and the dialog stays open for another try.
      QCOMPARE(w.boxes.seen, QStringList{"Information Check Password NO Match."});
      QCOMPARE(stateName(w.state()), "Off");
      QVERIFY(dialog.isVisible());
    }
  }

  void eleventhCharacterCannotBeTyped_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("password1") << "password1";
    QTest::newRow("password2") << "password2";
  }
  void eleventhCharacterCannotBeTyped() {
    QFETCH(QString, box);
    LockWindows w;
    Tsetpassword_form& dialog = w.security.passwarning().setpassword();
    // Eleven letters go in and the last one, k, is dropped, so the box keeps the first ten.
    typeInto(&dialog, box.toLatin1().constData(), "abcdefghijk");
    QCOMPARE(dialog.findChild<QLineEdit*>(box)->text(), QStringLiteral("abcdefghij"));
  }

  void setPasswordAbortEndsTheProgram() {
    LockWindows w;
    // The exit callback was given to the security screen only; this shows that it reaches the
    // password window two levels below.
    click(&w.security.passwarning().setpassword(), "abortbtn");
    QCOMPARE(w.exits, 1);
  }

  // An older table keeps the password in clear: accepted once as typed, then kept only as
  // its hash, and accepted again through the hash.
  void clearPasswordMovesToTheHash_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("password dialog") << "Password_form";
    QTest::newRow("unlock dialog") << "enterpw_form";
  }
  void clearPasswordMovesToTheHash() {
    QFETCH(QString, window);
    LockWindows w;
    // Sets up the older table by hand: the lock is on, the clear password is in PW, and PWHASH has
    // nothing in it. setLock is not used here.
    w.db.setFields(w.db.data().Dogsec, {{"SEC", "y"}});
    w.db.setFields(w.db.data().Dogsec, {{"PW", "OldDog"}});
    Table& sec = w.db.data().Dogsec;
    // Both arms of the conditional need a common type, so the cast on the first lets the second
    // convert to QDialog* as well.
    QDialog* dialog = window == "Password_form" ? static_cast<QDialog*>(&w.password) : &w.security.enterpw();
    const char* box = window == "Password_form" ? "Password" : "enterpwpassword";
    // The wrong case goes first. It must be refused and leave both fields as they were, since the
    // move to the hash may happen only once the right password has been given.
    typeInto(dialog, box, "olddog");
    click(dialog, "okbtn");
    QCOMPARE(QString::fromStdString(sec.text("PW")), QStringLiteral("OldDog"));
    QVERIFY(sec.text("PWHASH").empty());
    typeInto(dialog, box, "OldDog");
    click(dialog, "okbtn");
    QCOMPARE(QString::fromStdString(sec.text("PW")), QString());
    QVERIFY(sec.text("PWHASH").rfind("$argon2id$", 0) == 0);
    QVERIFY(passwordIsRight(sec, Secret("OldDog")));
    // The check stays case-sensitive after the move, as it was against the clear text.
    QVERIFY(!passwordIsRight(sec, Secret("olddog")));
  }

  // A lock left authorised by the last run is browse-only again until the password is
  // given in this one.
  void startOfRunDropsTheAuthorisation_data() {
    QTest::addColumn<LockState>("from");
    QTest::addColumn<LockState>("to");
    QTest::newRow("off") << LockState::Off << LockState::Off;
    QTest::newRow("locked") << LockState::Locked << LockState::Locked;
    // The one row in which the state changes; startRun neither switches a lock on nor takes one
    // off.
    QTest::newRow("authorised") << LockState::Authorised << LockState::Locked;
  }
  void startOfRunDropsTheAuthorisation() {
    QFETCH(LockState, from);
    QFETCH(LockState, to);
    LockWindows w;
    setLock(w.db.data(), from, kPassword);
    QVERIFY(startRun(w.db.data().Dogsec).ok());
    QCOMPARE(stateName(w.state()), stateName(to));
  }
};

TOBRIN_TEST_MAIN("lock", LockTest)
#include "lock_test.moc"

// The preferences dialog and the error-sound selector: "OK" saves each box, every other way
// out drops the changes (a chosen sound included), "Use" with and without a chosen file,
// and a saved preference reaching the next record screen.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/app_shell.h"
#include "app/mainmenu_form.h"
#include "app/preference_form.h"
#include "app/sound_form.h"
#include "screens/doglist/doglist_form.h"
#include "screens/machine/status_panels.h"
#include "tests/app/app_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Drives the preferences dialog and the sound selector through their own widgets, found by object
// name, and compares fields of the Dogdef table before and after. A test that opens a window
// builds a Preferences, queues its steps in a ModalScript and then makes the blocking call that
// shows the window. The steps act from inside that call, so they must be queued before it, and the
// results are read once it returns. The two tests of the selector alone build a Tsound_form
// directly on a database and call no exec().
QAbstractButton* button(QWidget* window, const char* name) { return window->findChild<QAbstractButton*>(name); }

// Clicks later, from the event loop: the click may open a modal window of its own.
void clickSoon(QWidget* window, const char* name) { QTimer::singleShot(0, button(window, name), &QAbstractButton::click); }

// Holds the database of one test and the shell working on it. db has to stay declared above shell:
// members are built in that order, so db.data exists when the shell takes it, and the shell is
// gone before the database is.
struct Preferences {
  Preferences() : shell(*db.data, [] {}) {}

  // Runs the dialog with the script and waits until it has closed.
  void run(ModalScript& script) {
    shell.preferences().exec();
    // A failing QVERIFY returns from run() only: the test is marked as failed, but its caller
    // still goes on to the next line.
    QVERIFY(script.finished());
  }

  std::string get(const char* field) { return db.get(db.data->Dogdef, field); }

  TempDatabase db;
  AppShell shell;
};

// Four bytes are enough here, because the tests list and choose these files by name and none of
// them presses "playbtn" on one. The file is closed when the QFile goes out of scope, before the
// selector reads the folder.
void writeWave(const QString& path) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("RIFF");
}

}  // namespace

class PreferenceTest : public QObject {
  Q_OBJECT

 private slots:
  void layout() {
    Preferences p;
    Tpreference_form& form = p.shell.preferences();
    QCOMPARE(form.windowTitle(), QString());
    QCOMPARE(button(&form, "okbtn")->text(), "OK");
    // Captions are compared letter for letter, spelling included, so a changed text on the form
    // needs the same change here.
    QCOMPARE(form.findChild<QLabel*>("SpeedButton1label")->text(), "Select a Diffrent Sound");
    QCOMPARE(form.findChild<QCheckBox*>("DBCheckBox1")->text(), "Check for Call Names Uncheck for Registered Names");
  }

  void okSavesEachBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::newRow("FLAT") << "flatcheckbox" << "FLAT" << "Use Flat Buttons";
    QTest::newRow("PHOTO") << "DBCheckBox2" << "PHOTO" << "Use Photos";
    QTest::newRow("SOUND") << "DBCheckBox3" << "SOUND" << "Use Error Sound";
    QTest::newRow("STATUSBAR") << "DBCheckBox4" << "STATUSBAR" << "Statusbar Visible";
    QTest::newRow("REG_NAME") << "DBCheckBox1" << "REG_NAME" << "Check for Call Names Uncheck for Registered Names";
    QTest::newRow("HINTS") << "DBCheckBox5" << "HINTS" << "Show Hints";
    QTest::newRow("LETTER") << "DBCheckBox6" << "LETTER" << "Print Five Generation Pedigrees on Letter Paper";
  }

  void okSavesEachBox() {
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    // Both directions are tried, so a box that saved the same letter whatever its state would fail
    // one of the two passes.
    for (const char* start : {"y", "n"}) {
      Preferences p;
      const QByteArray name = field.toLatin1();
      p.db.set(p.db.data->Dogdef, name.constData(), start);
      const std::string flipped = std::string(start) == "y" ? "n" : "y";
      // A second field is watched to show that saving one box leaves another alone. It is HINTS
      // for the other rows and FLAT for the HINTS row, which cannot be its own witness.
      const std::string otherBefore = p.get(field == "HINTS" ? "FLAT" : "HINTS");
      ModalScript script;
      script.then("preference_form", [&](QWidget* w) {
        auto* check = w->findChild<QCheckBox*>(box);
        QCOMPARE(check->text(), caption);
        // "y" means checked. Starting from "y", the box comes up checked, the click clears it, and
        // "OK" has to store "n"; starting from "n" it runs the other way.
        QCOMPARE(check->isChecked(), std::string(start) == "y");
        check->click();
        button(w, "okbtn")->click();
      });
      p.run(script);
      QCOMPARE(p.get(name.constData()), flipped);
      QCOMPARE(p.get(field == "HINTS" ? "FLAT" : "HINTS"), otherBefore);
    }
  }

  // The generations box shows 10 on a new database; "OK" keeps the number set, Escape drops it.
  void theGenerationsAreKeptOnOkOnly() {
    for (const bool ok : {false, true}) {
      Preferences p;
      ModalScript script;
      script.then("preference_form", [&](QWidget* w) {
        auto* box = w->findChild<QSpinBox*>("CoiGenerationsBox");
        QVERIFY(box);
        QCOMPARE(box->value(), 10);
        QCOMPARE(box->maximum(), 60);
        // 24 differs from the 10 shown at the start and lies below the maximum of 60, so the spin
        // box takes it unclamped and a saved value cannot be confused with the initial one.
        box->setValue(24);
        if (ok) button(w, "okbtn")->click();
        else QTest::keyClick(w, Qt::Key_Escape);
      });
      p.run(script);
      // After Escape the field is still empty, although the box showed 10: that number is only
      // displayed for an empty field and is not written by opening the dialog.
      QCOMPARE(p.get("COI_GEN"), ok ? std::string("24") : std::string());
    }
  }

  // Every way out but "OK" drops the changes, the sound chosen in the selector meanwhile too.
  void otherClosesDropTheChanges_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "close";
    QTest::newRow("Escape") << "escape";
  }

  void otherClosesDropTheChanges() {
    QFETCH(QString, how);
    Preferences p;
    QTemporaryDir sounds;
    writeWave(sounds.filePath("bark.wav"));
    const std::string soundBefore = p.get("SOUND_NAME");
    const std::string hintsBefore = p.get("HINTS");
    ModalScript script;
    script
        .then("preference_form",
              [&](QWidget* w) {
                w->findChild<QCheckBox*>("DBCheckBox5")->click();
                // The folder is set before the selector opens, so its list holds just the one file
                // written above.
                p.shell.sound().setFolder(sounds.path());
                // A direct click would open the selector inside this step and not return until it
                // closed. The delayed click lets the step end first, and the next step then meets
                // the selector.
                clickSoon(w, "SpeedButton1");
              })
        .then("sound_form",
              [](QWidget* w) {
                auto* files = w->findChild<QListWidget*>("wavelistbox");
                QCOMPARE(files->count(), 1);
                // The signal is emitted by hand, which runs the selector's handler without needing
                // the item's position for a mouse click.
                emit files->itemClicked(files->item(0));
                button(w, "usebtn")->click();
              })
        .then("preference_form", [&](QWidget* w) {
          if (how == "close")
            w->close();
          else
            QTest::keyClick(w, Qt::Key_Escape);
        });
    p.run(script);
    QCOMPARE(p.get("SOUND_NAME"), soundBefore);
    QCOMPARE(p.get("HINTS"), hintsBefore);
    // Dropping the changes must also release the table: a count above zero would mean that the
    // dialog left Dogdef open.
    QCOMPARE(p.db.data->Dogdef.openCount(), 0);
  }

  void useStoresTheChosenSound_data() {
    QTest::addColumn<bool>("clickFile");
    QTest::newRow("a clicked file") << true;
    QTest::newRow("nothing clicked: the default sound") << false;
  }

  void useStoresTheChosenSound() {
    QFETCH(bool, clickFile);
    Preferences p;
    QTemporaryDir sounds;
    writeWave(sounds.filePath("bark.wav"));
    const std::string defsound = p.get("DEFSOUND");
    QVERIFY(!defsound.empty());
    // The old path differs from both expected results, so the final comparison proves that "Use"
    // and "OK" together replaced the field, in the row without a click too.
    p.db.set(p.db.data->Dogdef, "SOUND_NAME", "/old/sound.wav");
    ModalScript script;
    script
        .then("preference_form",
              [&](QWidget* w) {
                p.shell.sound().setFolder(sounds.path());
                clickSoon(w, "SpeedButton1");
              })
        .then("sound_form",
              [&](QWidget* w) {
                QCOMPARE(w->windowTitle(), "Error Sound Selector");
                auto* files = w->findChild<QListWidget*>("wavelistbox");
                if (clickFile) emit files->itemClicked(files->item(0));
                button(w, "usebtn")->click();
              })
        .then("preference_form", [](QWidget* w) { button(w, "okbtn")->click(); });
    p.run(script);
    // With a clicked file the field gets its full path in the temporary folder; without one it
    // gets what DEFSOUND held at the start.
    QCOMPARE(p.get("SOUND_NAME"), clickFile ? sounds.filePath("bark.wav").toStdString() : defsound);
  }

  void soundSelectorListsByType() {
    TempDatabase db;
    Tsound_form form(*db.data);
    QTemporaryDir folder;
    writeWave(folder.filePath("bark.wav"));
    // The upper-case name checks that the "*.wav" filter ignores case: two files are listed at
    // first, and notes.txt makes it three under "All files".
    writeWave(folder.filePath("HOWL.WAV"));
    QFile(folder.filePath("notes.txt")).open(QIODevice::WriteOnly);
    form.setFolder(folder.path());
    auto* files = form.findChild<QListWidget*>("wavelistbox");
    auto* type = form.findChild<QComboBox*>("filetypebox");
    QCOMPARE(form.findChild<QLineEdit*>("selectedfile")->text(), "*.wav");
    QCOMPARE(type->currentText(), "Wave files (*.wav)");
    QCOMPARE(files->count(), 2);
    type->setCurrentText("All files(*.*)");
    // No event loop runs between the two lines, so the list has to be refilled directly by the
    // change of type.
    QCOMPARE(files->count(), 3);
    emit files->itemClicked(files->findItems("notes.txt", Qt::MatchExactly)[0]);
    QCOMPARE(form.findChild<QLineEdit*>("selectedfile")->text(), folder.filePath("notes.txt"));
    QCOMPARE(form.chosenSound(), folder.filePath("notes.txt"));
  }

  void playWithNothingChosenPlaysTheShippedSound() {
    TempDatabase db;
    Tsound_form form(*db.data);
    QSignalSpy errors(&form.soundplayer, &SoundPlayer::errorShown);
    button(&form, "playbtn")->click();
    // Pressing play without a choice makes the shipped sound the chosen one, so chosenSound()
    // names a real file afterwards.
    QVERIFY(form.chosenSound().endsWith("aladmin.wav"));
    QVERIFY(QFile::exists(form.chosenSound()));
    QCOMPARE(errors.size(), 0);
  }

  // The status bar preference reaches the next record screen that opens: without its bar
  // and shorter by the bar's height.
  void statusBarPreferenceReachesTheNextScreen() {
    Preferences p;
    p.db.set(p.db.data->Dogdef, "STATUSBAR", "y");
    int heightWith = 0, heightWithout = 0;
    // Starts as true so that the check below fails if the second visit never reaches its step.
    bool barShown = true;
    ModalScript script;
    script.then("doglist_form", [&](QWidget* w) {
      heightWith = w->height();
      button(w, "exitbtn")->click();
    });
    p.shell.screen<Tdoglist_form>("doglist_form").exec();
    QVERIFY(script.finished());
    ModalScript prefs;
    prefs.then("preference_form", [](QWidget* w) {
      // The field was set to "y" above, so this click clears the box and "OK" turns the status bar
      // off.
      w->findChild<QCheckBox*>("DBCheckBox4")->click();
      button(w, "okbtn")->click();
    });
    p.run(prefs);
    ModalScript again;
    again.then("doglist_form", [&](QWidget* w) {
      heightWithout = w->height();
      // Visibility is read while the screen is still open, since a child of a closed window no
      // longer counts as visible.
      barShown = qobject_cast<Tdoglist_form*>(w)->statusbar()->isVisible();
      button(w, "exitbtn")->click();
    });
    p.shell.screen<Tdoglist_form>("doglist_form").exec();
    QVERIFY(again.finished());
    QVERIFY(!barShown);
    QCOMPARE(heightWith - heightWithout, StatusPanels::kHeight);
  }

  void mainMenuPreferenceButtonOpensTheDialog() {
    Preferences p;
    auto* preference = button(&p.shell.mainMenu(), "preferencebtn");
    // click() does nothing on a disabled button, so this check tells a disabled button from one
    // that opens the wrong window.
    QVERIFY(preference->isEnabled());
    ModalScript script;
    // reject() ends the dialog's modal loop; until then the click on the menu button below does
    // not return.
    script.then("preference_form", [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    preference->click();
    QVERIFY(script.finished());
  }

  void aboutButtonOpensTheAboutBox() {
    Preferences p;
    ModalScript script;
    // The about box is modal over the dialog, so the script expects the preferences a second time
    // after it closes, and only that last step ends the exec() in run().
    script.then("preference_form", [](QWidget* w) { clickSoon(w, "SpeedButton2"); })
        .then("about_form", [](QWidget* w) { button(w, "cancelbtn")->click(); })
        .then("preference_form", [](QWidget* w) { button(w, "okbtn")->click(); });
    p.run(script);
  }
};

TOBRIN_TEST_MAIN("preference", PreferenceTest)
#include "preference_test.moc"

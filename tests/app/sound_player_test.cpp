// The shared error-sound player: files it cannot play end in its (non-blocking) error
// box; a good wave plays without blocking, with or without an audio device.

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/asset_files.h"
#include "app/sound_form.h"
#include "app/sound_output.h"
#include "app/sound_player.h"
#include "tests/app/app_fixture.h"

using namespace tobrin;

namespace {

// Plays files through SoundPlayer and loads its output module, checking both the good cases and
// the message for each bad one. A failing playFile() emits errorShown and leaves a box on the
// screen without waiting for it, so the tests look for visible top-level widgets with the box's
// object name and compare its text with the signal's. Those boxes outlive the call, which is why
// they are closed after each test.
QList<QMessageBox*> errorBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "soundplayererror" && w->isVisible()) boxes << qobject_cast<QMessageBox*>(w);
  return boxes;
}

void closeErrorBoxes() {
  for (QMessageBox* box : errorBoxes()) box->close();
  // Deletions that closing a box has put off are carried out now, rather than whenever an event
  // loop next runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class SoundPlayerTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this after every test and every data row. A box left by one row would otherwise
  // make the count of one fail in the next.
  void cleanup() { closeErrorBoxes(); }

  void filesThatCannotBePlayed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // empty: the file does not exist
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing.wav" << QByteArray() << "No such file";
    QTest::newRow("not a wave") << "text.wav" << QByteArray("just some text, no RIFF header") << "not a wave sound";
    QTest::newRow("no file chosen") << "" << QByteArray() << "no sound file is chosen";
  }

  void filesThatCannotBePlayed() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // A row without a name passes a null path, because filePath() would turn it into the path of
    // the folder itself.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    if (!content.isEmpty()) {
      // The block closes the file, so its content is on disk before the player opens it.
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    SoundPlayer player;
    QSignalSpy errors(&player, &SoundPlayer::errorShown);
    player.playFile(path);  // returns although the box is still up
    QCOMPARE(errors.size(), 1);
    const QString message = errors[0][0].toString();
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.contains(path), qPrintable(message));
    QCOMPARE(errorBoxes().size(), 1);
    QCOMPARE(errorBoxes()[0]->text(), message);
  }

  void theErrorSoundPlaysWithoutAnError() {
    test::TempDatabase db;
    Tsound_form sound(*db.data);
    QCOMPARE(sound.soundplayer.objectName(), "soundplayer");
    QSignalSpy errors(&sound.soundplayer, &SoundPlayer::errorShown);
    sound.soundplayer.playFile(assetFile(kErrorSound));
    QCOMPARE(sound.soundplayer.fileName(), assetFile(kErrorSound));
    // The second call comes right after the first, so the player has to cope with a file that may
    // still be open or playing.
    sound.soundplayer.playFile(assetFile(kErrorSound));  // close, set, open, play again
    // Gives an error reported later from the event loop time to reach the spy before the count is
    // checked.
    QTest::qWait(300);
    QCOMPARE(errors.size(), 0);
  }

  // The player's code comes from its module; anything else at that place is refused.
  void theSoundModuleLoadsOnlyFromAModule_data() {
    QTest::addColumn<QString>("module");  // "" : the program's own
    QTest::addColumn<QString>("content");  // written to `module` when given
    QTest::addColumn<QString>("error");   // "" : loads
    QTest::newRow("the program's module") << "" << "" << "";
    QTest::newRow("missing") << "libtobrin_sound.so" << "" << "No such file";
    QTest::newRow("not a library") << "libtobrin_sound.so" << "just text" << "libtobrin_sound.so";
  }
  void theSoundModuleLoadsOnlyFromAModule() {
    QFETCH(QString, module);
    QFETCH(QString, content);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = module.isEmpty() ? soundModulePath() : dir.filePath(module);
    if (!content.isEmpty()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content.toUtf8());
    }
    QString why;
    const std::unique_ptr<SoundOutput> output = loadSoundOutput(path, &why);
    // Both sides must agree: the output is null exactly in the rows that expect an error.
    QCOMPARE(output == nullptr, !error.isEmpty());
    // For the text file posing as a library, the message only has to name the file, as the rest of
    // its wording is not fixed here.
    QVERIFY2(why.contains(error), qPrintable(why));
  }
};

TOBRIN_TEST_MAIN("sound_player", SoundPlayerTest)
#include "sound_player_test.moc"

// The delete animation plays its frames once and closes itself.

#include <QElapsedTimer>
#include <QTest>

#include "tests/runner/test_main.h"
#include "screens/machine/delete_animation.h"

using tobrin::Tdeletearecord_form;

// Plays the delete animation in its two modes and reads the state right after play() returns, so
// play() has to finish before it returns. The instant mode is a static setting shared by all
// animations; each test therefore sets it before making its own.
class DeleteAnimationTest : public QObject {
  Q_OBJECT
 private slots:
  void playsEveryFrameAndClosesItself() {
    Tdeletearecord_form::setInstant(false);
    Tdeletearecord_form animation;
    QVERIFY(animation.windowFlags().testFlag(Qt::FramelessWindowHint));
    animation.play();
    QCOMPARE(animation.frame(), Tdeletearecord_form::kFrames - 1);
    QVERIFY(!animation.isVisible());
  }

  void instantModeShowsNothing() {
    Tdeletearecord_form::setInstant(true);
    Tdeletearecord_form animation;
    animation.play();
    QCOMPARE(animation.frame(), 0);
    QVERIFY(!animation.isVisible());
  }
};

TOBRIN_TEST_MAIN("delete_animation", DeleteAnimationTest)
#include "test_delete_animation.moc"

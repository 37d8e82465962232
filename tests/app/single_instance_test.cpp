// One running instance per user: the lock file and the wake-up call to the running one.

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/single_instance.h"

using namespace tobrin;

// Checks that claim() succeeds for one instance per runtime folder and that wakeRunningInstance()
// reaches the holder as a wakeRequested signal. Several SingleInstance objects in one process play
// the separate programs, and each test has its own temporary folder, so no lock carries over.
class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  void secondClaimFailsAndWakesTheFirst() {
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    QVERIFY(first.claim());
    QCOMPARE(QFileInfo(first.lockPath()).fileName(), "MySampleAppMutex");
    QVERIFY(QFileInfo::exists(first.lockPath()));

    SingleInstance second(runtime.path());
    QVERIFY(!second.claim());
    // The spy has to be attached before the call to record the signal; wait() then runs the event
    // loop until it arrives, for five seconds at most.
    QSignalSpy woken(&first, &SingleInstance::wakeRequested);
    QVERIFY(second.wakeRunningInstance());
    QVERIFY(woken.wait(5000));
    QCOMPARE(woken.size(), 1);
  }

  void lockIsFreeAgainWhenTheRunningInstanceEnds() {
    QTemporaryDir runtime;
    {
      // The inner block ends this instance while the folder stays, so the next claim meets the
      // same place.
      SingleInstance first(runtime.path());
      QVERIFY(first.claim());
    }
    SingleInstance next(runtime.path());
    QVERIFY(next.claim());
    QSignalSpy woken(&next, &SingleInstance::wakeRequested);
    SingleInstance later(runtime.path());
    QVERIFY(!later.claim());
    QVERIFY(later.wakeRunningInstance());
    QVERIFY(woken.wait(5000));
  }

  void separateRuntimeFoldersDoNotMeet() {
    QTemporaryDir one, two;
    SingleInstance a(one.path()), b(two.path());
    QVERIFY(a.claim());
    QVERIFY(b.claim());
  }

  void wakingWithNobodyListeningFails() {
    QTemporaryDir runtime;
    SingleInstance lonely(runtime.path());
    QVERIFY(!lonely.wakeRunningInstance());
  }
};

TOBRIN_TEST_MAIN("single_instance", SingleInstanceTest)
#include "single_instance_test.moc"

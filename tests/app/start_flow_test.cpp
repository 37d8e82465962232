// The window chain at start-up: dogdef.START decides whether the getting-started screen
// comes before the main menu, and its check box decides the next start.

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/app_shell.h"
#include "app/gettingstarted_form.h"
#include "app/mainmenu_form.h"
#include "app/splash_form.h"
#include "tests/app/app_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Finds the button by object name anywhere below the window. On a missing or disabled button
// QVERIFY2 records the failure with that name and returns from this helper only, so the calling
// test goes on. QAbstractButton::click() is synchronous: the handlers have run by the time it
// returns.
void click(QWidget* window, const char* button) {
  auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
  QVERIFY2(b, button);
  QVERIFY2(b->isEnabled(), button);
  b->click();
}

// Starts the chain from the splash and answers each window per `script`; returns the
// modal windows in the order they came up. The main menu is left with "Exit To Windows",
// which ends this test's program by closing the menu.
QStringList runStart(TempDatabase& db, ModalScript& script) {
  // The callback captures the shell that is still being constructed, so it may run only once the
  // constructor is done.
  AppShell shell(*db.data, [&shell] { shell.mainMenu().done(0); });
  // This step goes behind the ones the caller has queued, so answers for windows that come before
  // the menu must be in the script before runStart is called.
  script.then(QStringLiteral("mainmenu_form"), [](QWidget* w) { click(w, "exitwindowsbtn"); });
  shell.splash().show();
  // The chain is over once a window came up and none is left (the getting-started screen
  // hands over to the main menu without returning to the event loop in between).
  if (!QTest::qWaitFor([&] { return !script.seen.isEmpty() && !QApplication::activeModalWidget(); }, 10000))
    qWarning() << "start chain did not finish; seen" << script.seen;
  // A timeout gives only the warning above. The list then holds the windows seen so far, and the
  // caller's comparison of it reports the failure.
  return script.seen;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// supplies rows. The tests share no state: each builds its own TempDatabase and shell.
class StartFlowTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row describes two starts on one database: what START holds, how the getting-started
  // screen is answered, the windows in order, what START holds afterwards and which window the
  // second start opens with. An empty answer means that the screen is not expected, so no step is
  // scripted for it.
  void chain_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("answer");  // on the getting-started screen: close, check+close, (check+)escape
    QTest::addColumn<QStringList>("firstRun");
    QTest::addColumn<QString>("savedStart");
    QTest::addColumn<QString>("nextRunFirstWindow");

    const QStringList both{"gettingstarted_form", "mainmenu_form"};
    const QStringList menu{"mainmenu_form"};
    QTest::newRow("START y, Close keeps the screen") << "y" << "close" << both << "y" << "gettingstarted_form";
    QTest::newRow("START y, box checked and Close") << "y" << "check+close" << both << "n" << "mainmenu_form";
    QTest::newRow("START y, Escape leads on as Close does") << "y" << "escape" << both << "y"
                                                            << "gettingstarted_form";
    QTest::newRow("START y, box checked and Escape") << "y" << "check+escape" << both << "n" << "mainmenu_form";
    QTest::newRow("START n goes to the main menu") << "n" << "" << menu << "n" << "mainmenu_form";
    // The empty value must still be empty afterwards: a start that skips the screen does not write
    // "n" in its place.
    QTest::newRow("empty START goes to the main menu") << "" << "" << menu << "" << "mainmenu_form";
  }

  void chain() {
    QFETCH(QString, start);
    QFETCH(QString, answer);
    QFETCH(QStringList, firstRun);
    QFETCH(QString, savedStart);
    QFETCH(QString, nextRunFirstWindow);

    TempDatabase db;
    db.set(db.data->Dogdef, "START", start.toStdString());

    ModalScript first;
    // Matches both "escape" and "check+escape". It has to be tested before the branch for any
    // other non-empty answer, which closes with the button.
    if (answer.endsWith("escape")) {
      first.then("gettingstarted_form", [answer](QWidget* w) {
        // The box stands for the reverse of START: checked saves "n", unchecked "y". For "escape"
        // the comparison is false and the box stays clear; for "check+escape" it is true.
        w->findChild<QCheckBox*>("DBCheckBox1")->setChecked(answer == "check+escape");
        QTest::keyClick(w, Qt::Key_Escape);
      });
    } else if (!answer.isEmpty()) {
      first.then("gettingstarted_form", [answer](QWidget* w) {
        auto* box = w->findChild<QCheckBox*>("DBCheckBox1");
        QVERIFY(!box->isChecked());  // START "y" shows the box unchecked
        box->setChecked(answer == "check+close");
        click(w, "closebtn");
      });
    }
    // The shell lives inside runStart and is gone when it returns. That matters here, because the
    // data module it refers to is replaced further down.
    QCOMPARE(runStart(db, first), firstRun);
    QCOMPARE(QString::fromStdString(db.get(db.data->Dogdef, "START")), savedStart);

    // The next start, as a new program on the same database.
    db.data = std::make_unique<DataModule1>(db.folder().toStdString());
    // The old data module was destroyed by the assignment, so this one has to read START from the
    // files, not from anything kept in memory.
    QVERIFY(db.data->create().ok());
    ModalScript next;
    if (nextRunFirstWindow == "gettingstarted_form") next.then("gettingstarted_form", [](QWidget* w) {
      click(w, "closebtn");
    });
    // value(0) yields an empty string if no window came up, so that case fails the comparison
    // instead of reading past the end of the list.
    QCOMPARE(runStart(db, next).value(0), nextRunFirstWindow);
  }

  // Shows the screen directly, without the splash or the menu, so the callback has nothing to do.
  // START "n" must appear as a checked box, the opposite of the "y" rows in chain().
  void gettingStartedShowsStartAndClosesDogdef() {
    TempDatabase db;
    db.set(db.data->Dogdef, "START", "n");
    AppShell shell(*db.data, [] {});
    Tgettingstarted_form& screen = shell.gettingStarted();
    screen.show();
    QVERIFY(screen.findChild<QCheckBox*>("DBCheckBox1")->isChecked());
    QVERIFY(db.data->Dogdef.isOpen());
    // QDialog calls reject() for Escape too, so this covers leaving without the Close button.
    screen.reject();
    QVERIFY(!db.data->Dogdef.isOpen());
  }

  void gettingStartedTexts() {
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    Tgettingstarted_form& screen = shell.gettingStarted();
    QCOMPARE(screen.findChild<QLabel*>("thankslabel")->text(), "THANK YOU FOR TRYING Tobrin");
    QCOMPARE(screen.findChild<QLabel*>("gettingstartedlabel")->text(), "GETTING  STARTED");
    QCOMPARE(screen.findChild<QCheckBox*>("DBCheckBox1")->text(), "Do Not Show this Dialog screen again");
    // Pairs of button object name and the text expected beside it. The text sits in a separate
    // QLabel named after the button, as "SpeedButton2label" for "SpeedButton2".
    const QList<QPair<QString, QString>> buttons{{"SpeedButton2", "Acquired List"}, {"SpeedButton3", "Status List"},
                                                 {"SpeedButton4", "Breed List"},    {"SpeedButton6", "Dog List"},
                                                 {"SpeedButton8", "Vendor List"},   {"SpeedButton1", "Vet or Clinic List"},
                                                 {"SpeedButton5", "Business Header"}};
    for (const auto& [name, label] : buttons) {
      auto* button = screen.findChild<QAbstractButton*>(name);
      QVERIFY2(button, qPrintable(name));
      QVERIFY2(button->isEnabled(), qPrintable(name));
      QCOMPARE(screen.findChild<QLabel*>(name + "label")->text(), label);
    }
  }

  void gettingStartedShowsEverythingAtOnce() {
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    Tgettingstarted_form& screen = shell.gettingStarted();
    screen.show();
    // Sizes and scroll ranges are settled only once the window is laid out and on screen, so
    // nothing is measured before this.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto* scrollbox = screen.findChild<QScrollArea*>("scrollbox");
    // A maximum of 0 means that the page is no taller than the viewport and there is nothing to
    // scroll.
    QCOMPARE(scrollbox->verticalScrollBar()->maximum(), 0);
    QWidget* viewport = scrollbox->viewport();
    // Direct children only: the memo has inner widgets of its own, such as its viewport and scroll
    // bars, which are not controls of the page.
    const QList<QWidget*> controls = scrollbox->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Two titles, the memo, seven buttons, seven labels, the check box and Close make 19. Without
    // this check an empty list would pass the loop below.
    QVERIFY(controls.size() >= 19);  // titles, memo, seven buttons and their labels, check box, Close
    for (QWidget* control : controls) {
      // The position is converted to viewport coordinates, and contains() wants the whole
      // rectangle inside, so a control cut off at an edge fails as well.
      const QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
      QVERIFY2(viewport->rect().contains(shown), qPrintable(control->objectName()));
    }
    auto* memo = screen.findChild<QPlainTextEdit*>("Memo1");  // the whole explanation, unscrolled
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
    screen.reject();
  }

  void pageKeysScrollByTwoUnits() {
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    Tgettingstarted_form& screen = shell.gettingStarted();
    screen.setFixedHeight(screen.height() / 2);  // a screen too low for the whole page
    screen.show();
    QScrollBar* bar = screen.findChild<QScrollArea*>("scrollbox")->verticalScrollBar();
    // Two page-downs must reach four steps without being stopped at the end of the range, or the
    // comparisons below would measure the limit and not the step.
    QVERIFY(bar->maximum() > 4 * bar->singleStep());
    QWidget* memo = screen.findChild<QWidget*>("Memo1");  // the focused memo must not swallow the keys
    QTest::keyClick(memo, Qt::Key_PageDown);
    QCOMPARE(bar->value(), 2 * bar->singleStep());
    QTest::keyClick(memo, Qt::Key_PageDown);
    QCOMPARE(bar->value(), 4 * bar->singleStep());
    // This key goes to the screen itself and the earlier ones to the memo, so both routes are
    // covered: four steps down less two leaves two.
    QTest::keyClick(&screen, Qt::Key_PageUp);
    QCOMPARE(bar->value(), 2 * bar->singleStep());
    screen.reject();
  }

  // The splash waits for the first window of the chain to paint, then paints under it; when
  // dogdef cannot be opened it paints before the error box.
  void splashPaintsJustAfterTheFirstWindow_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("first");
    QTest::newRow("first use") << "y" << "gettingstarted_form";
    QTest::newRow("every later start") << "n" << "mainmenu_form";
    QTest::newRow("dogdef missing") << "" << "QMessageBox";
  }

  void splashPaintsJustAfterTheFirstWindow() {
    QFETCH(QString, start);
    QFETCH(QString, first);
    TempDatabase db;
    if (first == "QMessageBox") {
      // The table is closed first so that the start has to open the file anew and fails, instead
      // of carrying on with a handle that is still open.
      db.data->Dogdef.close();
      QVERIFY(QFile::remove(db.folder() + "/dogdef.DBF"));
    } else {
      db.set(db.data->Dogdef, "START", start.toStdString());
    }
    // Notes the name of each top-level window whenever it paints. Installed on the application, it
    // sees the events of every widget; the widget check must come before the cast. Returning false
    // lets each event go on to its receiver.
    struct PaintOrder : QObject {
      QStringList windows;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
          windows << ModalScript::nameOf(static_cast<QWidget*>(watched));
        return false;
      }
    } order;
    // Installed before a shell exists, so that no first paint is missed.
    qApp->installEventFilter(&order);
    QStringList paintedByThen;
    const auto waitForTheSplash = [&](QWidget* w) {
      // Runs the event loop while the first window is still up, which gives the splash its chance
      // to paint beneath it.
      QVERIFY(QTest::qWaitFor([&] { return order.windows.contains("splash_form"); }, 5000));
      // Copied before the window is answered, so that windows which open later are not in the
      // list.
      paintedByThen = order.windows;
      if (first == "QMessageBox") static_cast<QDialog*>(w)->accept();
      if (first == "gettingstarted_form") click(w, "closebtn");
    };
    ModalScript script;
    script.then(first, waitForTheSplash);
    // The error case never reaches the main menu, so it cannot use runStart, which queues a step
    // for that menu.
    if (first == "QMessageBox") {
      AppShell shell(*db.data, [] {});
      shell.splash().show();
      QVERIFY(QTest::qWaitFor([&] { return script.finished() && !QApplication::activeModalWidget(); }, 10000));
    } else {
      runStart(db, script);
    }
    qApp->removeEventFilter(&order);
    // A window may be in the list several times, once per paint; only the first entry tells the
    // order.
    QCOMPARE(paintedByThen.value(0), first == "QMessageBox" ? QString("splash_form") : first);
    QVERIFY2(paintedByThen.contains("splash_form"), qPrintable(paintedByThen.join(", ")));
  }

  void splashCoversTheScreen() {
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    Tsplash_form& splash = shell.splash();
    // availableGeometry() leaves out panels and task bars. geometry() does not count a window
    // frame, so the frameless flag is needed for the two to describe the same area.
    QCOMPARE(splash.geometry(), splash.screen()->availableGeometry());
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
  }
};

TOBRIN_TEST_MAIN("start_flow", StartFlowTest)
#include "start_flow_test.moc"

// Every control of the shell's windows carries the name its handlers use and a readable
// name for assistive tools.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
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
#include "screens/machine/grid/grid_screen.h"
#include "screens/header/header_form.h"
#include "tests/app/app_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

class ControlNamesTest : public QObject {
  Q_OBJECT

 private slots:
  // One row per window, so that a failure names its window. Each text must equal the objectName of
  // a window in the test's own list; a window added to one list needs adding to the other.
  void everyControlIsNamed_data() {
    QTest::addColumn<QString>("window");
    for (const char* window : {"splash_form", "gettingstarted_form", "mainmenu_form", "imageselector_form", "about_form",
                               "breedlist_form", "vetlist_form", "header_form", "preference_form", "sound_form",
                               "uninstall_form", "tobrinhelpmenu_form", "glossary_form", "helpstatusbar_form"})
      QTest::newRow(window) << window;
  }

  void everyControlIsNamed() {
    QFETCH(QString, window);
    TempDatabase db;
    AppShell shell(*db.data, [] {});
    // Asking the shell for each window gives a built form without showing it.
    const QList<QWidget*> windows{&shell.splash(),       &shell.gettingStarted(),
                                  &shell.mainMenu(),     &shell.imageSelector(),
                                  &shell.about(),        &shell.screen<GridScreen>("breedlist_form"),
                                  &shell.screen<GridScreen>("vetlist_form"), &shell.screen<Theader_form>("header_form"),
                                  &shell.preferences(),  &shell.sound(),
                                  &shell.uninstall(),    &shell.helpMenu(),
                                  &shell.glossary(),     &shell.helpScreen("helpstatusbar_form")};
    // Stays null when no window carries the row's name, which the check after the loop reports.
    QWidget* form = nullptr;
    for (QWidget* w : windows)
      if (w->objectName() == window) form = w;
    QVERIFY(form);

    int controls = 0;
    for (QWidget* w : form->findChildren<QWidget*>()) {
      auto* label = qobject_cast<QLabel*>(w);
      // An empty label is taken for a picture and needs a name like any other control.
      const bool picture = label && label->text().isEmpty();  // a label with text names itself
      // Decides by class, so plain containers and labels with text are passed over. A new kind of
      // control has to be added here before it is checked.
      const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QGroupBox*>(w) ||
                           qobject_cast<QScrollArea*>(w) || picture;
      // Parts that Qt builds inside a control (a tree's header, a scroll area's bars) are not ours.
      const bool part = qobject_cast<QAbstractItemView*>(w->parentWidget()) || w->objectName().startsWith("qt_");
      if (!control || part) continue;
      ++controls;
      // The object name is tested first because the next check uses it as its failure message; for
      // a nameless control only the class name can be reported.
      QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
      QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    // Without this count a form on which no control was recognised would pass with nothing
    // checked.
    QVERIFY(controls > 0);
  }
};

TOBRIN_TEST_MAIN("control_names", ControlNamesTest)
#include "control_names_test.moc"

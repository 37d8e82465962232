#pragma once
// What the tests of the kennel-operation screens (ledger, medical records, boarding,
// contacts, dog shows and travel) share: a database with the usual preferences, the screen
// under test opened as the main menu would open it, and the user's hands: clicking tool
// buttons, typing into boxes and leaving them, reading the status bar and the buttons.

#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QPushButton>
#include <QToolButton>

#include "data/table.h"
#include "screen_fixture.h"
#include "screens/record_screen.h"
#include "screens/status_panels.h"

namespace tobrin::testing {

template <class Screen>
class OperationsFixture {
 public:
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<Screen> screen;

  void setUpDatabase(const std::map<std::string, std::string>& preferenceChanges = {}) {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
    setPreferences(preferenceChanges);
  }
  void setPreferences(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> values = {{"PHOTO", "y"},     {"FLAT", "y"},  {"HINTS", "y"},
                                                 {"SOUND", "y"},     {"STATUSBAR", "y"},
                                                 {"REG_NAME", "n"},  {"SOUND_NAME", "error.wav"},
                                                 {"EXAMPLE", db->placeholder().toStdString()}};
    for (const auto& [field, value] : changes) values[field] = value;
    db->setFields(db->data().Dogdef, values);
  }
  void tearDown() {
    if (screen && screen->isVisible()) screen->close();
    screen.reset();
    shell.reset();
    db.reset();
    qunsetenv("TOBRIN_PRINT_PDF");
  }

  // Shows the screen (its opening steps run) and forgets what the opening logged.
  Screen& open() {
    screen = std::make_unique<Screen>(*shell);
    screen->show();
    db->log().events.clear();
    return *screen;
  }

  template <class W>
  W* child(const char* name) const {
    W* found = screen->template findChild<W*>(name);
    if (!found) qFatal("no control %s", name);
    return found;
  }
  // Presses an enabled tool button; a disabled one fails the test.
  bool click(const char* name) {
    QToolButton* button = screen->button(name);
    if (!button || !button->isEnabled()) {
      qWarning("tool button %s is missing or disabled", name);
      return false;
    }
    button->click();
    return true;
  }
  static void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }
  static void leave(QLineEdit* box) { emit box->editingFinished(); }
  void typeAndLeave(const char* name, const QString& text) {
    auto* box = child<QLineEdit>(name);
    type(box, text);
    leave(box);
  }

  // The window's height once opened with that status-bar preference.
  int heightWithStatusBar(const QString& preference) {
    setPreferences({{"STATUSBAR", preference.toStdString()}});
    open();
    return screen->height();
  }
  // Whether the memo, hidden at first, shows at a press of the memo button and stays shown
  // at a second press.
  bool memoStaysShownByTwoPresses(const char* memoName) {
    QWidget* memo = child<QWidget>(memoName);
    if (!memo->isHidden() || !click("memobtn") || memo->isHidden() || !click("memobtn")) return false;
    return !memo->isHidden();
  }

  QString panel(int index) const { return screen->statusbar()->panel(index); }
  QStringList enabledButtons() const {
    QStringList names;
    for (QToolButton* button : screen->template findChild<QToolBar*>("ToolBar1")->template findChildren<QToolButton*>())
      if (button->isEnabled() && !button->objectName().isEmpty()) names << button->objectName();
    names.sort();
    return names;
  }
  QString text(const char* field) const { return QString::fromStdString(screen->mainTable().text(field)); }
  double number(const char* field) const { return screen->mainTable().number(field).value_or(0.0); }
  QStringList boxes() const { return db->log().boxes(); }
  QStringList sounds() const {
    QStringList result;
    for (const QString& event : db->log().events)
      if (event.startsWith("sound ")) result << event;
    return result;
  }
};

inline QStringList sortedNames(QStringList names) {
  names.sort();
  return names;
}

}  // namespace tobrin::testing

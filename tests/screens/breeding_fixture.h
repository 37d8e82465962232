#pragma once
// What the mating, pups and waiting-list screen tests share: a fresh database with the
// preferences set, one screen of a type opened over rows of its table, and the user's
// gestures (a tool button, a pick from a drop-down, a date picked, a menu entry).

#include <memory>

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "data/table.h"
#include "screen_fixture.h"
#include "screens/field_binder.h"
#include "screens/field_widgets.h"
#include "screens/record_screen.h"
#include "screens/status_panels.h"

namespace tobrin::testing {

using Rows = std::vector<std::map<std::string, std::string>>;

template <typename Screen>
class BreedingFixture {
 public:
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<Screen> screen;

  void start(const std::map<std::string, std::string>& changes = {}) {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
    preferences(changes);
  }

  void stop() {
    if (screen && screen->isVisible()) screen->close();
    screen.reset();
    shell.reset();
    db.reset();
    qunsetenv("TOBRIN_PRINT_PDF");
  }

  void preferences(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> values = {
        {"PHOTO", "y"},     {"FLAT", "y"},     {"HINTS", "y"}, {"SOUND", "y"},
        {"STATUSBAR", "y"}, {"REG_NAME", "n"}, {"GEST", "63"}, {"SOUND_NAME", db->path("error.wav").toStdString()},
        {"EXAMPLE", db->placeholder().toStdString()}};
    for (const auto& [field, value] : changes) values[field] = value;
    db->setFields(db->data().Dogdef, values);
  }

  // Opens the screen over these rows of its main table; the log starts empty.
  void open(Table& table, const Rows& rows = {}) {
    if (!rows.empty()) db->append(table, rows);
    screen = std::make_unique<Screen>(*shell);
    screen->show();
    QCoreApplication::processEvents();
    db->log().events.clear();
  }

  Table& table() const { return screen->mainTable(); }
  QString panel(int index) const { return screen->statusbar()->panel(index); }
  QString field(const char* name) const { return QString::fromStdString(table().text(name)); }

  template <typename W = QWidget>
  W* control(const QString& name) const {
    W* w = screen->template findChild<W*>(name);
    if (!w) qWarning("no control %s", qPrintable(name));
    return w;
  }

  bool click(const char* name) {
    QToolButton* button = screen->button(name);
    if (!button || !button->isEnabled()) return false;
    button->click();
    QCoreApplication::processEvents();
    return true;
  }

  // As the user picks: the list drops down, the entry is chosen and Enter closes it.
  void pick(const QString& box, const QString& entry) {
    auto* lookup = control<LookupBox>(box);
    lookup->showPopup();
    lookup->view()->setCurrentIndex(lookup->model()->index(lookup->findText(entry), 0));
    QTest::keyClick(lookup->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  void pickDate(const QString& box, const QDate& date) {
    control<DateBox>(box)->pick(date);
    QCoreApplication::processEvents();
  }

  void trigger(const QString& menu, const QString& text) {
    for (QAction* action : screen->menu(menu)->actions())
      if (action->text() == text) {
        action->trigger();
        QCoreApplication::processEvents();
        return;
      }
    qWarning("no entry %s", qPrintable(text));
  }

  // The tool-bar buttons that can be pressed, sorted.
  QStringList enabledButtons() const {
    QStringList enabled;
    for (QToolButton* b : screen->template findChildren<QToolButton*>())
      if (b->isEnabled() && b->objectName().endsWith("btn") && b->parentWidget() != screen->body()) enabled << b->objectName();
    enabled.sort();
    return enabled;
  }
};

}  // namespace tobrin::testing

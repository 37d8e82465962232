#pragma once
// What the screen tests share: a fresh kennel database in a temporary folder, a shell that
// records what the screens ask of it, a recorder that answers the message boxes, and the
// fixture that opens a screen over them and lends the user's hands (clicking tool buttons,
// typing into boxes and leaving them, picking from drop-downs and menus).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "data/data_module.h"
#include "data/table.h"
#include "ui/message_box.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/record_screen.h"
#include "screens/machine/shell.h"
#include "screens/machine/status_panels.h"

namespace tobrin::testing {

// As the user picks: the list drops down, the entry is chosen and Enter closes it.
inline void pickEntry(LookupBox* lookup, const QString& entry) {
  lookup->showPopup();
  lookup->view()->setCurrentIndex(lookup->model()->index(lookup->findText(entry), 0));
  QTest::keyClick(lookup->view(), Qt::Key_Return);
  QCoreApplication::processEvents();
}

// Every sound played and every box shown, in order: "sound <path>", "Message <text>",
// "Information <text>", "Warning <text>", "Confirm <text>", "Error <text>", "Input <prompt>"
// and "Save as <proposed path>". answerYes answers the warnings (Yes or No) and the
// confirmations (OK or Cancel); inputAnswers answer the input boxes in turn (Cancel once
// they run out); savePath answers the save dialog (Cancel when empty).
struct EventLog {
  QStringList events;
  bool answerYes = true;
  QStringList inputAnswers;
  QString savePath;
  QStringList boxes() const;  // the box entries only
};

class FakeShell : public Shell {
 public:
  FakeShell(DataModule1& data, EventLog& log) : data_(data), log_(log) {}
  DataModule1& data() override { return data_; }
  void playSound(const QString& wavePath) override { log_.events << "sound " + wavePath; }
  void showImageSelector(QWidget*) override {
    calls << "imageselector";
    if (imageSelectorUse) imageSelectorUse();
  }
  void showAbout(QWidget*) override { calls << "about"; }
  // Every screen exists but those named in missing; opening one records "mail" for the
  // feedback mail window, "open <form>" for a screen in opens and "help <form>" otherwise.
  std::function<void()> opener(const QString& formName) override {
    if (missing.contains(formName)) return {};
    return [this, formName] {
      if (formName == "frmMain")
        calls << "mail";
      else
        calls << (opens.contains(formName) ? "open " : "help ") + formName;
    };
  }

  QStringList calls;
  QStringList missing;
  QStringList opens;
  std::function<void()> imageSelectorUse;  // what the selector's "Use" does, if pressed

 private:
  DataModule1& data_;
  EventLog& log_;
};

// A new database with the starting content, the data module over it (with "sec" open),
// the boxes routed into log and the delete animation made instant.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();

  DataModule1& data() { return *data_; }
  EventLog& log() { return log_; }
  QString folder() const { return dir_.path(); }
  QString placeholder() const { return placeholder_; }
  QString path(const QString& fileName) const { return dir_.filePath(fileName); }

  // Picture files of each format the screens show.
  QString writePicture(const QString& fileName, const char* format, Qt::GlobalColor colour);

  // Appends one record per row to a closed table: field name -> text.
  void append(Table& table, const std::vector<std::map<std::string, std::string>>& rows);
  void addDogs(const QStringList& names);
  // Writes fields of the one record of "dogdef" or "sec".
  void setFields(Table& table, const std::map<std::string, std::string>& values);

 private:
  QTemporaryDir dir_;
  QString placeholder_;
  std::unique_ptr<DataModule1> data_;
  EventLog log_;
};

using Rows = std::vector<std::map<std::string, std::string>>;

// Where the screen tests truly differ; everything else is the same for all of them.
struct FixtureOptions {
  // Which buttons enabledButtons() counts as the tool bar's: the buttons of "ToolBar1", or
  // every button named "...btn" outside the screen's body.
  enum class ToolButtons { OfToolBar1, NamedBtnOutsideBody };
  ToolButtons toolButtons = ToolButtons::OfToolBar1;
  // The preference SOUND_NAME: "error.wav" as written, or that file in the database folder.
  bool soundInDatabaseFolder = false;
  // Whether opening a screen and clicking a tool button let the queued events run before
  // they return.
  bool letEventsRun = false;
};

// A fresh database with the usual preferences, a shell over it, the screen under test
// (of type Screen or derived from it) and the user's gestures on it. Tests derive from it
// or hold one; start() and stop() go in init() and cleanup().
template <class Screen = RecordScreen>
class ScreenFixture {
 public:
  explicit ScreenFixture(FixtureOptions options = {}) : options_(options) {}

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<Screen> screen;

  void start(const std::map<std::string, std::string>& preferenceChanges = {}) {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
    preferences(preferenceChanges);
  }
  void stop() {
    if (screen && screen->isVisible()) screen->close();
    screen.reset();
    shell.reset();
    db.reset();
    qunsetenv("TOBRIN_PRINT_PDF");
  }
  // Writes the usual preferences with these changes.
  void preferences(const std::map<std::string, std::string>& changes) {
    const std::string sound = options_.soundInDatabaseFolder ? db->path("error.wav").toStdString() : "error.wav";
    std::map<std::string, std::string> values = {
        {"PHOTO", "y"},     {"FLAT", "y"},     {"HINTS", "y"}, {"SOUND", "y"},      {"STATUSBAR", "y"},
        {"REG_NAME", "n"},  {"GEST", "63"},    {"SOUND_NAME", sound}, {"EXAMPLE", db->placeholder().toStdString()}};
    for (const auto& [field, value] : changes) values[field] = value;
    db->setFields(db->data().Dogdef, values);
  }

  // Builds a screen of type S over the shell (with these further constructor arguments),
  // shows it as the main menu would (its opening steps run) and forgets what the opening
  // logged. The screen stays in `screen` until the next open or stop().
  template <class S = Screen, class... Arguments>
  S* open(Arguments&&... arguments) {
    auto built = std::make_unique<S>(*shell, std::forward<Arguments>(arguments)...);
    S* shown = built.get();
    screen = std::move(built);
    screen->show();
    if (options_.letEventsRun) QCoreApplication::processEvents();
    db->log().events.clear();
    return shown;
  }

  Table& table() const { return screen->mainTable(); }
  QString text(const char* field) const { return QString::fromStdString(table().text(field)); }
  double number(const char* field) const { return table().number(field).value_or(0.0); }
  QString panel(int index) const { return screen->statusbar()->panel(index); }

  // A control of the screen by object name; a missing one ends the test program.
  template <class W = QWidget>
  W* control(const QString& name) const {
    W* found = screen->template findChild<W*>(name);
    if (!found) qFatal("no control %s", qPrintable(name));
    return found;
  }

  // Presses a tool button; a missing or disabled one fails the test and returns false.
  bool click(const char* name) {
    QToolButton* button = screen->button(name);
    const bool pressable = button && button->isEnabled();
    [&] { QVERIFY2(pressable, qPrintable(QString("tool button %1 is missing or disabled").arg(name))); }();
    if (!pressable) return false;
    button->click();
    if (options_.letEventsRun) QCoreApplication::processEvents();
    return true;
  }
  // The tool-bar buttons that can be pressed, sorted.
  QStringList enabledButtons() const {
    QList<QToolButton*> buttons;
    if (options_.toolButtons == FixtureOptions::ToolButtons::OfToolBar1)
      buttons = control<QToolBar>("ToolBar1")->template findChildren<QToolButton*>();
    else
      for (QToolButton* b : screen->template findChildren<QToolButton*>())
        if (b->objectName().endsWith("btn") && b->parentWidget() != screen->body()) buttons << b;
    QStringList names;
    for (QToolButton* b : buttons)
      if (b->isEnabled() && !b->objectName().isEmpty()) names << b->objectName();
    names.sort();
    return names;
  }

  // Typing: the box takes the focus, loses its text and gets the new one; leaving it hands
  // the text over as moving to another box does.
  static void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }
  static void leave(QLineEdit* box) { emit box->editingFinished(); }
  void typeAndLeave(const char* name, const QString& text) {
    auto* box = control<QLineEdit>(name);
    type(box, text);
    leave(box);
  }

  void pick(const QString& box, const QString& entry) { pickEntry(control<LookupBox>(box), entry); }
  void pickDate(const QString& box, const QDate& date) {
    control<DateBox>(box)->pick(date);
    QCoreApplication::processEvents();
  }
  // An entry of a drop-down or pop-up menu of the screen, by its text.
  void trigger(const QString& menu, const QString& text) {
    for (QAction* action : screen->menu(menu)->actions())
      if (action->text() == text) {
        action->trigger();
        QCoreApplication::processEvents();
        return;
      }
    qWarning("no entry %s", qPrintable(text));
  }

  // The window's height once opened with that status-bar preference.
  int heightWithStatusBar(const QString& preference) {
    preferences({{"STATUSBAR", preference.toStdString()}});
    open();
    return screen->height();
  }
  // Whether the memo, hidden at first, shows at a press of the memo button and stays shown
  // at a second press.
  bool memoStaysShownByTwoPresses(const char* memoName) {
    QWidget* memo = control(memoName);
    if (!memo->isHidden() || !click("memobtn") || memo->isHidden() || !click("memobtn")) return false;
    return !memo->isHidden();
  }

  QStringList boxes() const { return db->log().boxes(); }
  QStringList sounds() const {
    QStringList result;
    for (const QString& event : db->log().events)
      if (event.startsWith("sound ")) result << event;
    return result;
  }

 private:
  FixtureOptions options_;
};

inline QStringList sortedNames(QStringList names) {
  names.sort();
  return names;
}

// The box every screen shows when a change is tried outside Add and Edit, as EventLog writes it.
inline const QString kModeWarning = "Message You Must be in ADD or Edit Mode to modify Data.";

inline QStringList menuTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  return texts;
}

// A program's standard output (pdftotext, tobrin-db, ...); empty when it does not finish in a minute.
inline QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace tobrin::testing

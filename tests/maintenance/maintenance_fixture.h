#pragma once
// What the maintenance window tests share (beside the screens' test database): every box
// answered and recorded instead of shown, windows acted on as they come up, the lock
// record set, fields read and records counted, buttons pressed and boxes typed into.

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/data_module.h"
#include "maintenance/access_lock.h"
#include "ui/message_box.h"
#include "tests/screens/screen_fixture.h"

namespace tobrin::test {

using testing::TestDatabase;

// Every box as "<kind> <text>"; warnings answered from `answers` in turn (Yes when none
// are left).
struct Boxes {
  Boxes() {
    setBoxInterceptor([this](BoxKind kind, const QString& text) {
      static const char* const kinds[] = {"Message", "Information", "Warning", "Error", "Confirm"};
      seen << QString::fromLatin1(kinds[static_cast<int>(kind)]) + QLatin1Char(' ') + text;
      if (kind != BoxKind::Warning) return true;
      if (answers.isEmpty()) return true;
      return answers.takeFirst();
    });
  }
  ~Boxes() { setBoxInterceptor({}); }
  QStringList seen;
  QList<bool> answers;
};

// Acts on a window each time it is shown, from inside its own modal loop, and notes its
// name in `shown`.
class OnShow : public QObject {
 public:
  OnShow(QWidget* window, QStringList& shown, std::function<void(QWidget*)> action)
      : shown_(shown), action_(std::move(action)) {
    window->installEventFilter(this);
  }
  void pause() { paused_ = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !paused_) {
      auto* window = static_cast<QWidget*>(watched);
      shown_ << window->objectName();
      QTimer::singleShot(0, window, [this, window] { action_(window); });
    }
    return false;
  }

 private:
  QStringList& shown_;
  std::function<void(QWidget*)> action_;
  bool paused_ = false;
};

inline const char* stateName(LockState s) {
  switch (s) {
    case LockState::Off: return "Off";
    case LockState::Locked: return "Locked";
    case LockState::Authorised: return "Authorised";
  }
  return "";
}

// Puts the lock into a state with `password` (empty: none set).
inline void setLock(DataModule1& data, LockState state, const std::string& password) {
  Table& sec = data.Dogsec;
  const Secret secret(password);
  const std::string_view flag = state == LockState::Off ? "n" : "y";
  const std::string_view auth = state == LockState::Authorised ? "e" : "b";
  const Status s = writeLock(sec, flag, auth, password.empty() ? nullptr : &secret);
  if (!s.ok()) qFatal("cannot set the lock: %s", s.message().c_str());
}

// A field of a table's first record; the table's open count is left as it was.
inline std::string fieldText(Table& table, const char* field) {
  if (!table.open().ok()) qFatal("cannot open %s", table.name().c_str());
  table.first();
  const std::string value = table.text(field);
  table.close();
  return value;
}

inline void click(QWidget* window, const char* button) {
  auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
  if (!b) qFatal("no button %s", button);
  b->click();
}

inline void typeInto(QWidget* window, const char* box, const QString& text) {
  auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(box));
  if (!edit) qFatal("no box %s", box);
  edit->clear();
  QTest::keyClicks(edit, text);
}

inline int64_t recordCount(Table& table) {
  if (!table.open().ok()) qFatal("cannot open %s", table.name().c_str());
  const int64_t count = table.recordCount();
  table.close();
  return count;
}

}  // namespace tobrin::test

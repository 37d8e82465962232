#pragma once
// What the maintenance window tests share: a fresh kennel database, every box answered
// and recorded instead of shown, windows acted on as they come up, the lock record set,
// and records added and counted.

#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/data_module.h"
#include "maintenance/access_lock.h"
#include "screens/message_box.h"
#include "tests/app/app_fixture.h"

namespace tobrin::test {

// Every box as "<kind> <text>"; warnings answered from `answers` in turn (Yes when none
// are left).
struct Boxes {
  Boxes() {
    setBoxInterceptor([this](BoxKind kind, const QString& text) {
      static const char* const kinds[] = {"Message", "Information", "Warning", "Error"};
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

// Appends records to a closed table: one map of field texts per record.
inline void append(Table& table, const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
  const auto require = [](const Status& s) {
    if (!s.ok()) qFatal("table operation failed: %s", s.message().c_str());
  };
  require(table.open());
  for (const auto& row : rows) {
    require(table.append());
    for (const auto& [field, value] : row) require(table.setText(field, value));
    require(table.post());
  }
  table.close();
}

inline void addDogs(DataModule1& data, const QStringList& names) {
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (const QString& name : names) rows.push_back({{"NAME", name.toStdString()}, {"COMMENT", "About " + name.toStdString()}});
  append(data.Dogs, rows);
}

inline int64_t recordCount(Table& table) {
  if (!table.open().ok()) qFatal("cannot open %s", table.name().c_str());
  const int64_t count = table.recordCount();
  table.close();
  return count;
}

}  // namespace tobrin::test

#pragma once
// Shared pieces of the application-shell tests: a fresh kennel database in a temporary
// folder, and a script that acts on modal windows as they come up (a modal window runs its
// own event loop, so the test reacts from a timer inside that loop).

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/asset_files.h"
#include "data/data_module.h"
#include "data/new_database.h"

namespace tobrin::test {

class TempDatabase {
  QTemporaryDir dir_;  // first in, last out: the tables close before their folder goes

 public:
  TempDatabase() {
    const StartingContent content{assetFile(kPlaceholderPicture).toStdString(), assetFile(kErrorSound).toStdString()};
    auto created = createMissingTables(folder().toStdString(), content);
    if (!created.ok()) qFatal("cannot create the test database: %s", created.message().c_str());
    data = std::make_unique<DataModule1>(folder().toStdString());
    const Status opened = data->create();
    if (!opened.ok()) qFatal("cannot open the test database: %s", opened.message().c_str());
  }

  QString folder() const { return dir_.path(); }

  // Writes one field of a single-record table ("dogdef", "sec") and leaves the table's
  // open count as it was.
  void set(Table& table, const char* field, const std::string& value) {
    check(table.open());
    check(table.edit());
    check(table.setText(field, value));
    check(table.post());
    table.close();
  }

  std::string get(Table& table, const char* field) {
    check(table.open());
    const std::string value = table.text(field);
    table.close();
    return value;
  }

  std::unique_ptr<DataModule1> data;

 private:
  static void check(const Status& status) {
    if (!status.ok()) qFatal("table operation failed: %s", status.message().c_str());
  }
};

// A picture file of the given size and colour.
// As the mouse does on its way over a widget (a tile's hover sound and hint).
inline void moveMouseOver(QWidget* widget) {
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

inline QString writePicture(const QString& path, QSize size, QColor colour, const char* format = "PNG") {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(colour);
  if (!picture.save(path, format)) qFatal("cannot write %s", qPrintable(path));
  return path;
}

// Waits for modal windows, one step at a time: each step names the window it waits for
// (an objectName, or "QMessageBox" for any message box) and acts on it once it is the
// active modal window. `seen` records every modal window in the order it came up.
class ModalScript : public QObject {
 public:
  using Action = std::function<void(QWidget*)>;

  ModalScript() {
    connect(&poll_, &QTimer::timeout, this, &ModalScript::tick);
    poll_.start(5);
  }

  ModalScript& then(QString window, Action action) {
    steps_.emplace_back(std::move(window), std::move(action));
    return *this;
  }

  bool finished() const { return next_ == steps_.size(); }
  QStringList seen;
  QStringList messages;  // texts of the message boxes seen

  static QString nameOf(QWidget* window) {
    return qobject_cast<QMessageBox*>(window) ? QStringLiteral("QMessageBox") : window->objectName();
  }

 private:
  void tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == last_) return;
    last_ = modal;
    seen << nameOf(modal);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) messages << box->text();
    if (finished() || steps_[next_].first != nameOf(modal)) return;
    Action action = steps_[next_++].second;
    action(modal);
    last_ = nullptr;  // the same window may come up again later
  }

  QTimer poll_;
  std::vector<std::pair<QString, Action>> steps_;
  size_t next_ = 0;
  QWidget* last_ = nullptr;
};

inline void pressOk(QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); }

}  // namespace tobrin::test

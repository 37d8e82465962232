#pragma once
// The status bar of a record screen: centred panels whose texts come from the screen's
// StatusBarSpec (screen name, mode, record position, and whatever else the screen shows).

#include <functional>
#include <vector>

#include <QFrame>

#include "screens/machine/screen_definition.h"

class QLabel;

namespace tobrin {

class StatusPanels : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kHeight = 19;  // what a screen loses in height when the bar is hidden

  explicit StatusPanels(int panels = 4, QWidget* parent = nullptr);
  int count() const { return int(panels_.size()); }
  void setPanel(int index, const QString& text);
  QString panel(int index) const;

  // Fills every panel from its text in spec, each {key} replaced by value(key).
  void show(const StatusBarSpec& spec, const std::function<QString(const QString& key)>& value);

 private:
  std::vector<QLabel*> panels_;
};

// The record position as the status bar words it: "Record 3 of 12", or its empty form.
QString recordPosition(const StatusBarSpec& spec, int64_t recNo, int64_t count, bool adding);

}  // namespace tobrin

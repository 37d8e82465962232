#pragma once
// The status bar of a record screen: four centred panels (screen name, mode, record
// position, and one left empty).

#include <array>

#include <QFrame>

class QLabel;

namespace tobrin {

class StatusPanels : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kHeight = 19;  // what a screen loses in height when the bar is hidden

  explicit StatusPanels(QWidget* parent = nullptr);
  void setPanel(int index, const QString& text);
  QString panel(int index) const;

 private:
  std::array<QLabel*, 4> panels_{};
};

}  // namespace tobrin

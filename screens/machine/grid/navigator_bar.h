#pragma once
// NavigatorBar: the row of buttons under a grid that moves through its table and edits it.
// A grid screen names the buttons it offers; each carries its hint ("Prior record", ...) and
// reports its click with the button's kind.

#include <vector>

#include <QMap>
#include <QWidget>

class QToolButton;

namespace tobrin {

enum class NavigatorButton { Prior, Next, Last, Insert, Delete, Edit, Post, Refresh };

class NavigatorBar : public QWidget {
  Q_OBJECT
 public:
  NavigatorBar(const std::vector<NavigatorButton>& buttons, QWidget* parent = nullptr);

  QToolButton* button(NavigatorButton which) const { return buttons_.value(which); }
  void setButtonEnabled(NavigatorButton which, bool enabled);

  // objectName of each button: "nbPrior", "nbNext", ...
  static QString buttonName(NavigatorButton which);
  static QString hint(NavigatorButton which);

 signals:
  void clicked(NavigatorButton which);

 private:
  QMap<NavigatorButton, QToolButton*> buttons_;
};

}  // namespace tobrin

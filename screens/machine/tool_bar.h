#pragma once
// The record screen's tool bar, built from its ToolButton rows: buttons in order with
// separators between groups, drawn icons, drop-down menus, and the enabling of each button
// by the state the screen is in.

#include <functional>
#include <vector>

#include <QMap>
#include <QSet>
#include <QToolBar>

#include "screens/machine/screen_definition.h"

class QMenu;
class QToolButton;

namespace tobrin {

class RecordToolBar : public QToolBar {
  Q_OBJECT
 public:
  // makeMenu builds the drop-down of a button that has one.
  RecordToolBar(const std::vector<ToolButton>& buttons, const std::function<QMenu*(const MenuSpec&)>& makeMenu,
                QWidget* parent);

  QToolButton* button(const QString& name) const { return buttons_.value(name); }
  const ToolButton* spec(const QString& name) const;
  const std::vector<ToolButton>& specs() const { return specs_; }
  // The drop-down of the first button with that action, or null.
  QMenu* menuOf(ToolAction action) const;

  // Which buttons the mode and edit kind allow; empty and locked apply the screen's lists in
  // Browse mode.
  QSet<QString> usable(Mode mode, EditKind editmode, bool empty, bool locked,
                       const QStringList& disabledWhenEmpty, const QStringList& disabledWhenLocked) const;
  // Enables exactly the buttons named, disables the others.
  void enableOnly(const QSet<QString>& enabled);
  void setFlat(bool flat);

 signals:
  void clicked(const ToolButton& button);

 private:
  std::vector<ToolButton> specs_;
  QMap<QString, QToolButton*> buttons_;
};

}  // namespace tobrin

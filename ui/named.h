#pragma once
// Every control carries the name its handlers use (objectName) and a readable name for
// screen readers and UI tests (accessibleName); a status panel's readable name is its text.

#include <QLabel>
#include <QString>
#include <QWidget>

namespace tobrin {

template <typename W>
W* named(W* widget, const char* objectName, const QString& accessibleName) {
  widget->setObjectName(QString::fromLatin1(objectName));
  widget->setAccessibleName(accessibleName);
  return widget;
}

// A status panel is read out as what it says: its accessible name follows its text.
inline void setPanelText(QLabel* panel, const QString& text) {
  panel->setText(text);
  panel->setAccessibleName(text);
}

}  // namespace tobrin

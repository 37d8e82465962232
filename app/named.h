#pragma once
// Every control carries the name its handlers use (objectName) and a readable name for
// screen readers and UI tests (accessibleName).

#include <QString>
#include <QWidget>

namespace tobrin {

template <typename W>
W* named(W* widget, const char* objectName, const QString& accessibleName) {
  widget->setObjectName(QString::fromLatin1(objectName));
  widget->setAccessibleName(accessibleName);
  return widget;
}

}  // namespace tobrin

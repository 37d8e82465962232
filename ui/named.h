#pragma once
// Every control carries the name its handlers use (objectName) and a readable name for
// screen readers and UI tests (accessibleName); a label that shows a value is read out as
// that value.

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

// A label that shows a value (a status panel, a date counted for the record) is read out as
// what it says: its accessible name follows its text. While it says nothing it is named by
// what it is for ("Whelping window"), given once by setValuePurpose, so it is never nameless.
inline void setValueText(QLabel* label, const QString& text) {
  label->setText(text);
  label->setAccessibleName(text.isEmpty() ? label->property("valuePurpose").toString() : text);
}

inline void setValuePurpose(QLabel* label, const QString& purpose) {
  label->setProperty("valuePurpose", purpose);
  setValueText(label, label->text());
}

}  // namespace tobrin

#pragma once
// The read-only text that the lock's and the bulk deletion's notes show.

#include <QTextEdit>

#include "ui/named.h"

namespace tobrin {

inline QTextEdit* noteText(QWidget* parent, const char* text, const QString& accessibleName) {
  auto* note = named(new QTextEdit(parent), "Memo1", accessibleName);
  note->setReadOnly(true);
  note->setPlainText(QString::fromLatin1(text));
  return note;
}

}  // namespace tobrin

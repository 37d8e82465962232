#pragma once
// Enter in a box moves the focus on to the next box, as Tab does, rather than pressing the
// window's default button: the one rule for every window that edits a record (the record
// screens while adding or editing, the one-record dialogs, the pedigree preview).

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tobrin {

inline bool isEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// When `event` presses Enter, moves the focus on to the next box of `window` and answers
// true: the key is used up.
inline bool enterMovesOn(QWidget* window, const QEvent* event) {
  if (event->type() != QEvent::KeyPress || !isEnterKey(static_cast<const QKeyEvent*>(event))) return false;
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &tab);
  return true;
}

}  // namespace tobrin

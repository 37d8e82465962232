/*
 * Swaps the note at the end of a box's hint, using note_ to find the one added last time.
 */
#include "screens/machine/kinds/not_in_list.h"

#include <QWidget>

namespace tobrin {

void NotInListMark::apply(QWidget* box, QWidget* textWidget, bool missing, const QString& value) {
  QString hint = box->toolTip();
  // Without this, repeated calls would pile up notes; "Hint\nnote" goes back to "Hint" first.
  if (!note_.isEmpty() && hint.endsWith(note_)) {
    hint.chop(note_.size());
    if (hint.endsWith('\n')) hint.chop(1);
  }
  note_ = missing ? QObject::tr("\"%1\" is not in the list.").arg(value) : QString();
  box->setToolTip(hint.isEmpty() || note_.isEmpty() ? hint + note_ : hint + '\n' + note_);
  box->setAccessibleDescription(note_);
  QFont font = textWidget->font();
  font.setItalic(missing);
  textWidget->setFont(font);
}

}  // namespace tobrin

#pragma once
// The error boxes of the layers below the screens. A failure of the table store or of the
// picture loader is shown in its box and ends the handler at that step, leaving the
// screen as it was:  if (failed(Dogdef.open(), this)) return;
// Both go through the program's one set of message boxes (ui/message_box.h), so a test can
// answer them as it answers every other box.

#include <QString>

#include "data/status.h"

class QPixmap;
class QWidget;

namespace tobrin {

// Shows the table layer's error box when status failed; true if it did.
bool failed(const Status& status, QWidget* parent);

// Loads a picture file, or shows the picture loader's error box and returns false.
bool loadPicture(const QString& path, QPixmap* picture, QWidget* parent);

}  // namespace tobrin

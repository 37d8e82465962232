#pragma once
// Every box a screen shows goes through showBox, so tests can answer boxes instead of
// facing real modal windows. The kinds are those the screens use: a plain message with OK,
// an information box with OK, a warning with Yes and No, a confirmation with OK and Cancel,
// and the error box of a failed step.

#include <functional>

#include <QString>

#include "data/status.h"

class QWidget;

namespace tobrin {

enum class BoxKind { Message, Information, Warning, Error, Confirm };

// Returns true when the user answered OK or Yes.
bool showBox(QWidget* parent, BoxKind kind, const QString& text);
// Shows the message of a failed step in an error box; returns true when `status` failed.
bool showFailure(QWidget* parent, const Status& status);

// While set, showBox calls the interceptor instead of showing a window and returns its
// answer. Pass an empty function to restore real boxes.
using BoxInterceptor = std::function<bool(BoxKind kind, const QString& text)>;
void setBoxInterceptor(BoxInterceptor interceptor);

}  // namespace tobrin

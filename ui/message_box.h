#pragma once
// Every box a window shows goes through these helpers, so tests can answer boxes instead of
// facing real modal windows. The kinds are those the screens use: a plain message with OK,
// an information box with OK, a warning with Yes and No, a confirmation with OK and Cancel,
// and the error box of a failed step; besides them an input box with a default answer and
// the file dialog that asks where to save a PDF (or another file).

#include <functional>
#include <optional>

#include <QString>

#include "data/status.h"

class QWidget;

namespace tobrin {

enum class BoxKind { Message, Information, Warning, Error, Confirm };

// Returns true when the user answered OK or Yes.
bool showBox(QWidget* parent, BoxKind kind, const QString& text);
// Shows the message of a failed step in an error box; returns true when `status` failed.
bool showFailure(QWidget* parent, const Status& status);

// An input box titled `title` (the program's name when empty): the prompt, a line of text
// starting as `defaultAnswer`, OK and Cancel. The text on OK (possibly empty), nullopt on
// Cancel.
std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& defaultAnswer = {},
                               const QString& title = {});

// A save dialog for a PDF file, opened in the folder the last saved file went to during this run
// (the documents folder at first) with `suggestedName` filled in. The chosen path, ending
// in ".pdf", or nullopt when the user cancelled.
std::optional<QString> askPdfPath(QWidget* parent, const QString& suggestedName);
// The same save dialog for a file of another kind: its caption, its filter ("iCalendar files
// (*.ics)") and the suffix (".ics") the chosen path is given when it lacks it.
std::optional<QString> askSavePath(QWidget* parent, const QString& caption, const QString& suggestedName,
                                   const QString& filter, const QString& suffix);

// While set, showBox calls the interceptor instead of showing a window and returns its
// answer. Pass an empty function to restore real boxes.
using BoxInterceptor = std::function<bool(BoxKind kind, const QString& text)>;
void setBoxInterceptor(BoxInterceptor interceptor);

// While set, askText and askPdfPath call these instead of showing a window: the input box
// with its prompt and default answer, the save dialog with the path it would propose.
using InputInterceptor = std::function<std::optional<QString>(const QString& prompt, const QString& defaultAnswer)>;
void setInputInterceptor(InputInterceptor interceptor);
using SavePathInterceptor = std::function<std::optional<QString>(const QString& proposedPath)>;
void setSavePathInterceptor(SavePathInterceptor interceptor);

}  // namespace tobrin

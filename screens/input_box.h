#pragma once
// The input box: a prompt, a line of text starting as a default answer, OK and Cancel.
// Tests answer it through an interceptor instead of facing a real modal window.

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace tobrin {

// The text on OK (possibly empty), nullopt on Cancel.
std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& defaultAnswer = {});

// While set, askText calls it with the prompt and the default answer instead of showing a
// window. Pass an empty function to restore the real box.
using InputInterceptor = std::function<std::optional<QString>(const QString& prompt, const QString& defaultAnswer)>;
void setInputInterceptor(InputInterceptor interceptor);

}  // namespace tobrin

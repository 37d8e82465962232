/*
 * Asks for one line of text, either through an installed interceptor or in Qt's modal input
 * dialog.
 */
#include "screens/input_box.h"

#include <QApplication>
#include <QInputDialog>

namespace tobrin {
namespace {

// Starts empty, so the real dialog is shown until an interceptor is set.
InputInterceptor& inputInterceptor() {
  static InputInterceptor instance;
  return instance;
}

}  // namespace

void setInputInterceptor(InputInterceptor replacement) { inputInterceptor() = std::move(replacement); }

std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& defaultAnswer) {
  if (inputInterceptor()) return inputInterceptor()(prompt, defaultAnswer);
  bool ok = false;
  const QString text = QInputDialog::getText(parent, QApplication::applicationDisplayName(), prompt, QLineEdit::Normal,
                                             defaultAnswer, &ok);
  // getText returns an empty string on Cancel too; only the flag tells that from an empty answer.
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace tobrin

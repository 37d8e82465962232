/*
 * Puts every box through one function that asks the interceptor first and opens a Qt window only
 * when none is set. Failures take the same path, so an interceptor sees them too.
 */
#include "screens/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace tobrin {
namespace {

BoxInterceptor& interceptor() {
  // Created on first use, so a replacement can be set even during static initialization. It starts
  // empty, which means real boxes.
  static BoxInterceptor instance;
  return instance;
}

}  // namespace

void setBoxInterceptor(BoxInterceptor replacement) { interceptor() = std::move(replacement); }

bool showFailure(QWidget* parent, const Status& status) {
  if (status.ok()) return false;
  showBox(parent, BoxKind::Error, QString::fromStdString(status.message()));
  return true;
}

bool showBox(QWidget* parent, BoxKind kind, const QString& text) {
  // The interceptor gets neither parent nor title, and its answer stands for each kind, even those
  // that otherwise return true.
  if (interceptor()) return interceptor()(kind, text);
  const QString title = QApplication::applicationDisplayName();
  switch (kind) {
    case BoxKind::Message: {
      QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
      box.exec();
      return true;
    }
    case BoxKind::Information:
      QMessageBox::information(parent, title, text, QMessageBox::Ok);
      return true;
    case BoxKind::Warning:
      // Anything but Yes counts as false, including closing the box with Escape.
      return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::Yes) == QMessageBox::Yes;
    case BoxKind::Confirm:
      return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                   QMessageBox::Ok) == QMessageBox::Ok;
    case BoxKind::Error:
      QMessageBox::critical(parent, title, text, QMessageBox::Ok);
      return true;
  }
  return false;
}

}  // namespace tobrin

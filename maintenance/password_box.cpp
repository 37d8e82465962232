/*
 * Makes the masked password boxes and moves what was typed in one into a Secret.
 */
#include "maintenance/password_box.h"

#include <sodium.h>

#include "ui/named.h"

namespace tobrin {

QLineEdit* passwordBox(QWidget* parent, const char* objectName, const QString& accessibleName) {
  auto* box = named(new QLineEdit(parent), objectName, accessibleName);
  box->setEchoMode(QLineEdit::Password);
  box->setMaxLength(kMaxPasswordLength);
  return box;
}

void takeSecret(QLineEdit* box, Secret& out) {
  QByteArray utf8 = box->text().toUtf8();
  out.assign(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
  // Must follow the assign above, which reads this buffer. Unlike a plain memset, sodium_memzero
  // is not optimised away.
  sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
  box->clear();
}

}  // namespace tobrin

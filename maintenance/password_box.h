#pragma once
// The masked boxes the lock's windows take passwords in, and taking what was typed out of
// one without leaving copies about.

#include <QLineEdit>

#include "maintenance/password_hash.h"

namespace tobrin {

// A box that shows a mask character and takes at most kMaxPasswordLength characters.
QLineEdit* passwordBox(QWidget* parent, const char* objectName, const QString& accessibleName);

// Moves the box's text into `out` (UTF-8) and empties the box; the conversion buffer is
// wiped.
void takeSecret(QLineEdit* box, Secret& out);

}  // namespace tobrin

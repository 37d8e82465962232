/*
 * Takes a new password from two boxes, compares the entries and hands the first to the lock table
 * together with the state "y" and the level "b". The lock display changes once the write has
 * succeeded, and then the dialog closes. A mismatch or a failed write keeps the dialog open for
 * another try. The header turns reject() into a no-op, so Escape does not get past the two
 * buttons.
 */
#include "maintenance/setpassword_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "ui/named.h"
#include "data/data_module.h"
#include "maintenance/access_lock.h"
#include "maintenance/password_box.h"
#include "ui/message_box.h"

namespace tobrin {

// CustomizeWindowHint drops the default title-bar decorations and WindowTitleHint brings back just
// the title, so there is no close button to bypass the choice.
Tsetpassword_form::Tsetpassword_form(DataModule1& data, LockHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      data_(data),
      hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("setpassword_form"));
  setWindowTitle(QStringLiteral("Set Password"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Password will be Case Sensitive"), this), 0, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Max. Length 10 Characters"), this), 1, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Enter Password"), this), 2, 0, 1, 2);
  password1 = passwordBox(this, "password1", QStringLiteral("Enter Password"));
  layout->addWidget(password1, 3, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Enterpassword again"), this), 4, 0, 1, 2);
  password2 = passwordBox(this, "password2", QStringLiteral("Enter password again"));
  layout->addWidget(password2, 5, 0, 1, 2);
  abortbtn = named(new QPushButton(QStringLiteral("Abort"), this), "abortbtn", QStringLiteral("Abort"));
  okbtn = named(new QPushButton(QStringLiteral("Set Password"), this), "okbtn", QStringLiteral("Set Password"));
  // Enter in a password box must press "Set Password"; as an auto-default button, Abort could
  // become the one that Enter presses, and that ends the program.
  abortbtn->setAutoDefault(false);
  okbtn->setDefault(true);
  layout->addWidget(abortbtn, 6, 0);
  layout->addWidget(okbtn, 6, 1);
  setFixedSize(sizeHint());
  connect(okbtn, &QPushButton::clicked, this, &Tsetpassword_form::okbtnClick);
  connect(abortbtn, &QPushButton::clicked, this, [this] { hooks_.endProgram(); });
}

void Tsetpassword_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) password1->setFocus();
}

void Tsetpassword_form::okbtnClick() {
  // Both entries are held as Secret, so their text is wiped on every way out of this function,
  // including the early returns.
  Secret first, second;
  takeSecret(password1, first);
  takeSecret(password2, second);
  // An empty entry counts as a mismatch even when both boxes are empty, since the two would
  // compare equal and set an empty password.
  if (first.empty() || second.empty() || !(first == second)) {
    showBox(this, BoxKind::Information, QStringLiteral("Check Password NO Match."));
    password1->setFocus();
    return;
  }
  // The write comes before showLock, so a failure leaves the display as it was and the dialog
  // open.
  if (showFailure(this, writeLock(data_.Dogsec, "y", "b", &first))) return;
  hooks_.showLock("y");
  accept();
}

}  // namespace tobrin

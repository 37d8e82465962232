/*
 * Asks for the password and, when it matches what the Dogsec table holds, writes the unlocked
 * state there and passes it on to the main menu through showLock. Showing the dialog opens Dogsec
 * if it is closed, because the OK handler works on that table without opening it.
 */
#include "maintenance/enterpw_form.h"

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

Tenterpw_form::Tenterpw_form(DataModule1& data, LockHooks hooks, QWidget* parent)
    : QDialog(parent), data_(data), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("enterpw_form"));
  setWindowTitle(QStringLiteral("Enter Password"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Enter Password"), this), 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("Case Sensitive"), this), 0, 1);
  enterpwpassword = passwordBox(this, "enterpwpassword", QStringLiteral("Enter Password"));
  layout->addWidget(enterpwpassword, 1, 0, 1, 2);
  cancelbtn = named(new QPushButton(QStringLiteral("Cancel"), this), "cancelbtn", QStringLiteral("Cancel"));
  okbtn = named(new QPushButton(QStringLiteral("OK"), this), "okbtn", QStringLiteral("OK"));
  cancelbtn->setAutoDefault(false);
  okbtn->setDefault(true);
  layout->addWidget(cancelbtn, 2, 0);
  layout->addWidget(okbtn, 2, 1);
  connect(okbtn, &QPushButton::clicked, this, &Tenterpw_form::okbtnClick);
  connect(cancelbtn, &QPushButton::clicked, this, &QDialog::reject);
}

void Tenterpw_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  enterpwpassword->setFocus();
  Table& sec = data_.Dogsec;
  if (!sec.isOpen())
    showFailure(this, sec.open());
}

void Tenterpw_form::okbtnClick() {
  Table& sec = data_.Dogsec;
  Secret typed;
  // Empties the box before the check, whether the password is right or wrong; the local Secret
  // wipes its copy when this function ends.
  takeSecret(enterpwpassword, typed);
  if (passwordIsRight(sec, typed)) {
    // The menu hears of the change only once the write has succeeded, so a failed write does not
    // make its button show "n".
    if (!showFailure(this, writeLock(sec, "n", "b", migrationFor(sec, typed)))) hooks_.showLock("n");
  }
  // Also runs after a wrong password or a failed write, so the dialog's result does not tell a
  // caller whether the lock went off.
  accept();
}

}  // namespace tobrin

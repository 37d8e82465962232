/*
 * Asks for the password and records the outcome in the Dogsec table: "e" after a right password,
 * "b" for Browse. The dialog closes by accept() only after that write has succeeded. A wrong
 * password or a failed write leaves it open for another choice, and Abort calls the function the
 * caller supplied.
 */
#include "maintenance/password_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/named.h"
#include "data/data_module.h"
#include "maintenance/access_lock.h"
#include "maintenance/password_box.h"
#include "ui/message_box.h"

namespace tobrin {

TPassword_form::TPassword_form(DataModule1& data, std::function<void()> endProgram, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      data_(data),
      endProgram_(std::move(endProgram)) {
  setObjectName(QStringLiteral("Password_form"));
  setWindowTitle(QStringLiteral("Password"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Enter password (Case sensitive)"), this));
  Password = passwordBox(this, "Password", QStringLiteral("Password"));
  layout->addWidget(Password);
  auto* buttons = new QHBoxLayout;
  abortbtn = named(new QPushButton(QStringLiteral("Abort"), this), "abortbtn", QStringLiteral("Abort"));
  okbtn = named(new QPushButton(QStringLiteral("OK"), this), "okbtn", QStringLiteral("OK"));
  browsebtn = named(new QPushButton(QStringLiteral("Browse"), this), "browsebtn", QStringLiteral("Browse"));
  okbtn->setDefault(true);
  for (QPushButton* b : {abortbtn, okbtn, browsebtn}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  // The loop above turned auto-default off for all three buttons; OK gets it back, so that Enter
  // goes to OK and not to Abort or Browse.
  okbtn->setAutoDefault(true);
  layout->addLayout(buttons);
  setFixedSize(sizeHint());
  connect(okbtn, &QPushButton::clicked, this, &TPassword_form::okbtnClick);
  connect(browsebtn, &QPushButton::clicked, this, &TPassword_form::browsebtnClick);
  // Called without a check: an empty std::function would throw std::bad_function_call, so the
  // caller has to supply one.
  connect(abortbtn, &QPushButton::clicked, this, [this] { endProgram_(); });
}

void TPassword_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Password->setFocus();
}

void TPassword_form::okbtnClick() {
  Table& sec = data_.Dogsec;
  Secret typed;
  takeSecret(Password, typed);
  if (!passwordIsRight(sec, typed)) {
    showBox(this, BoxKind::Information, QStringLiteral("Invalid Password."));
    // takeSecret has already emptied the box, so the next try starts from a blank one.
    Password->setFocus();
    return;
  }
  if (showFailure(this, writeLock(sec, "", "e", migrationFor(sec, typed)))) return;
  // A failed refresh is shown but does not hold the dialog open, because the new state has already
  // been written by then.
  showFailure(this, sec.refresh());
  accept();
}

void TPassword_form::browsebtnClick() {
  if (showFailure(this, writeLock(data_.Dogsec, "", "b"))) return;
  accept();
}

}  // namespace tobrin

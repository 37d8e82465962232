/*
 * Shows the lock's state as two buttons and turns the lock on or off. Each showing reads SEC from
 * the lock table again, so the enabled buttons follow the stored state and not an earlier one.
 * Switching on is left to the warning dialog; switching off either goes through the password
 * dialog or writes the lock table directly, depending on whether editing is locked at that moment.
 * Both helper dialogs get the same data module and hooks as this one.
 */
#include "maintenance/security_form.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/named.h"
#include "maintenance/note_text.h"
#include "data/data_module.h"
#include "maintenance/access_lock.h"
#include "maintenance/enterpw_form.h"
#include "maintenance/passwarning_form.h"
#include "ui/message_box.h"

namespace tobrin {
namespace {

const char* const kExplanation =
    "Tobrin Record Security prevents anyone from adding, deleting or modifying your dog "
    "records without the password you define. It is meant for a computer shared with "
    "children or other family members.\n\n"
    "Without the password the records can still be browsed and printed.\n\n"
    "When security is active, Tobrin asks for the password each time it starts. Choose "
    "\"Browse\" there to look at the records without changing them.";

}  // namespace

// The buttons give up auto-default, which QDialog would otherwise grant them, so pressing Enter
// cannot switch the lock by accident.
Tsecurity_form::Tsecurity_form(DataModule1& data, LockHooks hooks, QWidget* parent)
    : QDialog(parent), data_(data), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("security_form"));
  setWindowTitle(QStringLiteral("Tobrin Record Security"));
  auto* layout = new QVBoxLayout(this);
  text = noteText(this, kExplanation, QStringLiteral("About record security"));
  layout->addWidget(text);
  activatebtn = named(new QPushButton(QStringLiteral("Press to Activate  Tobrin Record Security"), this),
                      "activatebtn", QStringLiteral("Activate Tobrin Record Security"));
  deactivatebtn = named(new QPushButton(QStringLiteral("Press to De-Activate Tobrin Record Security"), this),
                        "deactivatebtn", QStringLiteral("De-Activate Tobrin Record Security"));
  closebtn = named(new QPushButton(QStringLiteral("Close"), this), "closebtn", QStringLiteral("Close"));
  for (QPushButton* b : {activatebtn, deactivatebtn, closebtn}) {
    b->setAutoDefault(false);
    layout->addWidget(b);
  }
  resize(420, 320);
  connect(activatebtn, &QPushButton::clicked, this, &Tsecurity_form::activatebtnClick);
  connect(deactivatebtn, &QPushButton::clicked, this, &Tsecurity_form::deactivatebtnClick);
  connect(closebtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where both dialog types are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete its object.
Tsecurity_form::~Tsecurity_form() = default;

// The dialog has both a Qt parent and a unique_ptr. The member is destroyed before the QWidget
// base deletes its children, and a child that dies takes itself off the parent's list, so it is
// deleted once.
Tpasswarning_form& Tsecurity_form::passwarning() {
  if (!passwarning_) passwarning_ = std::make_unique<Tpasswarning_form>(data_, hooks_, this);
  return *passwarning_;
}

Tenterpw_form& Tsecurity_form::enterpw() {
  if (!enterpw_) enterpw_ = std::make_unique<Tenterpw_form>(data_, hooks_, this);
  return *enterpw_;
}

void Tsecurity_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window
  // returns; they do not count as a new opening.
  if (!event->spontaneous()) FormActivate();
}

// "y" leaves only de-activation enabled and "n" only activation. Any other text, such as an empty
// field, leaves both enabled, so the lock can still be set either way.
void Tsecurity_form::FormActivate() {
  const std::string sec = data_.Dogsec.text("SEC");
  activatebtn->setEnabled(sec != "y");
  deactivatebtn->setEnabled(sec != "n");
}

// The result of the warning dialog is not looked at: this form closes after it whatever was chosen
// there.
void Tsecurity_form::activatebtnClick() {
  passwarning().exec();
  accept();
}

void Tsecurity_form::deactivatebtnClick() {
  Table& sec = data_.Dogsec;
  // While editing is locked the password dialog takes over and nothing is written here. Otherwise
  // the user already has the right to edit, so the lock goes off without asking again.
  if (editingLocked(sec)) {
    enterpw().exec();
    accept();
    return;
  }
  hooks_.showLock("n");
  if (showFailure(this, writeLock(sec, "n", "b"))) return;
  accept();
}

}  // namespace tobrin

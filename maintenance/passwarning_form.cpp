/*
 * Puts a warning in front of the set-password dialog, which it builds when Install is first
 * clicked and reuses after that. It calls neither of the lock's hooks itself and keeps them, with
 * the data module, only to hand them to that dialog.
 */
#include "maintenance/passwarning_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/named.h"
#include "maintenance/note_text.h"
#include "maintenance/setpassword_form.h"

namespace tobrin {
namespace {

const char* const kWarning =
    "WARNING!\n\n"
    "If you forget your password there is no way to recover it. The only way back into "
    "editing your records would be to uninstall and reinstall Tobrin.\n\n"
    "Keep your backups current, so that the Restore function of the Utilities can bring "
    "your records back if that ever happens.";

}  // namespace

Tpasswarning_form::Tpasswarning_form(DataModule1& data, LockHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), data_(data), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("passwarning_form"));
  setWindowTitle(QStringLiteral("WARNING!"));
  auto* layout = new QVBoxLayout(this);
  text = noteText(this, kWarning, QStringLiteral("Warning"));
  layout->addWidget(text);
  auto* buttons = new QHBoxLayout;
  closebtn = named(new QPushButton(QStringLiteral("Close"), this), "closebtn", QStringLiteral("Close"));
  installbtn = named(new QPushButton(QStringLiteral("Install"), this), "installbtn", QStringLiteral("Install"));
  buttons->addWidget(closebtn);
  buttons->addWidget(installbtn);
  layout->addLayout(buttons);
  resize(380, 260);
  connect(closebtn, &QPushButton::clicked, this, &QDialog::accept);
  // exec() blocks in this handler until the inner dialog closes; nothing here looks at its result,
  // so the warning stays up either way.
  connect(installbtn, &QPushButton::clicked, this, [this] { setpassword().exec(); });
}

// The header only declares Tsetpassword_form, and the unique_ptr needs the complete type to delete
// it, hence a destructor defined in this file.
Tpasswarning_form::~Tpasswarning_form() = default;

Tsetpassword_form& Tpasswarning_form::setpassword() {
  if (!setpassword_) setpassword_ = std::make_unique<Tsetpassword_form>(data_, hooks_, this);
  return *setpassword_;
}

}  // namespace tobrin

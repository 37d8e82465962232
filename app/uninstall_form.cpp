/*
 * Builds a fixed-size dialog that only displays removal instructions; nothing here runs the
 * commands or deletes a file. The constructor fills a read-only text box from notice(), which is
 * static and so can be had without a dialog, and the button ends the dialog through accept().
 */
#include "app/uninstall_form.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/named.h"

namespace tobrin {

QString Tuninstall_form::notice() {
  return QStringLiteral(
      "How to remove Tobrin\n\n"
      "If you installed Tobrin from its package (tobrin_*.deb), remove it with your system's "
      "software manager, or in a terminal with:\n"
      "    sudo apt remove tobrin\n\n"
      "If you built Tobrin yourself and installed it with \"cmake --install build\", remove the "
      "files that the install listed, from the folder you built it in:\n"
      "    xargs rm -v < build/install_manifest.txt\n"
      "(with sudo if you installed it for all users).\n\n"
      "Removing the program leaves your kennel records alone. They stay in your database folder, "
      "normally ~/.local/share/tobrin/newtobrin, and the feedback mail settings in "
      "~/.config/tobrin. Make a backup first; then delete those folders yourself if you no "
      "longer need them.");
}

// Without a window frame there is no title-bar button, so closebtn is the visible way out.
Tuninstall_form::Tuninstall_form(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("uninstall_form"));
  setWindowTitle(QStringLiteral("Uninstall Tobrin"));
  auto* text = named(new QPlainTextEdit(notice(), this), "Memo1", QStringLiteral("How to remove Tobrin"));
  text->setReadOnly(true);
  auto* closebtn = named(new QPushButton(QStringLiteral("Close"), this), "closebtn", QStringLiteral("Close"));
  // As the default button it also answers Enter.
  closebtn->setDefault(true);
  connect(closebtn, &QPushButton::clicked, this, &QDialog::accept);
  // Giving the layout its parent installs it on the dialog.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(closebtn, 0, Qt::AlignHCenter);
  setFixedSize(520, 360);
}

}  // namespace tobrin

/*
 * Builds a frameless note with a warning text over a single Close button, which ends the exec()
 * its owner runs.
 */
#include "maintenance/help03_form.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/named.h"
#include "maintenance/note_text.h"

namespace tobrin {
namespace {

// noteText() converts this with fromLatin1, so a character outside Latin-1, such as a curly quote
// in UTF-8, would be shown garbled.
const char* const kNote =
    "BE CAREFUL.\n\n"
    "THIS UTILITY CAN DESTROY A LOT OF WORK VERY QUICKLY. MAKE SURE YOU SELECT THE RIGHT "
    "FILES. DELETED FILES CANNOT BE RECOVERED.\n\n"
    "It is a good idea to make a new backup first (Utilities, Make Backup Disk).";

}  // namespace

Thelp03_form::Thelp03_form(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("help03_form"));
  setWindowTitle(QStringLiteral("BE CAREFUL."));
  auto* layout = new QVBoxLayout(this);
  text = noteText(this, kNote, QStringLiteral("Warning"));
  layout->addWidget(text);
  closebtn = named(new QPushButton(QStringLiteral("Close"), this), "closebtn", QStringLiteral("Close"));
  // The alignment keeps the button at its own width; without it the layout would stretch it across
  // the note.
  layout->addWidget(closebtn, 0, Qt::AlignHCenter);
  resize(360, 220);
  connect(closebtn, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tobrin

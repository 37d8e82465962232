/*
 * Builds a small dialog that shows, as read-only text, the steps for sending feedback from the
 * mail window.
 */
#include "mail/frmabout.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tobrin::mail {

// The steps quote the main window's Connect and Send Mail buttons and its "Connected" status text,
// so a change to those labels has to be made here too.
QString TfrmAbout::directions() {
  return QStringLiteral(
      "Thank you for using Tobrin E-Mailer\n"
      "________________________________________\n"
      "MUST be done in following sequence\n"
      "Directions :\n"
      "1. Enter your name and your e-mail address.\n"
      "2. Type a subject.\n"
      "3. Type your bug, problem or suggestion.\n"
      "4. Click the Connect button.\n"
      "5. Once \"Connected\" shows in the status bar at the bottom, click the Send Mail button.\n"
      "If everything is right the message \"Successful --- Your E-mail was Sent to dunmo.\" appears.");
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("Directions"));
  auto* text = new QPlainTextEdit(directions(), this);
  text->setObjectName(QStringLiteral("Memo1"));
  text->setAccessibleName(QStringLiteral("Directions"));
  text->setReadOnly(true);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  // accept() only hides the dialog, so the caller can show the same one again.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  setFixedSize(460, 300);
}

}  // namespace tobrin::mail

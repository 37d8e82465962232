/*
 * Runs the feedback mail window: it collects sender, subject and message, and drives one SMTP
 * client, NMSMTP1, to deliver them. The constructor builds the widgets from the settings and then
 * connects the client's signals, which from there on report progress. Connecting and sending are
 * separate steps for the user: startConnection() fills the client's PostMessage and connects,
 * btnSendClick() refreshes it and sends. A successful send closes the connection, so the next mail
 * needs a new connect.
 */
#include "mail/frmmain.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/named.h"
#include "mail/frmabout.h"

namespace tobrin::mail {
namespace {

constexpr int kTitlePadding = 26;  // the title stands right of centre, after this many spaces

QLineEdit* lineBox(QWidget* parent, const char* name, const QString& label) {
  return named(new QLineEdit(parent), name, label);
}

}  // namespace

QString TfrmMain::caption() { return QString(kTitlePadding, QLatin1Char(' ')) + QStringLiteral("Tobrin e-mail to dunmo"); }

QString TfrmMain::notConnectedMessage() { return QStringLiteral("You aren't connected to any servers"); }

TfrmMain::TfrmMain(MailSettings settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), settings_(std::move(settings)) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(caption());
  setAccessibleName(QStringLiteral("Tobrin e-mail to dunmo"));
  NMSMTP1.setServer(settings_);

  auto* menus = new QMenuBar(this);
  QMenu* main = menus->addMenu(QStringLiteral("Main"));
  // reject() ends in done(), so quitting also closes the connection.
  main->addAction(QStringLiteral("Quit"), this, &QDialog::reject)->setObjectName(QStringLiteral("Quit1"));
  QMenu* tasks = menus->addMenu(QStringLiteral("Tasks"));
  tasks->addAction(QStringLiteral("Connect"), this, &TfrmMain::Connect1Click)->setObjectName(QStringLiteral("Connect1"));
  tasks->addAction(QStringLiteral("Disconnect"), this, &TfrmMain::Disconnect1Click)
      ->setObjectName(QStringLiteral("Disconnect1"));
  tasks->addAction(QStringLiteral("Send Mail"), this, &TfrmMain::btnSendClick)->setObjectName(QStringLiteral("SendMail1"));
  tasks->addAction(QStringLiteral("Clear Entries"), this, &TfrmMain::ClearEntries1Click)
      ->setObjectName(QStringLiteral("ClearEntries1"));
  QMenu* contact = menus->addMenu(QStringLiteral("Contact"));
  QAction* writeToUs = contact->addAction(QStringLiteral("Write to the Tobrin Team"), this, &TfrmMain::Contact1Click);
  writeToUs->setObjectName(QStringLiteral("Contact1"));
  // Contact1Click() builds a mailto address from this setting, so without one the entry stays
  // grey.
  writeToUs->setEnabled(!settings_.contact.isEmpty());
  menus->addAction(QStringLiteral("Directions"), this, &TfrmMain::Directions1Click)
      ->setObjectName(QStringLiteral("Directions1"));

  auto* tools = new QToolBar(this);
  // Builds a text-only button and ties it to a handler of this window. The name handed to named()
  // is trimmed because the Connect label ends in a blank.
  const auto toolButton = [&](const char* name, const QString& text, void (TfrmMain::*handler)()) {
    auto* button = named(new QToolButton(tools), name, text.trimmed());
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(button, &QToolButton::clicked, this, handler);
    tools->addWidget(button);
  };
  toolButton("btnConnect", QStringLiteral("Connect "), &TfrmMain::btnConnectClick);
  toolButton("btnSend", QStringLiteral("Send Mail"), &TfrmMain::btnSendClick);
  toolButton("BitBtn1", QStringLiteral("Disconnect"), &TfrmMain::Disconnect1Click);
  auto* quit = named(new QToolButton(tools), "btnExit", QStringLiteral("Quit"));
  quit->setText(QStringLiteral("Quit"));
  connect(quit, &QToolButton::clicked, this, &QDialog::reject);
  tools->addWidget(quit);

  // Up to two notes can apply at once, a missing server setup and a warning from the settings;
  // they are joined into one label, hidden when there are none.
  QStringList setup;
  if (!settings_.isSetUp())
    setup << QStringLiteral("No feedback server is set up, so feedback cannot be sent yet. Name the server and the "
                            "feedback address in %1 (see the README), then start Tobrin again.")
                 .arg(MailSettings::filePath());
  if (!settings_.warning.isEmpty()) setup << settings_.warning;
  auto* setupNote = named(new QLabel(setup.join(QLatin1Char(' ')), this), "setuplabel", QStringLiteral("Mail setup"));
  setupNote->setWordWrap(true);
  setupNote->setStyleSheet(QStringLiteral("color: #8b0000;"));
  setupNote->setVisible(!setup.isEmpty());

  txtFromName = lineBox(this, "txtFromName", QStringLiteral("YourName"));
  txtFromAddress = lineBox(this, "txtFromAddress", QStringLiteral("Your e-mail Address"));
  txtSubject = lineBox(this, "txtSubject", QStringLiteral("Subject"));
  // This box and the two below are hidden yet still in use: startConnection() and btnSendClick()
  // read the reply address from here, and Connect1Click() takes the server and recipient from the
  // other two.
  txtReplyAddress = lineBox(this, "txtReplyAddress", QStringLiteral("Reply to Address"));
  txtReplyAddress->setText(settings_.replyTo);
  txtReplyAddress->hide();
  txtToAddress = lineBox(this, "txtToAddress", QStringLiteral("Recipient"));
  txtToAddress->setText(settings_.feedbackTo);
  txtToAddress->hide();
  txtMailServer = lineBox(this, "txtMailServer", QStringLiteral("Mail server"));
  txtMailServer->setText(settings_.host);
  txtMailServer->hide();
  auto* form = new QVBoxLayout;
  for (auto [label, box] : {std::pair{"YourName", txtFromName}, std::pair{"Your e-mail Address", txtFromAddress},
                            std::pair{"Subject", txtSubject}}) {
    auto* caption = new QLabel(QString::fromLatin1(label), this);
    caption->setBuddy(box);
    form->addWidget(caption);
    form->addWidget(box);
  }
  // The reply address is a setting, not a box: the row says where replies will go.
  auto* replyLabel = new QLabel(QStringLiteral("Reply to Address"), this);
  replyLabel->setObjectName(QStringLiteral("Label4"));
  auto* replyTarget = named(new QLabel(settings_.replyTo.isEmpty() ? QStringLiteral("your own e-mail address")
                                                                   : settings_.replyTo,
                                       this),
                            "replytarget", QStringLiteral("Replies go to"));
  replyTarget->setStyleSheet(QStringLiteral("font-style: italic;"));
  auto* replyRow = new QHBoxLayout;
  replyRow->addWidget(replyLabel);
  replyRow->addWidget(replyTarget, 1);
  form->addLayout(replyRow);
  auto* messageLabel = new QLabel(QStringLiteral("Message"), this);
  messageLabel->setObjectName(QStringLiteral("messagelabel"));
  form->addWidget(messageLabel);
  memoBody = named(new QPlainTextEdit(this), "memoBody", QStringLiteral("Message"));
  messageLabel->setBuddy(memoBody);

  auto* statusBar = named(new QStatusBar(this), "status", QStringLiteral("Status"));
  statusBar->setSizeGripEnabled(false);
  // Panel 0 shows progress and panel 1 the result. The panel number doubles as the stretch factor:
  // 0 keeps the first label narrow, 1 lets the second take the spare width.
  for (int panel = 0; panel < 2; ++panel) {
    status[panel] = named(new QLabel(this), panel == 0 ? "statuspanel0" : "statuspanel1",
                          panel == 0 ? QStringLiteral("Status") : QStringLiteral("Result"));
    status[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status[panel]->setMinimumWidth(panel == 0 ? 150 : 50);
    statusBar->addPermanentWidget(status[panel], panel);
  }
  auto* statusBar2 = named(new QStatusBar(this), "status2", QStringLiteral("Connection"));
  statusBar2->setSizeGripEnabled(false);
  status2 = named(new QLabel(this), "status2panel0", QStringLiteral("Connection"));
  status2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statusBar2->addPermanentWidget(status2, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menus);
  layout->addWidget(tools);
  layout->addWidget(setupNote);
  layout->addLayout(form);
  layout->addWidget(memoBody, 1);
  layout->addWidget(statusBar);
  layout->addWidget(statusBar2);
  setFixedSize(520, 520);

  // The handlers write to the status labels, so they are connected only once those exist.
  wireClientEvents();
  setStatus(0, QStringLiteral("System Ready"));
  setValueText(status2, NMSMTP1.connected() ? QStringLiteral("Connected") : QStringLiteral("Not Connected"));
}

TfrmMain::~TfrmMain() = default;

// QDialog's accept() and reject() both end here, so the connection is closed whichever of them
// finishes the dialog.
void TfrmMain::done(int result) {
  NMSMTP1.disconnectFromServer();
  QDialog::done(result);
}

// Turns the client's signals into text. Panel 0 and status2 follow the connection, panel 1 keeps
// the outcome of the last attempt. Passing this as context lets Qt drop the connections when the
// window is destroyed.
void TfrmMain::wireClientEvents() {
  SmtpClient* c = &NMSMTP1;
  connect(c, &SmtpClient::connectedToServer, this, [this] {
    setStatus(0, QStringLiteral("Connected"));
    setValueText(status2, QStringLiteral("Now Connected"));
  });
  connect(c, &SmtpClient::hostResolved, this, [this] { setStatus(0, QStringLiteral("Host Resolved")); });
  connect(c, &SmtpClient::packetSent, this, [this] { setStatus(0, QStringLiteral("Packet Sent")); });
  // Panel 1 is left alone: the success handler disconnects right after showing its message, and
  // that message has to remain readable.
  connect(c, &SmtpClient::disconnected, this, [this] {
    setValueText(status2, QStringLiteral("Not Connected"));
    setStatus(0, QStringLiteral("System Ready"));
  });
  // Each row pairs a signal without arguments with the text for panel 1; a further failure needs
  // only another row. The texts are read as Latin-1.
  const std::pair<void (SmtpClient::*)(), const char*> failures[] = {
      {&SmtpClient::invalidHost, "Invalid Server"},
      {&SmtpClient::connectionFailed, "Connection Failure"},
      {&SmtpClient::authenticationFailed, "Authentication Failure"},
      {&SmtpClient::generalFailure, "General Failure"},
      {&SmtpClient::recipientNotFound, "Mail RECP not found"},
      {&SmtpClient::headerIncomplete, "Header Incomplete"},
      {&SmtpClient::connectionRequired, "Connection Required"},
  };
  for (const auto& [signal, text] : failures) {
    // The text is captured as a copy, since the table is local and gone by the time a signal fires
    // later.
    connect(c, signal, this, [this, text = QString::fromLatin1(text)] {
      setStatus(1, text);
      // The server's own words, for whoever has to mend the setup.
      status[1]->setToolTip(NMSMTP1.lastError());
      status[1]->setAccessibleDescription(NMSMTP1.lastError());
    });
  }
  connect(c, &SmtpClient::success, this, [this] {
    setStatus(1, QStringLiteral("Successful--- Your E-mail was sent to dunmo."));
    status[1]->setToolTip(QString());
    status[1]->setAccessibleDescription(QString());
    NMSMTP1.disconnectFromServer();
  });
}

// panel must be 0 or 1, the two labels the constructor creates.
void TfrmMain::setStatus(int panel, const QString& text) { setValueText(status[panel], text); }

QString TfrmMain::statusText(int panel) const { return status[panel]->text(); }

QString TfrmMain::status2Text() const { return status2->text(); }

// The button goes by the settings, whatever the hidden boxes hold.
void TfrmMain::btnConnectClick() { startConnection(settings_.host, settings_.feedbackTo); }

// The menu entry reads the hidden boxes, which hold the same settings until ClearEntries1Click()
// empties them.
void TfrmMain::Connect1Click() { startConnection(txtMailServer->text(), txtToAddress->text()); }

// Fills PostMessage from the boxes and connects. The recipient is set only here, so the one given
// at connect time stays in the message; btnSendClick() does not touch it.
void TfrmMain::startConnection(const QString& server, const QString& recipient) {
  setStatus(1, QString());
  NMSMTP1.server().host = oneLine(server);
  MailMessage& message = NMSMTP1.PostMessage;
  message.fromAddress = txtFromAddress->text();
  message.fromName = txtFromName->text();
  message.toAddress = recipient;
  message.subject = txtSubject->text();
  message.replyTo = txtReplyAddress->text();
  NMSMTP1.connectToServer();
  message.body = memoBody->toPlainText();
}

// What the user changed in the boxes after connecting is what goes out.
void TfrmMain::btnSendClick() {
  if (NMSMTP1.connected()) {
    MailMessage& message = NMSMTP1.PostMessage;
    message.fromAddress = txtFromAddress->text();
    message.fromName = txtFromName->text();
    message.subject = txtSubject->text();
    message.replyTo = txtReplyAddress->text();
    message.body = memoBody->toPlainText();
  }
  // Called without a connection too; what the client then signals reaches the user through the
  // handlers in wireClientEvents().
  NMSMTP1.sendMail();
}

void TfrmMain::Disconnect1Click() {
  if (NMSMTP1.connected()) {
    NMSMTP1.disconnectFromServer();
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, windowTitle(), notConnectedMessage(), QMessageBox::Ok, this);
  box.exec();
}

void TfrmMain::ClearEntries1Click() {
  // Three of these boxes are hidden, so the server, recipient and reply address are emptied as
  // well. The message text in memoBody is kept.
  for (QLineEdit* box : {txtFromAddress, txtFromName, txtMailServer, txtReplyAddress, txtSubject, txtToAddress})
    box->clear();
}

void TfrmMain::Directions1Click() {
  // Made on first use and then reused; this window is its parent and deletes it. show() does not
  // block, so the directions can stay open while the steps are followed, and raise() brings them
  // forward if they are already open.
  if (!frmAbout) frmAbout = new TfrmAbout(this);
  frmAbout->show();
  frmAbout->raise();
}

void TfrmMain::Contact1Click() {
  // Opens the user's own mail program through the desktop; NMSMTP1 is not involved.
  QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + settings_.contact));
}

}  // namespace tobrin::mail

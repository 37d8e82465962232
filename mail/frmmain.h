#pragma once
// frmMain: the feedback mail window. The user writes a name, an address, a subject and a
// message, connects to the feedback server, sends, and the client disconnects by itself.
// Each step of the cycle shows in two permanent status-bar panels (`status`, two panels,
// and `status2`, one) that screen readers read. The server and the feedback mailbox come
// from the mail settings; a window without them says that no feedback server is set up.

#include <QDialog>

#include "mail/mail_settings.h"
#include "mail/smtp_client.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tobrin::mail {

class TfrmAbout;

class TfrmMain : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmMain(MailSettings settings, QWidget* parent = nullptr);
  ~TfrmMain() override;

  SmtpClient& client() { return NMSMTP1; }
  QString statusText(int panel) const;
  QString status2Text() const;

  // Closing the window ends a connection still open; the boxes keep their text.
  void done(int result) override;

  static QString caption();
  static QString notConnectedMessage();

 private:
  void btnConnectClick();
  void Connect1Click();
  void startConnection(const QString& server, const QString& recipient);
  void btnSendClick();
  void Disconnect1Click();
  void ClearEntries1Click();
  void Directions1Click();
  void Contact1Click();
  void setStatus(int panel, const QString& text);
  void wireClientEvents();

  MailSettings settings_;
  SmtpClient NMSMTP1;
  QLineEdit* txtFromName;
  QLineEdit* txtFromAddress;
  QLineEdit* txtSubject;
  QLineEdit* txtReplyAddress;
  QLineEdit* txtToAddress;
  QLineEdit* txtMailServer;
  QPlainTextEdit* memoBody;
  QLabel* status[2];
  QLabel* status2;
  TfrmAbout* frmAbout = nullptr;
};

}  // namespace tobrin::mail

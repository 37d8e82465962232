#pragma once
// SmtpClient: a small SMTP client over Qt's QSslSocket, driven in the three steps the mail
// window offers (connect, send, disconnect) and reporting each step as a signal on the
// thread that owns it; nothing blocks. Connecting resolves the host, reads the greeting,
// says EHLO, upgrades with STARTTLS when the server offers it (unless security is None),
// and logs in when a user name is set. A password is only ever sent over an encrypted
// connection. Every wait for the server is bounded by the timeout; a failure ends the
// connection, after which the user may connect again.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "mail/mail_message.h"
#include "mail/mail_settings.h"

class QSslSocket;

namespace tobrin::mail {

class SmtpClient : public QObject {
  Q_OBJECT

 public:
  explicit SmtpClient(QObject* parent = nullptr);
  ~SmtpClient() override;

  // The server and account (host, port, security, certificates, user, password, timeout).
  void setServer(const MailSettings& settings) { server_ = settings; }
  MailSettings& server() { return server_; }

  // What the next send posts; emptied after each successful send.
  MailMessage PostMessage;

  bool connected() const { return state_ == State::Ready; }
  void connectToServer();
  void sendMail();
  void disconnectFromServer();

  // The server's or the network's own words for the last failure, for a tooltip or a log.
  const QString& lastError() const { return lastError_; }

 signals:
  void hostResolved();
  void connectedToServer();
  void packetSent();
  void disconnected();
  void invalidHost();
  void connectionFailed();
  void authenticationFailed();
  void generalFailure();
  void recipientNotFound();
  void headerIncomplete();
  void connectionRequired();
  void success();

 private:
  enum class State {
    Idle, Connecting, Greeting, Hello, StartTls, Handshake, HelloAgain, AuthPlain, AuthLoginUser,
    AuthLoginPassword, Ready, MailFrom, RcptTo, Data, Body, Quit
  };
  enum class Failure { InvalidHost, Connection, Authentication, General, Recipient };

  void readReplies();
  void handleReply(int code, const QStringList& lines);
  void afterHello(const QStringList& lines);
  void becomeReady();
  void send(const QByteArray& command);
  void fail(Failure kind, const QString& why);
  void finish();
  void socketError();
  void timedOut();

  MailSettings server_;
  QSslSocket* socket_ = nullptr;
  State state_ = State::Idle;
  QTimer timeout_;
  QByteArray pending_;        // bytes received that do not yet end a line
  QStringList replyLines_;    // lines of the reply being read
  QStringList capabilities_;  // the EHLO keywords, upper case
  QByteArray outgoing_;       // the message being sent, until the server took it
  bool bodyWritten_ = false;
  QString lastError_;
};

}  // namespace tobrin::mail

/*
 * Runs one SMTP session as a state machine on the Qt event loop. While a command is open, state_
 * names the reply being awaited: readReplies() cuts the incoming bytes into whole replies, and
 * handleReply() checks the code for that state, moves to the next one and sends the next command.
 * connectToServer() leads to Ready, where the session rests until sendMail() starts a delivery,
 * which ends in QUIT. A refused command, a timeout or a broken link goes through fail(), which
 * emits one failure signal and then lets finish() drop the socket and return to Idle.
 */
#include "mail/smtp_client.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUuid>

namespace tobrin::mail {
namespace {

// Doubles every dot that starts a line, so that no line of the message ends the transfer.
QByteArray dotStuffed(const QByteArray& message) {
  QByteArray out;
  out.reserve(message.size() + 16);
  bool lineStart = true;
  for (char c : message) {
    if (lineStart && c == '.') out += '.';
    out += c;
    lineStart = c == '\n';
  }
  return out;
}

QByteArray messageId(const QString& fromAddress) {
  const QString domain = fromAddress.section(QLatin1Char('@'), 1);
  return QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
         (domain.isEmpty() ? QByteArrayLiteral("tobrin.invalid") : domain.toLatin1());
}

}  // namespace

SmtpClient::SmtpClient(QObject* parent) : QObject(parent) {
  timeout_.setSingleShot(true);
  connect(&timeout_, &QTimer::timeout, this, &SmtpClient::timedOut);
}

SmtpClient::~SmtpClient() {
  if (socket_) socket_->abort();
}

void SmtpClient::connectToServer() {
  if (state_ != State::Idle) finish();
  lastError_.clear();
  if (server_.host.trimmed().isEmpty()) {
    lastError_ = QStringLiteral("No mail server is set.");
    emit invalidHost();
    return;
  }
  socket_ = new QSslSocket(this);
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  if (!server_.caFile.isEmpty()) {
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(server_.caFile);
    // state_ is still Idle here, so finish() would return without touching the socket; it is
    // released by hand, and no disconnected() follows.
    if (extra.isEmpty()) {
      lastError_ = QStringLiteral("No certificate could be read from %1.").arg(server_.caFile);
      emit connectionFailed();
      socket_->deleteLater();
      socket_ = nullptr;
      return;
    }
    tls.addCaCertificates(extra);
  }
  socket_->setSslConfiguration(tls);
  connect(socket_, &QSslSocket::hostFound, this, &SmtpClient::hostResolved);
  connect(socket_, &QSslSocket::readyRead, this, &SmtpClient::readReplies);
  connect(socket_, &QSslSocket::errorOccurred, this, &SmtpClient::socketError);
  // No error is ignored here, so the handshake fails afterwards; the words are kept because
  // socketError() prefers them to the socket's own general text.
  connect(socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
    QStringList words;
    for (const QSslError& error : errors) words << error.errorString();
    lastError_ = words.join(QStringLiteral("; "));
  });
  connect(socket_, &QSslSocket::encrypted, this, [this] {
    // With Tls the state is Greeting at this point and the server speaks first; only after
    // STARTTLS must the client say EHLO again, as the earlier capabilities no longer count.
    if (state_ != State::Handshake) return;
    state_ = State::HelloAgain;
    send("EHLO [" + socket_->localAddress().toString().toLatin1() + "]");
  });
  connect(socket_, &QSslSocket::bytesWritten, this, [this] {
    // Under TLS, bytes can still wait in the encrypted buffer when the plain one is empty, so both
    // are checked; bodyWritten_ keeps the signal to one per message.
    if (state_ == State::Body && !bodyWritten_ && socket_->bytesToWrite() == 0 && socket_->encryptedBytesToWrite() == 0) {
      bodyWritten_ = true;
      emit packetSent();
    }
  });
  connect(socket_, &QSslSocket::disconnected, this, [this] {
    if (state_ == State::Quit || state_ == State::Ready) finish();
  });
  state_ = State::Connecting;
  pending_.clear();
  replyLines_.clear();
  timeout_.start(server_.timeoutSeconds * 1000);
  if (server_.security == Security::Tls) {
    state_ = State::Greeting;
    socket_->connectToHostEncrypted(server_.host, static_cast<quint16>(server_.port));
  } else {
    connect(socket_, &QSslSocket::connected, this, [this] { state_ = State::Greeting; });
    socket_->connectToHost(server_.host, static_cast<quint16>(server_.port));
  }
}

void SmtpClient::sendMail() {
  if (state_ != State::Ready) {
    emit connectionRequired();
    return;
  }
  PostMessage.fromAddress = oneLine(PostMessage.fromAddress);
  PostMessage.toAddress = oneLine(PostMessage.toAddress);
  // Both addresses go into command lines, so they are checked before anything is sent. A refusal
  // leaves the session Ready, and the user can correct the address and send again.
  if (!isMailAddress(PostMessage.fromAddress) || !isMailAddress(PostMessage.toAddress)) {
    lastError_ = !isMailAddress(PostMessage.fromAddress)
                     ? QStringLiteral("\"%1\" is not an e-mail address.").arg(PostMessage.fromAddress)
                     : QStringLiteral("The feedback address \"%1\" is not an e-mail address.").arg(PostMessage.toAddress);
    emit headerIncomplete();
    return;
  }
  outgoing_ = dotStuffed(composeMessage(PostMessage, QDateTime::currentDateTime(), messageId(PostMessage.fromAddress)));
  state_ = State::MailFrom;
  send("MAIL FROM:<" + PostMessage.fromAddress.toLatin1() + ">");
}

void SmtpClient::disconnectFromServer() {
  if (state_ == State::Idle) return;
  // QUIT needs an open link; while the host is still being looked up or connected, the attempt is
  // dropped at once.
  if (socket_ && socket_->state() == QAbstractSocket::ConnectedState && state_ != State::Connecting) {
    state_ = State::Quit;
    send("QUIT");
  } else {
    finish();
  }
}

void SmtpClient::send(const QByteArray& command) {
  timeout_.start(server_.timeoutSeconds * 1000);
  socket_->write(command + "\r\n");
}

// A reply is one or more lines "250-..." ending with a line "250 ...".
void SmtpClient::readReplies() {
  pending_ += socket_->readAll();
  qsizetype end;
  // handleReply() can end in finish(), which sets socket_ to null, so it is tested on each pass. A
  // line that has not fully arrived stays in pending_ for the next call.
  while (socket_ && (end = pending_.indexOf("\r\n")) >= 0) {
    const QByteArray line = pending_.left(end);
    pending_.remove(0, end + 2);
    bool ok = false;
    const int code = line.left(3).toInt(&ok);
    if (!ok || line.size() < 3) {
      fail(Failure::General, QStringLiteral("The server answered something that is not SMTP: %1").arg(QString::fromLatin1(line)));
      return;
    }
    replyLines_ << QString::fromUtf8(line.mid(4));
    if (line.size() > 3 && line[3] == '-') continue;
    // The list is emptied before the handler runs, so the next reply starts with no old lines.
    const QStringList lines = std::exchange(replyLines_, {});
    handleReply(code, lines);
  }
}

void SmtpClient::handleReply(int code, const QStringList& lines) {
  const QString said = QStringLiteral("%1 %2").arg(code).arg(lines.join(QLatin1Char(' ')));
  switch (state_) {
    case State::Greeting:
      if (code != 220) return fail(Failure::Connection, said);
      state_ = State::Hello;
      return send("EHLO [" + socket_->localAddress().toString().toLatin1() + "]");
    case State::Hello:
    case State::HelloAgain:
      if (code != 250) return fail(Failure::General, said);
      return afterHello(lines);
    case State::StartTls:
      if (code != 220) return fail(Failure::Connection, said);
      state_ = State::Handshake;
      timeout_.start(server_.timeoutSeconds * 1000);
      socket_->startClientEncryption();
      return;
    case State::AuthPlain:
      if (code != 235) return fail(Failure::Authentication, said);
      return becomeReady();
    case State::AuthLoginUser:
      if (code != 334) return fail(Failure::Authentication, said);
      state_ = State::AuthLoginPassword;
      return send(server_.user.toUtf8().toBase64());
    case State::AuthLoginPassword:
      if (code != 334) return fail(Failure::Authentication, said);
      // The last LOGIN reply is judged by the same code, 235, as the one to AUTH PLAIN, so that
      // state serves both.
      state_ = State::AuthPlain;
      return send(server_.password.toUtf8().toBase64());
    case State::MailFrom:
      if (code != 250) return fail(code == 530 ? Failure::Authentication : Failure::General, said);
      state_ = State::RcptTo;
      return send("RCPT TO:<" + PostMessage.toAddress.toLatin1() + ">");
    case State::RcptTo:
      if (code == 250 || code == 251) {
        state_ = State::Data;
        return send("DATA");
      }
      if (code == 530) return fail(Failure::Authentication, said);
      // A 550 is reported as recipientNotFound(), while a passing 450 counts as a general failure.
      return fail(code >= 500 ? Failure::Recipient : Failure::General, said);
    case State::Data:
      if (code != 354) return fail(Failure::General, said);
      state_ = State::Body;
      bodyWritten_ = false;
      timeout_.start(server_.timeoutSeconds * 1000);
      // outgoing_ ends in CRLF, so the dot stands on a line of its own and closes the message.
      socket_->write(outgoing_ + ".\r\n");
      return;
    case State::Body:
      if (code != 250) return fail(Failure::General, said);
      outgoing_.clear();
      PostMessage = {};
      emit success();
      // A slot on success() may already have disconnected or connected anew; QUIT is sent only if
      // the state is untouched.
      if (state_ == State::Body) {
        state_ = State::Quit;
        send("QUIT");
      }
      return;
    case State::Quit:
      timeout_.start(server_.timeoutSeconds * 1000);
      // Whatever the code, the answer to QUIT closes the link; the disconnected handler then calls
      // finish().
      socket_->disconnectFromHost();
      return;
    case State::Idle:
    case State::Connecting:
    case State::Handshake:
    case State::Ready:
      return fail(Failure::General, QStringLiteral("The server spoke out of turn: %1").arg(said));
  }
}

void SmtpClient::afterHello(const QStringList& lines) {
  capabilities_.clear();
  for (const QString& line : lines.mid(1)) capabilities_ << line.toUpper();
  const bool offersTls = capabilities_.contains(QStringLiteral("STARTTLS"));
  // The encryption test ends the loop: the second EHLO, sent over TLS, goes past this point even
  // if STARTTLS is offered again.
  if (server_.security == Security::StartTls && !socket_->isEncrypted() && offersTls) {
    state_ = State::StartTls;
    return send("STARTTLS");
  }
  if (server_.user.isEmpty()) return becomeReady();
  if (!socket_->isEncrypted())
    return fail(Failure::Authentication,
                QStringLiteral("The server offers no encryption, so the password is not sent to it."));
  // "AUTH PLAIN LOGIN" yields PLAIN and LOGIN; the older spelling "AUTH=" has the same length of
  // five.
  QStringList methods;
  for (const QString& keyword : capabilities_)
    if (keyword.startsWith(QLatin1String("AUTH ")) || keyword.startsWith(QLatin1String("AUTH=")))
      methods << keyword.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (methods.contains(QStringLiteral("PLAIN"))) {
    state_ = State::AuthPlain;
    // The form is NUL, user, NUL, password, with the identity before the first NUL left empty.
    // That NUL is built with a count because a "\0" literal would give an empty array.
    return send("AUTH PLAIN " + (QByteArray(1, '\0') + server_.user.toUtf8() + '\0' + server_.password.toUtf8()).toBase64());
  }
  if (methods.contains(QStringLiteral("LOGIN"))) {
    state_ = State::AuthLoginUser;
    return send("AUTH LOGIN");
  }
  fail(Failure::Authentication, QStringLiteral("The server offers no login that Tobrin knows (PLAIN or LOGIN)."));
}

void SmtpClient::becomeReady() {
  // No reply is due while the user writes, so Ready has no time limit.
  timeout_.stop();
  state_ = State::Ready;
  emit connectedToServer();
}

void SmtpClient::socketError() {
  if (!socket_ || state_ == State::Idle) return;
  const QAbstractSocket::SocketError error = socket_->error();
  // A server may hang up instead of answering QUIT; that is a normal end.
  if (state_ == State::Quit && error == QAbstractSocket::RemoteHostClosedError) return finish();
  if (lastError_.isEmpty() || error != QAbstractSocket::SslHandshakeFailedError) lastError_ = socket_->errorString();
  switch (error) {
    case QAbstractSocket::HostNotFoundError:
      return fail(Failure::InvalidHost, lastError_);
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::SslHandshakeFailedError:
      return fail(Failure::Connection, lastError_);
    case QAbstractSocket::RemoteHostClosedError:
      return fail(state_ == State::Ready ? Failure::General : Failure::Connection, lastError_);
    default:
      return fail(Failure::General, lastError_);
  }
}

void SmtpClient::timedOut() {
  const bool talking = state_ != State::Connecting && state_ != State::Greeting && state_ != State::Handshake;
  fail(talking ? Failure::General : Failure::Connection,
       QStringLiteral("The server did not answer within %1 seconds.").arg(server_.timeoutSeconds));
}

void SmtpClient::fail(Failure kind, const QString& why) {
  // finish() leaves lastError_ alone, so slots on the failure signal and on disconnected() can
  // both read it.
  lastError_ = why;
  switch (kind) {
    case Failure::InvalidHost: emit invalidHost(); break;
    case Failure::Connection: emit connectionFailed(); break;
    case Failure::Authentication: emit authenticationFailed(); break;
    case Failure::General: emit generalFailure(); break;
    case Failure::Recipient: emit recipientNotFound(); break;
  }
  finish();
}

// Ends the connection at once and says so, once per connection.
void SmtpClient::finish() {
  timeout_.stop();
  if (state_ == State::Idle) return;
  state_ = State::Idle;
  if (socket_) {
    // Detached first, so that the signals of abort() do not come back into this object.
    socket_->disconnect(this);
    socket_->abort();
    // This often runs inside a slot called by the socket, which a direct delete would destroy in
    // mid-call.
    socket_->deleteLater();
    socket_ = nullptr;
  }
  outgoing_.clear();
  emit disconnected();
}

}  // namespace tobrin::mail

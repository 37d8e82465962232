/*
 * Keeps one instance running per runtime folder: claim() takes a lock file and, once it holds it,
 * listens on a local socket and turns the wake message into wakeRequested. After claim() has
 * returned false, wakeRunningInstance() writes that message to the same socket path. The lock goes
 * with the object, so the object must live for the whole run.
 */
#include "app/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace tobrin {
namespace {

const QString kMutexName = QStringLiteral("MySampleAppMutex");
constexpr int kWakeTimeoutMs = 2000;
const QByteArray kWakeMessage = "raise\n";

// An unset USER falls back to LOGNAME; an empty result becomes the numeric user id, so id 1000
// gives "MySampleAppMutex-1000.socket".
QString userName() {
  const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
  return user.isEmpty() ? QString::number(getuid()) : user;
}

}  // namespace

SingleInstance::SingleInstance(QString runtimeFolder) : folder_(std::move(runtimeFolder)) {
  if (folder_.isEmpty()) folder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const { return QDir(folder_).filePath(kMutexName); }

QString SingleInstance::socketPath() const {
  return QDir(folder_).filePath(QStringLiteral("%1-%2.socket").arg(kMutexName, userName()));
}

bool SingleInstance::claim() {
  QDir().mkpath(folder_);
  lock_ = std::make_unique<QLockFile>(lockPath());
  // A running instance holds the lock for as long as it runs; a lock left behind by a
  // crashed one names a process that no longer exists, which QLockFile recognises.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    lock_.reset();
    return false;
  }
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Must come after the lock is taken, or it would delete a running instance's socket.
  QLocalServer::removeServer(socketPath());  // a socket file left by a crashed instance
  server_->listen(socketPath());
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->readAll().contains(kWakeMessage.trimmed())) emit wakeRequested();
        socket->disconnectFromServer();
      });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
  return true;
}

// True means the message was written, not that the window came forward. Blocks for up to 2 seconds
// to connect and 2 more to write.
bool SingleInstance::wakeRunningInstance() {
  QLocalSocket socket;
  socket.connectToServer(socketPath());
  if (!socket.waitForConnected(kWakeTimeoutMs)) return false;
  socket.write(kWakeMessage);
  const bool sent = socket.waitForBytesWritten(kWakeTimeoutMs);
  socket.disconnectFromServer();
  return sent;
}

}  // namespace tobrin

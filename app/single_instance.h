#pragma once
// One running instance per user. The running instance holds the lock file
// "MySampleAppMutex" in the user's runtime folder and listens on a local socket beside
// it; a later start finds the lock taken, asks the running instance over the socket to
// bring its window to the front, and ends without showing anything.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace tobrin {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // runtimeFolder: where the lock and the socket live; the user's runtime folder by default.
  explicit SingleInstance(QString runtimeFolder = {});
  ~SingleInstance() override;

  // True when no other instance runs; this one then holds the lock and listens.
  bool claim();
  // Asks the running instance to come to the front; false if it could not be reached.
  bool wakeRunningInstance();

  QString lockPath() const;
  QString socketPath() const;

 signals:
  void wakeRequested();

 private:
  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace tobrin

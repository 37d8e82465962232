#pragma once
// A real SMTP server (tests/mail/smtp_server.py on aiosmtpd) started for one test on
// 127.0.0.1 and stopped when the fixture goes. Its messages come back parsed by Python's
// own mail parser, so the tests judge the wire form by an independent reader.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace tobrin::test {

class SmtpServer {
 public:
  explicit SmtpServer(const QStringList& options = {}) {
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments(QStringList{QStringLiteral(TOBRIN_SMTP_SERVER)} + options);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(10000)) qFatal("cannot start the SMTP server");
    while (port_ == 0 && process_.waitForReadyRead(20000)) {
      const QByteArray line = process_.readLine().trimmed();
      if (line.startsWith("READY ")) port_ = line.mid(6).toInt();
    }
    if (port_ == 0) qFatal("the SMTP server did not come up");
  }

  ~SmtpServer() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

  int port() const { return port_; }

  // The messages received so far.
  QList<QJsonObject> messages() {
    buffer_ += process_.readAllStandardOutput();
    QList<QJsonObject> all;
    for (const QByteArray& line : buffer_.split('\n'))
      if (!line.trimmed().isEmpty()) all << QJsonDocument::fromJson(line).object();
    return all;
  }

  // A header's decoded value ("" when absent), and how often the header occurs.
  static QString header(const QJsonObject& message, const QString& name) {
    for (const QJsonValue pair : message.value("headers").toArray())
      if (pair.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0) return pair.toArray().at(1).toString();
    return {};
  }
  static int headerCount(const QJsonObject& message, const QString& name) {
    int count = 0;
    for (const QJsonValue pair : message.value("headers").toArray())
      if (pair.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0) ++count;
    return count;
  }

 private:
  QProcess process_;
  QByteArray buffer_;
  int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 and localhost, made with openssl for one test.
struct SelfSignedCertificate {
  SelfSignedCertificate() {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key(), "-out", cert()});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) qFatal("openssl could not make a certificate");
  }
  QString cert() const { return dir.filePath(QStringLiteral("cert.pem")); }
  QString key() const { return dir.filePath(QStringLiteral("key.pem")); }
  QTemporaryDir dir;
};

}  // namespace tobrin::test

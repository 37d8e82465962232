/*
 * Builds a MailSettings from the user's ini file and the environment. load() reads the values in
 * an order that matters: the security mode picks the default port, and the feedback address is the
 * fallback for the contact address. A value it cannot use gives way to a default or is left out,
 * and problems with security, port and password are gathered into `warning`.
 */
#include "mail/mail_settings.h"

#include <QFile>
#include <QSettings>

namespace tobrin::mail {
namespace {

constexpr int kPlainPort = 25;   // SMTP relay
constexpr int kTlsPort = 465;    // SMTP over TLS from the first byte

// The file's value, or the environment's when that variable is set (even to "").
QString setting(const QSettings& file, const char* key, const char* variable) {
  if (qEnvironmentVariableIsSet(variable)) return qEnvironmentVariable(variable);
  return file.value(QLatin1String(key)).toString();
}

// QSettings cannot be copied, so this has to stay a direct return of a temporary, which is built
// in place.
QSettings settingsFile() { return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tobrin"), QStringLiteral("feedback")); }

}  // namespace

// On an unknown word *security keeps its old value, which is how load() falls back to StartTls.
bool parseSecurity(const QString& text, Security* security) {
  const QString word = text.trimmed().toLower();
  if (word == QLatin1String("none")) *security = Security::None;
  else if (word == QLatin1String("starttls")) *security = Security::StartTls;
  else if (word == QLatin1String("tls")) *security = Security::Tls;
  else return false;
  return true;
}

QString MailSettings::filePath() { return settingsFile().fileName(); }

MailSettings MailSettings::load() {
  const QSettings file = settingsFile();
  MailSettings s;
  QStringList problems;
  s.host = setting(file, "smtp/host", "TOBRIN_SMTP_HOST").trimmed();
  const QString security = setting(file, "smtp/security", "TOBRIN_SMTP_SECURITY");
  if (!security.isEmpty() && !parseSecurity(security, &s.security))
    problems << QStringLiteral("The security setting \"%1\" is not one of none, starttls or tls; starttls is used.")
                    .arg(security);
  s.port = s.security == Security::Tls ? kTlsPort : kPlainPort;
  const QString port = setting(file, "smtp/port", "TOBRIN_SMTP_PORT");
  if (!port.isEmpty()) {
    bool ok = false;
    const int number = port.toInt(&ok);
    // With tls, "70000" or "abc" leaves 465 in place, and the message names it.
    if (ok && number > 0 && number < 65536)
      s.port = number;
    else
      problems << QStringLiteral("The port \"%1\" is not a port number; %2 is used.").arg(port).arg(s.port);
  }
  s.caFile = setting(file, "smtp/ca_file", "TOBRIN_SMTP_CA_FILE");
  s.user = setting(file, "smtp/user", "TOBRIN_SMTP_USER");
  if (qEnvironmentVariableIsSet("TOBRIN_SMTP_PASSWORD")) {
    s.password = qEnvironmentVariable("TOBRIN_SMTP_PASSWORD");
  } else if (file.contains(QStringLiteral("smtp/password"))) {
    // Mode 0640 sets ReadGroup, so the password is ignored; 0600 sets none of these bits.
    const auto open = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (QFile::permissions(file.fileName()) & open)
      problems << QStringLiteral("The password in %1 is not used because other users can read that file. "
                                 "Make the file private (chmod 600 %1) and start Tobrin again.")
                      .arg(file.fileName());
    else
      s.password = file.value(QStringLiteral("smtp/password")).toString();
  }
  s.feedbackTo = setting(file, "feedback/to", "TOBRIN_FEEDBACK_TO").trimmed();
  s.replyTo = file.value(QStringLiteral("feedback/reply_to")).toString().trimmed();
  // The fallback counts only when the key is absent; an empty contact in the file stays empty.
  s.contact = file.value(QStringLiteral("feedback/contact"), s.feedbackTo).toString().trimmed();
  const int timeout = file.value(QStringLiteral("smtp/timeout"), s.timeoutSeconds).toInt();
  // Text that is no number reads as 0, so it keeps the default of 30, as zero and negative values
  // do.
  if (timeout > 0) s.timeoutSeconds = timeout;
  s.warning = problems.join(QLatin1Char(' '));
  return s;
}

}  // namespace tobrin::mail

#pragma once
// Where feedback goes: the SMTP server, its security, the account and the feedback mailbox.
// Read from the user's settings file (feedback.ini in Tobrin's XDG config folder,
// ~/.config/tobrin/feedback.ini), each value overridden by its environment variable
// (TOBRIN_SMTP_HOST, _PORT, _SECURITY, _CA_FILE, _USER, _PASSWORD, TOBRIN_FEEDBACK_TO), which
// packagers and tests use. Without a server and a mailbox nothing is set up, and the mail
// window says so.
//
// A password is taken from the file only when no other user can read the file; otherwise it
// is ignored and `warning` says why and how to mend it.

#include <QString>

namespace tobrin::mail {

enum class Security {
  None,      // plain text; never upgraded
  StartTls,  // upgraded with STARTTLS whenever the server offers it
  Tls,       // TLS from the first byte
};

struct MailSettings {
  QString host;
  int port = 25;
  Security security = Security::StartTls;
  QString caFile;  // extra certificates to trust (a private server's own)
  QString user;
  QString password;
  QString feedbackTo;
  QString replyTo;  // empty: replies go to the sender's own address
  QString contact;  // the address the "Contact" menu writes to
  int timeoutSeconds = 30;
  QString warning;  // a setting that could not be used, in words for the user

  bool isSetUp() const { return !host.isEmpty() && !feedbackTo.isEmpty(); }

  // The settings file, as the user would find it.
  static QString filePath();
  static MailSettings load();
};

// "none", "starttls" or "tls", in any case; false for anything else.
bool parseSecurity(const QString& text, Security* security);

}  // namespace tobrin::mail

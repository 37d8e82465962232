#pragma once
// The outgoing feedback message and its wire form: UTF-8 text, header words encoded for
// mail (RFC 2047), the body in base64 with CRLF line ends. What the user types into the
// one-line boxes (name, address, subject) may hold pasted line breaks; they are folded to
// spaces, so no box can add a header line to the message.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tobrin::mail {

struct MailMessage {
  QString fromName;
  QString fromAddress;
  QString toAddress;
  QString subject;
  QString replyTo;  // empty: replies go to the sender
  QString body;
};

// Every line break (CR, LF, CRLF, vertical tab, form feed, NEL, Unicode line and paragraph
// separators) becomes a space; the ends are trimmed.
QString oneLine(const QString& text);

// A plain e-mail address (local@domain) with nothing a mail command or header could split on.
bool isMailAddress(const QString& address);

// Encoded words for a header value that is not plain ASCII; plain ASCII comes back as it is.
QByteArray encodeHeaderText(const QString& text);

// "Name <address>" for the From, To and Reply-To headers.
QByteArray mailbox(const QString& name, const QString& address);

// The whole message as it goes after DATA: headers, a blank line and the body, CRLF line
// ends, without the dot-stuffing of the transfer.
QByteArray composeMessage(const MailMessage& message, const QDateTime& date, const QByteArray& messageId);

}  // namespace tobrin::mail

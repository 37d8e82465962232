/*
 * Turns the fields of a MailMessage into the bytes that follow DATA. composeMessage() writes the
 * headers in a fixed order, passing each typed value through oneLine() before it is encoded or
 * quoted, then a blank line and the body in base64. mailbox() and encodeHeaderText() choose the
 * plainest form a value allows: bare, quoted or encoded words. The functions share no state, so
 * the result depends on the arguments alone.
 */
#include "mail/mail_message.h"

#include <QRegularExpression>

namespace tobrin::mail {
namespace {

constexpr int kEncodedWordChunk = 45;  // bytes of text per encoded word: 60 base64 characters, under 75 with the frame
constexpr int kBodyLineLength = 76;     // base64 characters per body line
constexpr int kLongestPlainHeader = 900;  // SMTP lines end at 1,000 bytes; longer text goes as folded encoded words

bool isPlainAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  return true;
}

// RFC 5322 "specials": a display name holding one of them must be quoted.
bool needsQuotes(const QString& text) {
  static const QRegularExpression specials(QStringLiteral(R"([()<>\[\]:;@\\,."])"));
  return text.contains(specials);
}

}  // namespace

QString oneLine(const QString& text) {
  // CRLF comes first among the alternatives, so that a pair gives one space and not two.
  static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x0b\\x0c\\x{85}\\x{2028}\\x{2029}]"));
  QString folded = text;
  folded.replace(breaks, QStringLiteral(" "));
  return folded.trimmed();
}

bool isMailAddress(const QString& address) {
  static const QRegularExpression plain(QStringLiteral(R"(^[^\s<>()\[\]\\,;:"@]+@[^\s<>()\[\]\\,;:"@]+$)"));
  // In the pattern, $ also matches before a final newline, so it would take "a@b" with a line feed
  // after it; isPlainAscii() turns that down, along with accented letters.
  return plain.match(address).hasMatch() && isPlainAscii(address);
}

QByteArray encodeHeaderText(const QString& text) {
  if (isPlainAscii(text) && text.size() <= kLongestPlainHeader) return text.toLatin1();
  // Split on whole characters, so that every encoded word decodes by itself.
  QByteArray encoded;
  QByteArray chunk;
  const auto flush = [&] {
    if (chunk.isEmpty()) return;
    if (!encoded.isEmpty()) encoded += "\r\n ";
    encoded += "=?UTF-8?B?" + chunk.toBase64() + "?=";
    chunk.clear();
  };
  for (int i = 0; i < text.size(); ++i) {
    QString character = text.mid(i, 1);
    if (text[i].isHighSurrogate() && i + 1 < text.size()) character = text.mid(i++, 2);
    const QByteArray bytes = character.toUtf8();
    // With two-byte letters a chunk closes at 44 bytes, since a 23rd letter would make 46.
    if (chunk.size() + bytes.size() > kEncodedWordChunk) flush();
    chunk += bytes;
  }
  flush();
  return encoded;
}

QByteArray mailbox(const QString& name, const QString& address) {
  const QString shown = oneLine(name);
  const QByteArray angle = "<" + oneLine(address).toLatin1() + ">";
  if (shown.isEmpty()) return angle;
  if (!isPlainAscii(shown) || shown.size() > kLongestPlainHeader) return encodeHeaderText(shown) + " " + angle;
  if (needsQuotes(shown)) {
    QString quoted = shown;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
    // added for the quotes would be doubled too.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
    return "\"" + quoted.toLatin1() + "\" " + angle;
  }
  return shown.toLatin1() + " " + angle;
}

QByteArray composeMessage(const MailMessage& message, const QDateTime& date, const QByteArray& messageId) {
  const QString replyTo = oneLine(message.replyTo).isEmpty() ? message.fromAddress : message.replyTo;
  QByteArray out;
  const auto header = [&out](const char* name, const QByteArray& value) { out += name + QByteArray(": ") + value + "\r\n"; };
  header("Date", date.toString(Qt::RFC2822Date).toLatin1());
  header("From", mailbox(message.fromName, message.fromAddress));
  header("To", mailbox(QString(), message.toAddress));
  header("Reply-To", mailbox(QString(), replyTo));
  header("Subject", encodeHeaderText(oneLine(message.subject)));
  header("Message-ID", "<" + messageId + ">");
  header("MIME-Version", "1.0");
  header("Content-Type", "text/plain; charset=UTF-8");
  header("Content-Transfer-Encoding", "base64");
  out += "\r\n";
  QString body = message.body;
  // All breaks become LF first, so that a CRLF already there does not turn into CR CR LF.
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  const QByteArray base64 = body.toUtf8().toBase64();
  // A 100-byte body gives 136 characters, sent as lines of 76 and 60; an empty body adds no line.
  for (qsizetype at = 0; at < base64.size(); at += kBodyLineLength) out += base64.mid(at, kBodyLineLength) + "\r\n";
  return out;
}

}  // namespace tobrin::mail

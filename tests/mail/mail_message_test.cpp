// The message's wire form: one-line boxes folded, addresses checked, header words encoded
// in UTF-8 on whole characters, the body in UTF-8 with CRLF line ends.

#include <QRegularExpression>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "mail/mail_message.h"

using namespace tobrin::mail;

namespace {

// Decodes "=?UTF-8?B?...?=" words separated by folding whitespace, as a mail reader does.
QString decodeWords(const QByteArray& value) {
  // The capture holds the Base64 text alone. Anything outside an encoded word is skipped, so a
  // header sent as plain ASCII decodes to an empty string here.
  static const QRegularExpression word(QStringLiteral(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"));
  QByteArray bytes;
  for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromLatin1(value)))
    bytes += QByteArray::fromBase64(m.captured(1).toLatin1());
  // The bytes of all words are joined before the UTF-8 decoding, so a character split between two
  // words would still come out whole. The line-by-line check in
  // headerWordsAreEncodedOnWholeCharacters() exists for that case.
  return QString::fromUtf8(bytes);
}

// The cut keeps the CRLF of the last header, so splitting at LF leaves '\r' on each line and one
// empty piece at the end, which is dropped. "A: 1\r\nB: 2\r\n\r\nbody" gives "A: 1\r" and "B:
// 2\r". A message without a blank line does not fit this helper.
QList<QByteArray> headerLines(const QByteArray& message) {
  QList<QByteArray> lines = message.left(message.indexOf("\r\n\r\n") + 2).split('\n');
  lines.removeLast();
  return lines;
}

}  // namespace

// Qt Test runs each function ending in _data first and then calls its partner once per row, where
// QFETCH reads the columns by name.
class MailMessageTest : public QObject {
  Q_OBJECT

 private slots:
  void oneLineFoldsEveryLineBreak_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    // CR and LF together count as one break and become one space, not two.
    QTest::newRow("CRLF") << "a\r\nBcc: x@y" << "a Bcc: x@y";
    QTest::newRow("LF") << "a\nb" << "a b";
    QTest::newRow("CR") << "a\rb" << "a b";
    QTest::newRow("vertical tab and form feed") << "a\vb\fc" << "a b c";
    QTest::newRow("NEL") << QString("a\u0085b") << "a b";
    QTest::newRow("line and paragraph separators") << QString("a\u2028b\u2029c") << "a b c";
    // A break at the end leaves no space behind.
    QTest::newRow("trailing break") << "subject\r\n" << "subject";
    QTest::newRow("plain") << "Grüße" << "Grüße";
  }

  void oneLineFoldsEveryLineBreak() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QCOMPARE(oneLine(typed), sent);
  }

  void mailAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "ann@kennel.example" << true;
    QTest::newRow("plus") << "ann+dogs@kennel.example" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no at") << "ann.kennel.example" << false;
    QTest::newRow("two ats") << "a@b@c" << false;
    QTest::newRow("space") << "ann smith@kennel.example" << false;
    QTest::newRow("angle bracket") << "ann@kennel.example>" << false;
    // A line break inside the address would end the SMTP command that carries it and start another
    // one.
    QTest::newRow("command after it") << "ann@x\r\nRCPT TO:<y@z>" << false;
    QTest::newRow("non-ASCII") << "zoë@kennel.example" << false;
  }

  void mailAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(isMailAddress(address), valid);
  }

  void headerWordsAreEncodedOnWholeCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("accents") << "Welpen für Zoë";
    QTest::newRow("long mixed text") << QString("Grüße aus dem Zwinger — ").repeated(6);
    QTest::newRow("characters outside the basic plane") << QString("🐕🐶🐾").repeated(10);
    QTest::newRow("CJK") << QString("子犬の健康診断について").repeated(3);
    // This is 22 characters repeated 60 times, 1320 in all. Though pure ASCII, it has to come out
    // as encoded words, since decodeWords() finds nothing else.
    QTest::newRow("plain text too long for one line") << QString("The pup screen hangs. ").repeated(60);
  }

  void headerWordsAreEncodedOnWholeCharacters() {
    QFETCH(QString, text);
    const QByteArray encoded = encodeHeaderText(text);
    QCOMPARE(decodeWords(encoded), text);
    for (const QByteArray& line : encoded.split('\n')) {
      // An encoded word may have at most 75 characters. trimmed() takes off the folding space in
      // front and the '\r' behind, which do not count.
      QVERIFY(line.trimmed().size() <= 75);
      // Each word decodes to valid UTF-8 by itself.
      const QString alone = decodeWords(line);
      // A character cut in two shows up here as U+FFFD. The dog emoji is F0 9F 90 95 in UTF-8;
      // with F0 9F on one line and 90 95 on the next, the joined comparison above would still
      // pass.
      QVERIFY(!alone.contains(QChar::ReplacementCharacter));
    }
  }

  void plainAsciiHeadersStayReadable() {
    QCOMPARE(encodeHeaderText("Bug in the pup screen"), QByteArray("Bug in the pup screen"));
    QCOMPARE(mailbox("Ann Smith", "ann@x.example"), QByteArray("Ann Smith <ann@x.example>"));
    // A bare comma would separate two addresses in a header, so this name must be quoted.
    QCOMPARE(mailbox("Smith, Ann", "ann@x.example"), QByteArray("\"Smith, Ann\" <ann@x.example>"));
    QCOMPARE(mailbox("", "ann@x.example"), QByteArray("<ann@x.example>"));
    const QString longName = QString("Ann ").repeated(300);
    const QByteArray folded = mailbox(longName, "ann@x.example");
    for (const QByteArray& line : folded.split('\n')) QVERIFY(line.size() < 100);
    // The name ends in a space, which mailbox() is expected to drop.
    QCOMPARE(decodeWords(folded), longName.trimmed());
  }

  void composedMessage() {
    MailMessage m;
    m.fromName = "Zoë";
    m.fromAddress = "zoe@kennel.example";
    m.toAddress = "feedback@tobrin.test";
    m.subject = "Hello\r\nBcc: victim@example.com";
    // One bare LF and one CRLF: both must arrive as a single CRLF, without the second gaining
    // another CR.
    m.body = "Line one\nÄrger\r\nthree";
    const QByteArray wire = composeMessage(m, QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC), "id@x");
    const QList<QByteArray> headers = headerLines(wire);
    for (const QByteArray& line : headers) {
      QVERIFY2(line.endsWith('\r'), line.constData());
      // A break kept in the subject would make "Bcc: ..." a header line of its own.
      QVERIFY2(!line.startsWith("Bcc"), line.constData());
    }
    QVERIFY(headers.contains("Subject: Hello Bcc: victim@example.com\r"));
    // With replyTo left empty, answers go to the sender's own address.
    QVERIFY(headers.contains("Reply-To: <zoe@kennel.example>\r"));
    QVERIFY(headers.contains("Content-Type: text/plain; charset=UTF-8\r"));
    QVERIFY(headers.contains("Date: 14 Dec 2026 09:30:00 +0000\r"));
    const QByteArray body = wire.mid(wire.indexOf("\r\n\r\n") + 4);
    // fromBase64() skips characters outside its alphabet by default, so line breaks within the
    // encoded body do no harm.
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(body)), QString("Line one\r\nÄrger\r\nthree"));
  }

  void replyToTheSettingsAddressWhenGiven() {
    MailMessage m;
    m.fromAddress = "zoe@kennel.example";
    m.toAddress = "feedback@tobrin.test";
    // A given replyTo wins over fromAddress, which is set as well so that the test can tell them
    // apart.
    m.replyTo = "support@tobrin.test";
    const QByteArray wire = composeMessage(m, QDateTime::currentDateTime(), "id@x");
    QVERIFY(headerLines(wire).contains("Reply-To: <support@tobrin.test>\r"));
  }
};

TOBRIN_TEST_MAIN("mail_message", MailMessageTest)
#include "mail_message_test.moc"

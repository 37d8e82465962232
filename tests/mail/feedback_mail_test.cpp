// The feedback mail window against a real SMTP server on 127.0.0.1: a successful send with
// its status texts and the message as the server received it, a refused recipient, a server
// that is not there, STARTTLS with a certificate the test trusts (and one it does not),
// login, and the window's own rules (sending or disconnecting while not connected, "Clear
// Entries", a window without a server).

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "mail/frmmain.h"
#include "tests/mail/smtp_server.h"

using namespace tobrin::mail;
using namespace tobrin::test;

namespace {

// The tests drive the mail window as a user would: fill the boxes, click a button found by its
// object name, then wait for a status text. Connecting and sending go on in the background, so the
// waits keep the event loop running until the panel shows the text or the time is up. Tests that
// need a server start their own on a free port and afterwards read the messages it received.
// Connecting must be seen to finish before Send is clicked, because the window refuses to send
// without a connection.
const QString kFeedback = QStringLiteral("feedback@tobrin.test");
const QString kSuccess = QStringLiteral("Successful--- Your E-mail was sent to dunmo.");

MailSettings settingsFor(int port, Security security = Security::StartTls) {
  MailSettings s;
  s.host = QStringLiteral("127.0.0.1");
  s.port = port;
  s.security = security;
  s.feedbackTo = kFeedback;
  // Shorter than the 20 seconds that the waits below allow, so a client that times out can still
  // show its failure text before the test gives up.
  s.timeoutSeconds = 10;
  return s;
}

// A port on which nothing listens.
int closedPort() {
  QTcpServer probe;
  // With no port named, the system picks a free one. The probe stops listening when it goes out of
  // scope, after its port number has been read for the return.
  probe.listen(QHostAddress::LocalHost);
  return probe.serverPort();
}

struct Window {
  explicit Window(const MailSettings& settings) : form(settings) {}

  // findChild gives null for a name the form does not have, and the helpers use the result at
  // once, so the names here must match the form's object names exactly.
  QLineEdit* box(const char* name) { return form.findChild<QLineEdit*>(name); }
  void click(const char* name) { form.findChild<QAbstractButton*>(name)->click(); }
  void menu(const char* name) { form.findChild<QAction*>(name)->trigger(); }

  void fill(const QString& name, const QString& address, const QString& subject, const QString& body) {
    box("txtFromName")->setText(name);
    box("txtFromAddress")->setText(address);
    box("txtSubject")->setText(subject);
    form.findChild<QPlainTextEdit*>("memoBody")->setPlainText(body);
  }

  // Compares the whole text and looks again while events are handled. A text that is replaced
  // between two looks is missed, so wait for texts that stay. False means that 20 seconds passed.
  bool waitFor(int panel, const QString& text) {
    return QTest::qWaitFor([&] { return form.statusText(panel) == text; }, 20000);
  }
  bool waitConnected() { return QTest::qWaitFor([&] { return form.status2Text() == "Now Connected"; }, 20000); }
  // Both panels must be back to their idle texts at the same moment; one of them alone could still
  // belong to a connection that is closing.
  bool waitNotConnected() {
    return QTest::qWaitFor([&] { return form.status2Text() == "Not Connected" && form.statusText(0) == "System Ready"; },
                           20000);
  }

  TfrmMain form;
};

}  // namespace

// Qt Test runs each private slot as a test of its own, except those ending in _data, which supply
// the rows for the slot of the same name. Each test builds a new window, so no connection or text
// carries over.
class FeedbackMailTest : public QObject {
  Q_OBJECT

 private slots:
  void startsReady() {
    // The port is never contacted, because nothing in this test connects.
    Window w(settingsFor(25));
    QCOMPARE(w.form.windowTitle(), QString(26, ' ') + "Tobrin e-mail to dunmo");
    QCOMPARE(w.form.statusText(0), "System Ready");
    QCOMPARE(w.form.status2Text(), "Not Connected");
    // isHidden asks about the box itself. isVisible would also be false for a box that is not
    // hidden, as long as the window around it is not shown.
    QVERIFY(w.box("txtToAddress")->isHidden());
    QVERIFY(w.box("txtMailServer")->isHidden());
    QVERIFY(w.box("txtReplyAddress")->isHidden());
    QVERIFY(w.form.findChild<QLabel*>("setuplabel")->isHidden());
    // The space at the end belongs to the button's text, and the comparison is exact.
    QCOMPARE(w.form.findChild<QAbstractButton*>("btnConnect")->text(), "Connect ");
  }

  // The panels gave screen readers their fixed names ("Status", "Connection") instead of
  // what they say.
  void statusPanelsAreReadAsTheirText() {
    SmtpServer server;
    Window w(settingsFor(server.port()));
    // Checked before connecting, while connected and after sending, since the name has to follow
    // each change of the text and not just its first value.
    QCOMPARE(w.form.findChild<QLabel*>("statuspanel0")->accessibleName(), "System Ready");
    QCOMPARE(w.form.findChild<QLabel*>("status2panel0")->accessibleName(), "Not Connected");
    w.fill("Ann", "ann@kennel.example", "Pups", "Hello");
    w.click("btnConnect");
    QVERIFY(w.waitConnected());
    QCOMPARE(w.form.findChild<QLabel*>("statuspanel0")->accessibleName(), "Connected");
    QCOMPARE(w.form.findChild<QLabel*>("status2panel0")->accessibleName(), "Now Connected");
    w.click("btnSend");
    QVERIFY(w.waitFor(1, kSuccess));
    QCOMPARE(w.form.findChild<QLabel*>("statuspanel1")->accessibleName(), kSuccess);
  }

  void successfulSend() {
    SmtpServer server;
    Window w(settingsFor(server.port()));
    // The spies must be attached before the click on Connect, or signals sent while connecting
    // would go uncounted.
    QSignalSpy resolved(&w.form.client(), &SmtpClient::hostResolved);
    QSignalSpy packets(&w.form.client(), &SmtpClient::packetSent);
    // The text mixes accents, a dash and Chinese characters to test the encoding. The line with a
    // single dot matters because SMTP ends a message with such a line: it has to be escaped on the
    // way and restored on arrival, or the body would be cut off before its last line.
    w.fill("Zoë Brontë", "zoe@kennel.example", "Welpen für Grüße — 子犬", "Line one\nÄrger mit dem Wurf\n.\nend");
    w.click("btnConnect");
    QVERIFY(w.waitConnected());
    QCOMPARE(w.form.statusText(0), "Connected");
    QCOMPARE(resolved.size(), 1);
    w.click("btnSend");
    QVERIFY(w.waitFor(1, kSuccess));
    // Nobody clicked Disconnect: after a successful send the window ends the connection itself.
    QVERIFY(w.waitNotConnected());
    QVERIFY(packets.size() >= 1);

    // The window's success text and the server's list of messages come from two sides, so the
    // message may turn up in the list a little later.
    QVERIFY(QTest::qWaitFor([&] { return server.messages().size() == 1; }, 10000));
    const QJsonObject m = server.messages().at(0);
    QCOMPARE(m.value("mail_from").toString(), "zoe@kennel.example");
    QCOMPARE(m.value("rcpt_tos").toArray(), QJsonArray{kFeedback});
    QCOMPARE(SmtpServer::header(m, "From"), "Zoë Brontë <zoe@kennel.example>");
    QCOMPARE(SmtpServer::header(m, "To"), kFeedback);
    QCOMPARE(SmtpServer::header(m, "Reply-To"), "zoe@kennel.example");
    QCOMPARE(SmtpServer::header(m, "Subject"), "Welpen für Grüße — 子犬");
    QCOMPARE(m.value("charset").toString(), "utf-8");
    // Line breaks arrive as CRLF although the box held plain LF, as SMTP requires.
    QCOMPARE(m.value("body").toString(), "Line one\r\nÄrger mit dem Wurf\r\n.\r\nend");
    // The raw message is plain ASCII: every non-ASCII character travels encoded.
    const QString raw = m.value("data").toString();
    QVERIFY(std::all_of(raw.begin(), raw.end(), [](QChar c) { return c.unicode() < 0x80; }));
  }

  // A line break pasted into a one-line box becomes a space: no header can be added.
  void lineBreaksInBoxesAddNoHeaders_data() {
    // Each row puts a different kind of line break before a text that looks like a header.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("expectedSubject");
    // CR and LF together become one space, not two.
    QTest::newRow("CRLF in the subject") << "Ann" << "Hello\r\nBcc: victim@example.com"
                                         << "Hello Bcc: victim@example.com";
    QTest::newRow("LF in the subject") << "Ann" << "Hello\nBcc: victim@example.com" << "Hello Bcc: victim@example.com";
    // The break is in the name this time, so the subject passes through as typed and the check
    // that matters is the one on From.
    QTest::newRow("CR in the name") << "Ann\rBcc: victim@example.com" << "Hi" << "Hi";
    QTest::newRow("Unicode line separator") << "Ann" << QString("Hi\u2028Bcc: victim@example.com")
                                            << "Hi Bcc: victim@example.com";
  }

  void lineBreaksInBoxesAddNoHeaders() {
    QFETCH(QString, name);
    QFETCH(QString, subject);
    QFETCH(QString, expectedSubject);
    SmtpServer server;
    Window w(settingsFor(server.port()));
    w.fill(name, "ann@kennel.example", subject, "Body");
    w.click("btnConnect");
    QVERIFY(w.waitConnected());
    w.click("btnSend");
    QVERIFY(w.waitFor(1, kSuccess));
    QVERIFY(QTest::qWaitFor([&] { return server.messages().size() == 1; }, 10000));
    const QJsonObject m = server.messages().at(0);
    // No Bcc header may exist, and the list of recipients must hold the feedback address alone,
    // since a recipient could be added without a header to show for it.
    QCOMPARE(SmtpServer::headerCount(m, "Bcc"), 0);
    QCOMPARE(m.value("rcpt_tos").toArray(), QJsonArray{kFeedback});
    QCOMPARE(SmtpServer::header(m, "Subject"), expectedSubject);
    // Only the end is compared, because the name before the address differs from row to row.
    QVERIFY(SmtpServer::header(m, "From").endsWith("<ann@kennel.example>"));
  }

  void refusedRecipient() {
    // The server is told to refuse the very address the settings send to, so connecting works and
    // the failure comes only after Send.
    SmtpServer server({"--refuse", kFeedback});
    Window w(settingsFor(server.port()));
    w.fill("Ann", "ann@kennel.example", "Hi", "Body");
    w.click("btnConnect");
    QVERIFY(w.waitConnected());
    w.click("btnSend");
    QVERIFY(w.waitFor(1, "Mail RECP not found"));
    QVERIFY(w.waitNotConnected());
    // The panel keeps its short text, while the server's own reply, with its code 550, goes into
    // the tool tip.
    QVERIFY(w.form.findChild<QLabel*>("statuspanel1")->toolTip().contains("550"));
    // Gives a message sent by mistake time to reach the list before the list is checked to be
    // empty.
    QTest::qWait(100);
    QCOMPARE(server.messages().size(), 0);
  }

  void absentServer() {
    Window w(settingsFor(closedPort()));
    w.fill("Ann", "ann@kennel.example", "Hi", "Body");
    w.click("btnConnect");
    QVERIFY(w.waitFor(1, "Connection Failure"));
    QVERIFY(w.waitNotConnected());
  }

  void startTlsWithATrustedCertificate() {
    SelfSignedCertificate certificate;
    SmtpServer server({"--cert", certificate.cert(), "--key", certificate.key()});
    MailSettings settings = settingsFor(server.port());
    // The certificate signs itself, so it also serves as the authority the client is told to
    // trust.
    settings.caFile = certificate.cert();
    Window w(settings);
    w.fill("Ann", "ann@kennel.example", "Over TLS", "Body");
    w.click("btnConnect");
    QVERIFY(w.waitConnected());
    w.click("btnSend");
    QVERIFY(w.waitFor(1, kSuccess));
    QVERIFY(QTest::qWaitFor([&] { return server.messages().size() == 1; }, 10000));
    // Success alone would not show that the connection was encrypted; the server records that with
    // the message.
    QVERIFY(server.messages().at(0).value("tls").toBool());
  }

  void startTlsWithAnUntrustedCertificateFails() {
    SelfSignedCertificate certificate;
    SmtpServer server({"--cert", certificate.cert(), "--key", certificate.key()});
    // The same kind of server as in the test before, but caFile is left unset, so nothing vouches
    // for the certificate. The failure must come while connecting, before any message is handed
    // over.
    Window w(settingsFor(server.port()));
    w.fill("Ann", "ann@kennel.example", "Hi", "Body");
    w.click("btnConnect");
    QVERIFY(w.waitFor(1, "Connection Failure"));
    QVERIFY(w.waitNotConnected());
    QCOMPARE(server.messages().size(), 0);
  }

  void login_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("status");
    QTest::newRow("right password") << "s3cret" << kSuccess;
    QTest::newRow("wrong password") << "guess" << "Authentication Failure";
  }

  // Runs once for each row of login_data. The login happens as part of connecting, so a wrong
  // password never gets as far as the connected state.
  void login() {
    QFETCH(QString, password);
    QFETCH(QString, status);
    SelfSignedCertificate certificate;
    SmtpServer server({"--cert", certificate.cert(), "--key", certificate.key(), "--login", "breeder:s3cret"});
    MailSettings settings = settingsFor(server.port());
    settings.caFile = certificate.cert();
    settings.user = "breeder";
    settings.password = password;
    Window w(settings);
    w.fill("Ann", "ann@kennel.example", "Hi", "Body");
    w.click("btnConnect");
    // Only the right password leads to a connection to wait for and a Send to click. For the wrong
    // one the click on Connect already brings the expected status.
    if (status == kSuccess) {
      QVERIFY2(w.waitConnected(), qPrintable(w.form.client().lastError()));
      w.click("btnSend");
    }
    QVERIFY2(w.waitFor(1, status), qPrintable(w.form.statusText(1) + " " + w.form.client().lastError()));
    QVERIFY(w.waitNotConnected());
  }

  // With security "none" the password would travel in clear: it is not sent at all.
  void noPasswordOverAPlainConnection() {
    // The server is given no login to check, so the failure has to come from the client's own
    // refusal, which the tool tip confirms.
    SmtpServer server;
    MailSettings settings = settingsFor(server.port(), Security::None);
    settings.user = "breeder";
    settings.password = "s3cret";
    Window w(settings);
    w.fill("Ann", "ann@kennel.example", "Hi", "Body");
    w.click("btnConnect");
    QVERIFY(w.waitFor(1, "Authentication Failure"));
    QVERIFY(w.form.findChild<QLabel*>("statuspanel1")->toolTip().contains("not sent"));
  }

  void sendBeforeConnecting() {
    Window w(settingsFor(closedPort()));
    w.click("btnSend");
    // Read without waiting: the window must refuse within the click itself and not try the network
    // first.
    QCOMPARE(w.form.statusText(1), "Connection Required");
  }

  void disconnectWhileNotConnected() {
    Window w(settingsFor(closedPort()));
    QString shown;
    // The click below opens a modal message box and does not return until it is closed. This timer
    // is set beforehand so that it fires inside the box's own event loop, reads the text and
    // accepts the box. Without it the test would hang.
    QTimer::singleShot(0, [&] {
      (void)QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }, 5000);
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // If no box appears, shown stays empty and the comparison at the end fails.
      if (!box) return;
      shown = box->text();
      box->accept();
    });
    w.click("BitBtn1");
    QCOMPARE(shown, "You aren't connected to any servers");
  }

  void headerIncompleteWithoutASenderAddress() {
    SmtpServer server;
    Window w(settingsFor(server.port()));
    // Connecting needs no sender address; it is asked for only at Send.
    w.fill("Ann", "", "Hi", "Body");
    w.click("btnConnect");
    QVERIFY(w.waitConnected());
    w.click("btnSend");
    QCOMPARE(w.form.statusText(1), "Header Incomplete");
    // The refused send leaves the connection open, so it has to be ended by hand here.
    w.click("BitBtn1");
    QVERIFY(w.waitNotConnected());
  }

  // After "Clear Entries" the tool bar's "Connect " still reaches the set server, while the
  // menu's "Connect" takes the emptied server box and fails.
  void clearEntries() {
    SmtpServer server;
    Window w(settingsFor(server.port()));
    w.fill("Ann", "ann@kennel.example", "Hi", "Body");
    w.menu("ClearEntries1");
    for (const char* name : {"txtFromName", "txtFromAddress", "txtSubject", "txtMailServer", "txtToAddress"})
      QVERIFY2(w.box(name)->text().isEmpty(), name);
    // The message body is not among the entries that are cleared, so a long text is not lost with
    // them.
    QCOMPARE(w.form.findChild<QPlainTextEdit*>("memoBody")->toPlainText(), "Body");
    // The menu goes first, so its failure also shows that a later connection from the tool bar
    // still works in the same window.
    w.menu("Connect1");
    QVERIFY(w.waitFor(1, "Invalid Server"));
    w.click("btnConnect");
    QVERIFY(w.waitConnected());
    w.menu("Disconnect1");
    QVERIFY(w.waitNotConnected());
  }

  void closingTheWindowEndsTheConnection() {
    SmtpServer server;
    Window w(settingsFor(server.port()));
    w.fill("Ann", "ann@kennel.example", "Hi", "Body");
    w.click("btnConnect");
    QVERIFY(w.waitConnected());
    w.click("btnExit");
    QVERIFY(w.waitNotConnected());
    // The form object outlives its closing, so what was typed is still there to be read.
    QCOMPARE(w.box("txtSubject")->text(), "Hi");
  }

  void withoutAServerTheWindowSaysSo() {
    // Default settings name no server. The note checked here is the one that startsReady finds
    // hidden when a server is set.
    Window w{MailSettings{}};
    auto* note = w.form.findChild<QLabel*>("setuplabel");
    QVERIFY(!note->isHidden());
    QVERIFY(note->text().startsWith("No feedback server is set up"));
    w.click("btnConnect");
    // Read straight after the click: with no host to try, the refusal comes at once.
    QCOMPARE(w.form.statusText(1), "Invalid Server");
    QCOMPARE(w.form.status2Text(), "Not Connected");
  }
};

// The class is declared with Q_OBJECT in a source file, so the generated moc code has to be
// included below it, after the full class is known.
TOBRIN_TEST_MAIN("feedback_mail", FeedbackMailTest)
#include "feedback_mail_test.moc"

// Where feedback goes: the settings file in the XDG config folder, each value overridden by
// its environment variable, the "nothing set up" default, and a password that is only taken
// from a file no one else can read.

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "mail/mail_settings.h"

using namespace tobrin::mail;

namespace {

// init() clears these before every test. A variable that a test sets but that is absent here would
// leak into the tests after it.
const char* const kVariables[] = {"TOBRIN_SMTP_HOST", "TOBRIN_SMTP_PORT",     "TOBRIN_SMTP_SECURITY",
                                  "TOBRIN_SMTP_CA_FILE", "TOBRIN_SMTP_USER", "TOBRIN_SMTP_PASSWORD",
                                  "TOBRIN_FEEDBACK_TO"};

// Replaces the settings file with exactly these values and permissions. The old file goes first,
// because QSettings would otherwise keep its keys beside the new ones.
void writeSettings(const QMap<QString, QString>& values, QFile::Permissions permissions) {
  QFile::remove(MailSettings::filePath());
  {
    // QSettings writes the file at the latest in its destructor, so it needs its own block: the
    // permissions below must be applied to the finished file.
    QSettings file(MailSettings::filePath(), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it) file.setValue(it.key(), it.value());
  }
  QFile::setPermissions(MailSettings::filePath(), permissions);
}

// Mode 0600, under which load() accepts a password.
constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner;
// Mode 0644: still writable by the owner alone, but readable by everyone.
constexpr QFile::Permissions kShared = kPrivate | QFile::ReadGroup | QFile::ReadOther;

}  // namespace

class MailSettingsTest : public QObject {
  Q_OBJECT

  QTemporaryDir config_;

 private slots:
  // This must run before anything calls filePath(), because init() deletes the file at that path.
  // Without the temporary folder that would be the user's own settings file.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }

  // Qt Test calls this before every test function and again before every data row, so each starts
  // with no file and no variable set.
  void init() {
    for (const char* variable : kVariables) qunsetenv(variable);
    QFile::remove(MailSettings::filePath());
  }

  void nothingSetUpByDefault() {
    QVERIFY(MailSettings::filePath().startsWith(config_.path() + "/tobrin/"));
    const MailSettings s = MailSettings::load();
    QVERIFY(!s.isSetUp());
    // Port 25 with StartTls is also what load() falls back to on bad values, see
    // badValuesAreNamed().
    QCOMPARE(s.port, 25);
    QCOMPARE(s.security, Security::StartTls);
    // Having no settings at all is a normal state, not one to warn about.
    QVERIFY(s.warning.isEmpty());
  }

  void fromTheFile() {
    writeSettings({{"smtp/host", "mail.kennel.example"},
                   {"smtp/port", "587"},
                   {"smtp/security", "starttls"},
                   {"smtp/user", "breeder"},
                   {"smtp/password", "s3cret"},
                   {"feedback/to", "feedback@tobrin.test"},
                   {"feedback/reply_to", "office@kennel.example"}},
                  kPrivate);
    const MailSettings s = MailSettings::load();
    QVERIFY(s.isSetUp());
    QCOMPARE(s.host, "mail.kennel.example");
    QCOMPARE(s.port, 587);
    QCOMPARE(s.user, "breeder");
    QCOMPARE(s.password, "s3cret");
    QCOMPARE(s.feedbackTo, "feedback@tobrin.test");
    QCOMPARE(s.replyTo, "office@kennel.example");
    // No key sets contact here; it takes the value of feedback/to.
    QCOMPARE(s.contact, "feedback@tobrin.test");
    QVERIFY(s.warning.isEmpty());
  }

  // The password is dropped rather than used, and the warning tells the user how to cure it
  // without repeating the password itself.
  void passwordInAFileOthersCanReadIsIgnored() {
    writeSettings({{"smtp/host", "mail.kennel.example"}, {"smtp/user", "breeder"}, {"smtp/password", "s3cret"}},
                  kShared);
    const MailSettings s = MailSettings::load();
    QVERIFY(s.password.isEmpty());
    QVERIFY(s.warning.contains("chmod 600"));
    QVERIFY(!s.warning.contains("s3cret"));
  }

  // The field column is a key of the map built in the test, and expected is that field written as
  // text, so one test body serves values of different types.
  void environmentOverridesTheFile_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("host") << QByteArray("TOBRIN_SMTP_HOST") << QByteArray("127.0.0.1") << "host" << "127.0.0.1";
    QTest::newRow("port") << QByteArray("TOBRIN_SMTP_PORT") << QByteArray("2525") << "port" << "2525";
    // The value is in capitals and must still be understood as tls, so case does not matter.
    QTest::newRow("security tls") << QByteArray("TOBRIN_SMTP_SECURITY") << QByteArray("TLS") << "security" << "tls";
    QTest::newRow("security none") << QByteArray("TOBRIN_SMTP_SECURITY") << QByteArray("none") << "security" << "none";
    QTest::newRow("CA file") << QByteArray("TOBRIN_SMTP_CA_FILE") << QByteArray("/tmp/ca.pem") << "caFile" << "/tmp/ca.pem";
    QTest::newRow("user") << QByteArray("TOBRIN_SMTP_USER") << QByteArray("tester") << "user" << "tester";
    QTest::newRow("password") << QByteArray("TOBRIN_SMTP_PASSWORD") << QByteArray("pw") << "password" << "pw";
    QTest::newRow("feedback") << QByteArray("TOBRIN_FEEDBACK_TO") << QByteArray("t@x.example") << "feedbackTo"
                              << "t@x.example";
  }

  void environmentOverridesTheFile() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // Every field has a file value that differs from the expected one, so a row can pass only if
    // the environment won.
    writeSettings({{"smtp/host", "file.example"},
                   {"smtp/port", "25"},
                   {"smtp/security", "starttls"},
                   {"smtp/ca_file", "/file/ca.pem"},
                   {"smtp/user", "fileuser"},
                   {"smtp/password", "filepw"},
                   {"feedback/to", "file@x.example"}},
                  kPrivate);
    // The variable stays set when the test ends; the next init() removes it.
    qputenv(variable.constData(), value);
    const MailSettings s = MailSettings::load();
    // A field name missing from this map would read as an empty string and fail the comparison, as
    // no row expects an empty value.
    const QMap<QString, QString> read{{"host", s.host},
                                      {"port", QString::number(s.port)},
                                      {"security", s.security == Security::Tls    ? "tls"
                                                   : s.security == Security::None ? "none"
                                                                                  : "starttls"},
                                      {"caFile", s.caFile},
                                      {"user", s.user},
                                      {"password", s.password},
                                      {"feedbackTo", s.feedbackTo}};
    QCOMPARE(read.value(field), expected);
  }

  void tlsDefaultsToItsOwnPort() {
    // There is no file and no port variable, so the port follows from the security setting: 465
    // for tls instead of 25.
    qputenv("TOBRIN_SMTP_SECURITY", "tls");
    QCOMPARE(MailSettings::load().port, 465);
  }

  void badValuesAreNamed_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("security") << QByteArray("TOBRIN_SMTP_SECURITY") << QByteArray("ssl3");
    // 70000 is above 65535, the highest port number.
    QTest::newRow("port") << QByteArray("TOBRIN_SMTP_PORT") << QByteArray("70000");
  }

  void badValuesAreNamed() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    qputenv(variable.constData(), value);
    const MailSettings s = MailSettings::load();
    // The warning must quote the rejected value, so that the user can find it.
    QVERIFY2(s.warning.contains(QString::fromLatin1(value)), qPrintable(s.warning));
    // In both rows port and security end at their defaults; a bad value is not applied in part.
    QCOMPARE(s.port, 25);
    QCOMPARE(s.security, Security::StartTls);
  }
};

TOBRIN_TEST_MAIN("mail_settings", MailSettingsTest)
#include "mail_settings_test.moc"

// Choosing and preparing the database folder before the windows come up.

#include <QDir>
#include <QFile>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/start_database.h"
#include "data/new_database.h"
#include "tests/app/app_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

// Checks databaseFolder(), which picks the folder, and prepareDatabase(), which fills it with
// tables and returns whether it can be used. Each preparing test works in a temporary folder: it
// damages or ages the tables there, runs prepareDatabase() again and looks at the files, the
// fields and the message boxes that came up. A ModalScript answers those boxes and must exist
// before the call that shows them.
class StartDatabaseTest : public QObject {
  Q_OBJECT

 private slots:
  void folderChoice_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected");
    const QString fallback = QString::fromStdString(defaultDatabaseFolder());
    // The environment is set in this row too, which proves that the command line wins over it.
    QTest::newRow("command line") << QStringList{"tobrin", "--database", "/data/kennel"} << "/env/kennel"
                                  << "/data/kennel";
    QTest::newRow("command line with =") << QStringList{"tobrin", "--database=/data/k2"} << "" << "/data/k2";
    QTest::newRow("environment") << QStringList{"tobrin"} << "/env/kennel" << "/env/kennel";
    QTest::newRow("default") << QStringList{"tobrin"} << "" << fallback;
  }

  void folderChoice() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, expected);
    // Unset rather than left alone, because a value from the tester's own shell would otherwise
    // decide the rows that expect none.
    if (environment.isEmpty()) qunsetenv("TOBRIN_DATABASE");
    else qputenv("TOBRIN_DATABASE", environment.toUtf8());
    QCOMPARE(databaseFolder(arguments), expected);
    qunsetenv("TOBRIN_DATABASE");
  }

  void newDatabaseIsCreatedSilently() {
    QTemporaryDir dir;
    ModalScript script;
    QVERIFY(prepareDatabase(dir.filePath("kennel")));
    // Lets a window that was only scheduled come up, so that an empty list of seen windows means
    // something.
    QTest::qWait(20);
    QCOMPARE(script.seen, QStringList{});
    QVERIFY(QFile::exists(dir.filePath("kennel/dogdef.DBF")));
  }

  void someMissingTablesAreNamed() {
    QTemporaryDir dir;
    // The first run makes the complete set; removing two tables afterwards gives a folder that is
    // only partly filled, which is reported, unlike a new one.
    QVERIFY(prepareDatabase(dir.path()));
    QVERIFY(QFile::remove(dir.filePath("dogs.DBF")));
    QVERIFY(QFile::remove(dir.filePath("breeds.DBF")));
    ModalScript script;
    script.then("QMessageBox", pressOk);
    QVERIFY(prepareDatabase(dir.path()));
    QVERIFY(script.finished());
    const QString text = script.messages.value(0);
    // Either order of the two names is accepted.
    QVERIFY2(text.contains("breeds, dogs") || text.contains("dogs, breeds"), qPrintable(text));
    QVERIFY(QFile::exists(dir.filePath("dogs.DBF")));
  }

  void unusableFolderShowsTheTableError() {
    QTemporaryDir dir;
    // A plain file stands where a parent folder is needed, so "file/kennel" cannot be created,
    // whatever rights the tester has.
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModalScript script;
    script.then("QMessageBox", pressOk);
    QVERIFY(!prepareDatabase(dir.filePath("file/kennel")));
    QVERIFY(script.finished());
    QCOMPARE(script.seen, QStringList{"QMessageBox"});
  }

  // Preferences kept before the inbreeding generations and the pedigrees' paper could be set
  // gain the fields, empty, with every flag kept.
  void olderPreferencesGainTheGenerations() {
    QTemporaryDir dir;
    QVERIFY(prepareDatabase(dir.path()));
    const std::string folder = dir.path().toStdString() + "/";
    // A copy of the current layout without the two newer fields; the shared specification stays as
    // it is.
    TableSpec older = *findTable("dogdef");
    std::erase_if(older.fields, [](const FieldSpec& f) { return f.name == "COI_GEN" || f.name == "LETTER"; });
    QVERIFY(QFile::remove(dir.filePath("dogdef.DBF")));
    QVERIFY(createTable(folder, older).ok());
    {
      // Lives in a block of its own so that this Table is gone before prepareDatabase() works on
      // the same file.
      Table dogdef(older, folder);
      QVERIFY(dogdef.open().ok());
      QVERIFY(dogdef.append().ok());
      // This flag is the witness: "n" has to survive the change of layout, while the two added
      // fields come out empty.
      QVERIFY(dogdef.setText("HINTS", "n").ok());
      QVERIFY(dogdef.post().ok());
    }
    QVERIFY(prepareDatabase(dir.path()));
    Table dogdef(*findTable("dogdef"), folder);
    QVERIFY(dogdef.open().ok());
    for (const char* field : {"COI_GEN", "LETTER"}) {
      QVERIFY2(dogdef.hasField(field), field);
      QCOMPARE(dogdef.text(field), std::string());
    }
    QCOMPARE(dogdef.text("HINTS"), std::string("n"));
  }

  void startingContentNamesTheShippedFiles() {
    QTemporaryDir dir;
    QVERIFY(prepareDatabase(dir.path()));
    Table dogdef(*findTable("dogdef"), dir.path().toStdString() + "/");
    QVERIFY(dogdef.open().ok());
    // The fields hold full paths, and each has to lead to a file that exists on this machine.
    for (const char* field : {"EXAMPLE", "DEFSOUND", "SOUND_NAME"})
      QVERIFY2(QFile::exists(QString::fromStdString(dogdef.text(field))), field);
    dogdef.close();
  }
};

TOBRIN_TEST_MAIN("start_database", StartDatabaseTest)
#include "start_database_test.moc"

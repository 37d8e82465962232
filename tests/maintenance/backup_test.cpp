// Backup and restore through the utility screen: a folder and back byte for byte, the
// kinds left unchecked, a write-protected, missing or full target each failing before the
// earlier backup is touched, a damaged backup refused with the database unchanged, list
// names that would reach outside the two folders refused, and restore refused while the
// lock keeps the run browse-only.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <map>

#include "tests/runner/test_main.h"
#include "data/new_database.h"
#include "data/schema.h"
#include "data/table.h"
#include "maintenance/restore_commit.h"
#include "maintenance/utilities_form.h"
#include "tests/bench/bench_dogs.h"
#include "tests/maintenance/maintenance_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Boxes::seen holds one text per message box: the kind, "Message" or "Error", a space and then the
// text. A run that works shows two of these, a prompt and a closing message.
const QString kPut = QStringLiteral("Message Put a Formatted Disk in Target Drive.");
const QString kBackedUp = QStringLiteral("Message Backup Finished. Store Disk in a Safe Place.");
const QString kPlace = QStringLiteral("Message Place Backup Disk You Wish to Restore Data From in Source Drive.");
const QString kRestored = QStringLiteral("Message Restore Finished.");

// Every file of a folder with its bytes.
std::map<QString, QByteArray> filesOf(const QString& folder) {
  // The map is sorted by name, so two folders can be compared with == whatever order the file
  // system lists them in. That comparison notices added and lost files as well as changed bytes.
  std::map<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    QFile f(QDir(folder).filePath(name));
    // QVERIFY returns without a value and so cannot stand in a function that returns one; qFatal
    // stops the run instead.
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(name));
    files[name] = f.readAll();
  }
  return files;
}

QStringList namesOf(const std::map<QString, QByteArray>& files) {
  QStringList names;
  for (const auto& [name, bytes] : files) names << name;
  return names;
}

// The files the three lists name, by kind.
QStringList listed(DataModule1& data, bool dbf, bool dbt, bool mdx) {
  QStringList names;
  const bool wanted[3] = {dbf, dbt, mdx};
  Table* lists[3] = {&data.DBFs, &data.DBTs, &data.MDXs};
  for (int k = 0; k < 3; ++k) {
    if (!wanted[k]) continue;
    // The close() below matches this open(), so the helper leaves no extra holder on the list.
    if (!lists[k]->open().ok()) qFatal("cannot open a list");
    lists[k]->first();
    for (int64_t i = 0; i < lists[k]->recordCount(); ++i, lists[k]->next())
      names << QString::fromStdString(lists[k]->text("FILENAME"));
    lists[k]->close();
  }
  // Sorted the same way as the map in filesOf(), so the result can be compared directly with
  // namesOf().
  names.sort();
  return names;
}

// A small file system of its own, mounted for the test where the system allows it.
class SmallDisk {
 public:
  // Mounting needs privileges. Where it fails, path() is still an ordinary temporary folder, and
  // the tests ask mounted() before relying on the size or on a remount.
  explicit SmallDisk(const char* size) {
    const std::string options = std::string("size=") + size;
    mounted_ = ::mount("tmpfs", qPrintable(dir_.path()), "tmpfs", 0, options.c_str()) == 0;
  }
  // The destructor body runs before dir_ is destroyed, so the file system is gone before its
  // folder is deleted. MNT_DETACH lets the unmount succeed even while something still uses it.
  ~SmallDisk() {
    if (mounted_) ::umount2(qPrintable(dir_.path()), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  QString path() const { return dir_.path(); }
  // The files stay readable, so the earlier backup can still be compared after the failed one.
  bool remountReadOnly() {
    return ::mount("tmpfs", qPrintable(dir_.path()), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

// A limit on the size of any file this process writes: a full disk where no small file
// system can be mounted. Writes past it fail with EFBIG instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Ignored before the limit is lowered: by default SIGXFSZ ends the process at the first write
    // past the limit.
    old_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit changes. The hard limit stays, so the destructor may raise the soft one
    // again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, old_);
  }

 private:
  rlimit saved_{};
  // The handler in force before, put back once the old limit is restored.
  sighandler_t old_;
};

// A database with the utility screen open on it. Members are built in the order declared and
// destroyed in reverse, so db must stay ahead of form: the form takes db.data() when built and has
// to go before the database does.
struct Utility {
  Utility() : form(db.data()) { form.show(); }
  ~Utility() { form.hide(); }
  // click() calls the connected slots directly, so the tests look at the boxes and files as soon
  // as this returns.
  void backupTo(const QString& folder) {
    form.setTargetFolder(folder);
    form.backupstartbtn->click();
  }
  void restoreFrom(const QString& folder) {
    form.setSourceFolder(folder);
    form.restorestartbtn->click();
  }
  // The first argument picks the row of check boxes: true for those of the backup, false for those
  // of the restore. The two rows are independent.
  void setKinds(bool backup, bool dbf, bool dbt, bool mdx) {
    (backup ? form.targetdbfcheckbox : form.sourcedbfcheckbox)->setChecked(dbf);
    (backup ? form.targetdbtcheckbox : form.sourcedbtcheckbox)->setChecked(dbt);
    (backup ? form.targetmdxcheckbox : form.sourcemdxcheckbox)->setChecked(mdx);
  }
  TestDatabase db;
  Boxes boxes;
  Tutilities_form form;
};

// These are the suffixes of files not yet renamed into place and of the journal that tells a
// restore is under way; interruptedRestore() builds both by hand.
bool noTemporaries(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.tobrin-new"), QStringLiteral("*.tobrin-commit")}, QDir::Files).isEmpty();
}

}  // namespace

class BackupTest : public QObject {
  Q_OBJECT

 private slots:
  // Remembered folders go to a configuration folder of this run alone, so test runs side by
  // side never share the file.
  void initTestCase() {
    // This comes before the first QSettings object, which looks for its file below this folder
    // under the organization and application names set next.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("tobrin-test"));
    QCoreApplication::setApplicationName(QStringLiteral("maintenance_backup_test"));
    QSettings().clear();
  }

  void backupAndRestoreAreByteForByte() {
    Utility u;
    u.db.addDogs({"Ace", "Bella", "Cody"});
    QTemporaryDir stick;
    u.backupTo(stick.path());
    QCOMPARE(u.boxes.seen, (QStringList{kPut, kBackedUp}));
    const auto database = filesOf(u.db.folder());
    const auto backup = filesOf(stick.path());
    // The backup holds exactly the files the three lists name, no more and no fewer.
    QCOMPARE(namesOf(backup), listed(u.db.data(), true, true, true));
    for (const auto& [name, bytes] : backup) QVERIFY2(database.at(name) == bytes, qPrintable(name));
    // The bars are back at zero once the backup has finished.
    for (QProgressBar* b : {u.form.targetdbfbar, u.form.targetdbtbar, u.form.targetmdxbar}) QCOMPARE(b->value(), 0);

    // The database now differs from the backup in a table's length and in a field's value, so the
    // comparisons below cannot pass unless files were really replaced.
    u.db.addDogs({"Duke"});
    u.db.setFields(u.db.data().Dogdef, {{"GEST", "60"}});
    u.boxes.seen.clear();
    // Replacing the files must not cost the lock table any of its holders, so the count is
    // compared after the restore.
    const int secHolders = u.db.data().Dogsec.openCount();
    u.restoreFrom(stick.path());
    QCOMPARE(u.boxes.seen, (QStringList{kPlace, kRestored}));
    const auto restored = filesOf(u.db.folder());
    for (const auto& [name, bytes] : backup) QVERIFY2(restored.at(name) == bytes, qPrintable(name));
    QVERIFY(noTemporaries(u.db.folder()));
    // Duke, added after the backup, is gone again.
    QCOMPARE(recordCount(u.db.data().Dogs), 3);
    // 63 is the value from before the test set 60, brought back by the file.
    QCOMPARE(fieldText(u.db.data().Dogdef, "GEST"), std::string("63"));
    QCOMPARE(u.db.data().Dogsec.openCount(), secHolders);
    // Read without opening the table or moving in it: the restore must leave the lock table open
    // on its record.
    QCOMPARE(u.db.data().Dogsec.text("SEC"), std::string("n"));
    QVERIFY(u.db.data().DBFs.isOpen());
  }

  // The seasons, memo and index with them, go to the backup and come back by restore.
  void seasonsAreBackedUpAndRestored() {
    Utility u;
    Table& seasons = u.db.data().Seasons;
    u.db.append(seasons, {{{"DAM", "Willow"}, {"START", "2025-03-01"}, {"NOTES", "Short season."}}});
    QTemporaryDir stick;
    u.backupTo(stick.path());
    QCOMPARE(u.boxes.seen, (QStringList{kPut, kBackedUp}));
    for (const char* name : {"seasons.DBF", "seasons.DBT", "seasons.MDX"})
      QVERIFY2(QFile::exists(QDir(stick.path()).filePath(QString::fromLatin1(name))), name);
    // This season is newer than the backup, so the count of 1 below shows that the restore
    // replaced the table and did not add to it.
    u.db.append(seasons, {{{"DAM", "Amber"}, {"START", "2025-04-01"}}});
    u.boxes.seen.clear();
    u.restoreFrom(stick.path());
    QCOMPARE(u.boxes.seen, (QStringList{kPlace, kRestored}));
    QCOMPARE(recordCount(seasons), 1);
    QCOMPARE(fieldText(seasons, "DAM"), std::string("Willow"));
    QCOMPARE(fieldText(seasons, "NOTES"), std::string("Short season."));
  }

  // A backup from before the preferences kept the inbreeding generations and the pedigrees'
  // paper: its preferences gain both fields as they are restored, every flag kept.
  void olderPreferencesAreRestored() {
    Utility u;
    QTemporaryDir stick;
    u.backupTo(stick.path());
    {
      TableSpec older = *findTable("dogdef");
      // Without these two fields the table has the older layout. It is created in the backup
      // folder in place of the one just backed up.
      std::erase_if(older.fields, [](const FieldSpec& f) { return f.name == "COI_GEN" || f.name == "LETTER"; });
      QVERIFY(createTable(stick.path().toStdString(), older).ok());
      // The enclosing block ends this table's life before the restore reads the file.
      Table dogdef(older, stick.path().toStdString());
      QVERIFY(dogdef.open().ok());
      QVERIFY(dogdef.append().ok());
      QVERIFY(dogdef.setText("HINTS", "n").ok());
      QVERIFY(dogdef.post().ok());
    }
    u.boxes.seen.clear();
    u.restoreFrom(stick.path());
    QCOMPARE(u.boxes.seen, (QStringList{kPlace, kRestored}));
    Table& dogdef = u.db.data().Dogdef;
    // The restored table is opened with the current layout, so this succeeds only if the missing
    // fields were added.
    QVERIFY(dogdef.open().ok());
    QVERIFY(dogdef.hasField("COI_GEN") && dogdef.hasField("LETTER"));
    QCOMPARE(dogdef.text("HINTS"), std::string("n"));
    dogdef.close();
  }

  // A backup from before the password was kept as a hash: its lock table has no PWHASH,
  // and gains it as it is restored, with the clear password kept for its one use.
  void olderLockTableIsRestored() {
    Utility u;
    QTemporaryDir stick;
    u.backupTo(stick.path());
    {
      TableSpec older = *findTable("sec");
      // The layout without the hash. The record below therefore carries the password in PW alone.
      std::erase_if(older.fields, [](const FieldSpec& f) { return f.name == "PWHASH"; });
      QVERIFY(createTable(stick.path().toStdString(), older).ok());
      Table sec(older, stick.path().toStdString());
      QVERIFY(sec.open().ok());
      QVERIFY(sec.append().ok());
      QVERIFY(sec.setText("SEC", "y").ok());
      QVERIFY(sec.setText("AUTH", "e").ok());
      QVERIFY(sec.setText("PW", "OldDog").ok());
      QVERIFY(sec.post().ok());
    }
    u.boxes.seen.clear();
    u.restoreFrom(stick.path());
    QCOMPARE(u.boxes.seen, (QStringList{kPlace, kRestored}));
    Table& sec = u.db.data().Dogsec;
    // Unlike the preferences above, the lock table is not opened by the test: the restore has to
    // leave it open.
    QVERIFY(sec.isOpen());
    QVERIFY(sec.hasField("PWHASH"));
    QCOMPARE(sec.text("PW"), std::string("OldDog"));
    // With the hash field new and only PW filled in, the right password must still be accepted.
    QVERIFY(passwordIsRight(sec, Secret("OldDog")));
  }

  // A crash while the restored files replace the old ones: the next start finishes the
  // restore when its journal was complete, and otherwise keeps the old database.
  void interruptedRestore_data() {
    // The rows set up the states a crash can leave. What decides the outcome is whether the
    // journal is whole, not how many files were renamed.
    QTest::addColumn<int>("renamed");        // files already in place
    QTest::addColumn<bool>("journalWhole");  // the journal was written to its end
    QTest::addColumn<bool>("restored");
    QTest::newRow("journal cut short") << 0 << false << false;
    QTest::newRow("journal whole, nothing renamed") << 0 << true << true;
    // Five files have their final names and the rest still wait under .tobrin-new, a mixture that
    // belongs to neither database until the restore is finished.
    QTest::newRow("journal whole, some renamed") << 5 << true << true;
  }
  void interruptedRestore() {
    QFETCH(int, renamed);
    QFETCH(bool, journalWhole);
    QFETCH(bool, restored);
    Utility u;
    u.db.addDogs({"Ace", "Bella"});
    QTemporaryDir stick;
    u.backupTo(stick.path());
    u.form.hide();
    // The old database now has three dogs and the backup two, so the record count at the end tells
    // which of them survived.
    u.db.addDogs({"Cody"});
    const auto backup = filesOf(stick.path());
    const auto before = filesOf(u.db.folder());
    QString journal;
    int index = 0;
    for (const auto& [name, bytes] : backup) {
      const QString final = QDir(u.db.folder()).filePath(name);
      // The first files in name order, as many as renamed says, go straight to their final names;
      // the others are written beside them with the suffix. With renamed at 5, index 0 to 4 are in
      // place and index 5 is the first one waiting.
      QFile f(index++ < renamed ? final : final + ".tobrin-new");
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(bytes);
      // The journal has one line for each final path, including files already renamed.
      journal += final + "\n";
    }
    // The closing line proves that the journal was written completely. Cut to half its length
    // below, it lacks this line, and the restore must then be abandoned.
    journal += "end\n";
    QFile marker(QDir(u.db.folder()).filePath("tobrin-restore.tobrin-commit"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write((journalWhole ? journal : journal.left(journal.size() / 2)).toUtf8());
    marker.close();
    // The next start: nothing is open yet.
    for (const auto& table : u.db.data().tables()) table->closeAll();
    QVERIFY(finishInterruptedRestore(u.db.folder().toStdString()).ok());
    // Every table has to open, which a mixture of old and new tables, memos and indexes could
    // prevent.
    for (const auto& table : u.db.data().tables()) {
      QVERIFY2(table->open().ok(), table->name().c_str());
      table->close();
    }
    const auto after = filesOf(u.db.folder());
    QVERIFY2(noTemporaries(u.db.folder()), qPrintable(QDir(u.db.folder()).entryList({"*.tobrin-*"}).join(" ")));
    // Each file must be wholly from one side: the backup's bytes after a finished restore, the
    // earlier ones after an abandoned one.
    for (const auto& [name, bytes] : backup) QVERIFY2(after.at(name) == (restored ? bytes : before.at(name)), qPrintable(name));
    QCOMPARE(recordCount(u.db.data().Dogs), restored ? 2 : 3);
    QVERIFY(u.db.data().Dogsec.open().ok());
  }

  void uncheckedKindsAreSkipped_data() {
    QTest::addColumn<bool>("dbf");
    QTest::addColumn<bool>("dbt");
    QTest::addColumn<bool>("mdx");
    QTest::newRow("tables only") << true << false << false;
    QTest::newRow("memos only") << false << true << false;
    QTest::newRow("indexes only") << false << false << true;
    QTest::newRow("memos and indexes") << false << true << true;
    QTest::newRow("none") << false << false << false;
  }
  void uncheckedKindsAreSkipped() {
    QFETCH(bool, dbf);
    QFETCH(bool, dbt);
    QFETCH(bool, mdx);
    Utility u;
    // stick receives the partial backup; again receives a full one, from which the unchecked kinds
    // are then deleted.
    QTemporaryDir stick, again;
    u.setKinds(true, dbf, dbt, mdx);
    u.backupTo(stick.path());
    QCOMPARE(u.boxes.seen, (QStringList{kPut, kBackedUp}));
    // With nothing checked both sides are empty, so the folder must stay empty too.
    QCOMPARE(namesOf(filesOf(stick.path())), listed(u.db.data(), dbf, dbt, mdx));

    // Restore reads only its own checked kinds: the others may be missing from the backup.
    u.setKinds(true, true, true, true);
    u.backupTo(again.path());
    const QStringList all = listed(u.db.data(), true, true, true);
    const QStringList kept = listed(u.db.data(), dbf, dbt, mdx);
    for (const QString& name : all)
      if (!kept.contains(name)) QVERIFY(QFile::remove(QDir(again.path()).filePath(name)));
    u.db.setFields(u.db.data().Dogdef, {{"GEST", "60"}});
    u.boxes.seen.clear();
    u.setKinds(false, dbf, dbt, mdx);
    u.restoreFrom(again.path());
    QCOMPARE(u.boxes.seen, (QStringList{kPlace, kRestored}));
    // GEST is stored in a table file. It returns to 63 only when tables are among the restored
    // kinds; otherwise the 60 set above stays.
    QCOMPARE(fieldText(u.db.data().Dogdef, "GEST"), std::string(dbf ? "63" : "60"));
  }

  // With no kind checked there is nothing to copy, so neither run may complain about the folder
  // and both end with their usual closing message.
  void allUncheckedShowsBothMessagesEvenWithoutAFolder() {
    Utility u;
    u.setKinds(true, false, false, false);
    u.setKinds(false, false, false, false);
    u.backupTo(QStringLiteral("/nonexistent/tobrin"));
    u.restoreFrom(QStringLiteral("/nonexistent/tobrin"));
    QCOMPARE(u.boxes.seen, (QStringList{kPut, kBackedUp, kPlace, kRestored}));
  }

  // Each failure comes before any file of the earlier backup is replaced, and leaves no
  // temporary file behind.
  void failedBackupKeepsTheEarlierOne_data() {
    QTest::addColumn<QString>("medium");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("write-protected") << "read-only" << "I/O Error 19 - Disk Write Protect is on.";
    QTest::newRow("missing") << "missing" << "I/O Error 21 - No Disk in Target Drive.";
    QTest::newRow("full") << "full" << "I/O Error 112 - Disk is Full.";
  }
  void failedBackupKeepsTheEarlierOne() {
    QFETCH(QString, medium);
    QFETCH(QString, firstLine);
    Utility u;
    u.db.addDogs({"Ace", "Bella"});
    // The size must hold the first backup of two dogs but not the later one of 3000.
    SmallDisk disk("400k");
    QString target = disk.path();
    // The folder does not exist. The earlier backup lies one level up, where the test can still
    // compare it.
    if (medium == "missing") target += QStringLiteral("/unplugged");
    u.backupTo(disk.path());
    QCOMPARE(u.boxes.seen, (QStringList{kPut, kBackedUp}));
    const auto earlier = filesOf(disk.path());

    // Declared outside the branches so that the limit lasts through the backup, and owned by a
    // pointer so that it is also lifted if a check returns early.
    std::unique_ptr<FileSizeLimit> limit;
    if (medium == "read-only") {
      // Three ways to a write-protected target: remount it read-only, or take away the write
      // permission of the folder, or skip the row. The permission is no use for root, who may
      // write regardless.
      if (disk.mounted()) QVERIFY(disk.remountReadOnly());
      else if (::geteuid() != 0) QVERIFY(QFile(disk.path()).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
      else QSKIP("a write-protected folder needs a mounted file system or a user other than root");
    } else if (medium == "full") {
      // A dog list larger than the room left on the disk (or than the file size limit).
      buildDogs(u.db.folder().toStdString(), *findTable("dogs"), 3000);
      // Without a mounted disk no file may grow past 300 * 1024 = 307200 bytes, which the large
      // dog list is to exceed.
      if (!disk.mounted()) limit = std::make_unique<FileSizeLimit>(300 * 1024);
    }
    u.boxes.seen.clear();
    u.backupTo(target);
    // Lifted before the checks, so that nothing after the backup runs under it.
    limit.reset();
    QCOMPARE(u.boxes.seen.size(), 2);
    QCOMPARE(u.boxes.seen.at(0), kPut);
    const QString error = u.boxes.seen.at(1);
    // The line break is part of the comparison: the known error line must stand alone, with
    // further text below it.
    QVERIFY2(error.startsWith(QStringLiteral("Error ") + firstLine + QLatin1Char('\n')), qPrintable(error));
    // The same names with the same bytes: the failed run neither changed, removed nor added a
    // file.
    QCOMPARE(filesOf(disk.path()), earlier);
    QVERIFY(noTemporaries(disk.path()));
  }

  void damagedBackupIsRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("says");
    // The last 100 bytes are cut off.
    QTest::newRow("table cut short") << "dogs.DBF" << "cut" << "is damaged or incomplete";
    QTest::newRow("memo file missing") << "dogs.DBT" << "remove" << "the file does not exist";
    // Up to 64 bytes at the start are overwritten; the length stays the same, so the size alone
    // does not give the damage away.
    QTest::newRow("index overwritten") << "sires.MDX" << "garbage" << "is damaged or incomplete";
    QTest::newRow("lock table overwritten") << "sec.DBF" << "garbage" << "is damaged or incomplete";
  }
  void damagedBackupIsRefused() {
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(QString, says);
    Utility u;
    u.db.addDogs({"Ace", "Bella", "Cody"});
    QTemporaryDir stick;
    u.backupTo(stick.path());
    const QString damaged = QDir(stick.path()).filePath(file);
    if (damage == "remove") {
      QVERIFY(QFile::remove(damaged));
    } else {
      QFile f(damaged);
      // ReadWrite without Truncate keeps the rest of the file as it was. Leaving the block closes
      // the file, so the damage is on disk before the restore reads it.
      QVERIFY(f.open(QIODevice::ReadWrite));
      const qint64 size = f.size();
      if (damage == "cut") QVERIFY(f.resize(size - 100));
      else f.write(QByteArray(static_cast<int>(qMin<qint64>(size, 64)), '\x7f'));
    }
    // The live database now has four dogs and the backup three, so even a partly done restore
    // would show.
    u.db.addDogs({"Duke"});
    const auto before = filesOf(u.db.folder());
    u.boxes.seen.clear();
    u.restoreFrom(stick.path());
    QCOMPARE(u.boxes.seen.size(), 2);
    QVERIFY2(u.boxes.seen.at(1).startsWith("Error ") && u.boxes.seen.at(1).contains(says), qPrintable(u.boxes.seen.at(1)));
    QCOMPARE(filesOf(u.db.folder()), before);
    QCOMPARE(recordCount(u.db.data().Dogs), 4);
    // The refusal must leave the lock table open, also when the backup's own lock table is the
    // damaged file.
    QVERIFY(u.db.data().Dogsec.isOpen());
  }

  void hostileListNamesAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    QTest::newRow("parent folder") << "../evil.DBF" << "a path, not a plain file name";
    QTest::newRow("absolute path") << "/etc/passwd" << "a path, not a plain file name";
    // The name contains a single backslash, which counts as a path separator although it is none
    // on Linux.
    QTest::newRow("sub folder") << "sub\\x.DBF" << "a path, not a plain file name";
    QTest::newRow("dot dot") << ".." << "a folder, not a file";
    QTest::newRow("drive") << "C:dogs.DBF" << "a drive or device name";
    QTest::newRow("empty") << "" << "an empty name";
  }
  void hostileListNamesAreRefused() {
    QFETCH(QString, name);
    QFETCH(QString, why);
    Utility u;
    // The form is hidden while its list is changed and shown again before the backup starts.
    u.form.hide();
    u.db.append(u.db.data().DBFs, {{{"FILENAME", name.toStdString()}}});
    u.form.show();
    // The new record was appended last, so its number equals the record count.
    const int record = static_cast<int>(recordCount(u.db.data().DBFs));
    QTemporaryDir stick;
    u.backupTo(stick.path());
    u.restoreFrom(stick.path());
    // Each arg() call searches the text already filled in, so a test name containing a marker such
    // as %2 would be replaced by mistake.
    const QString refused = QStringLiteral("Error The backup list \"DBFnames\" names \"%1\" in record %2: %3. Nothing was "
                                           "copied; correct the list first.")
                                .arg(name)
                                .arg(record)
                                .arg(why);
    // Backup and restore both check the names. The restore finds an empty source folder, yet it
    // must report the name and not the missing files.
    QCOMPARE(u.boxes.seen, (QStringList{kPut, refused, kPlace, refused}));
    // The list's other names are ordinary ones, but a single bad name stops the copying of all of
    // them.
    QVERIFY(filesOf(stick.path()).empty());
  }

  // Only the locked state refuses a restore. With the lock off, or once the password has been
  // given, the button works.
  void lockAtBrowseOnlyRefusesRestore_data() {
    QTest::addColumn<LockState>("state");
    QTest::addColumn<bool>("restore");
    QTest::newRow("off") << LockState::Off << true;
    QTest::newRow("locked") << LockState::Locked << false;
    QTest::newRow("authorised") << LockState::Authorised << true;
  }
  void lockAtBrowseOnlyRefusesRestore() {
    QFETCH(LockState, state);
    QFETCH(bool, restore);
    Utility u;
    u.form.hide();
    setLock(u.db.data(), state, "Rex");
    u.form.show();
    QCOMPARE(u.form.restorestartbtn->isEnabled(), restore);
    // The tooltip gives the reason exactly when the button is disabled.
    QCOMPARE(u.form.restorestartbtn->toolTip().contains("needs the password"), !restore);
    // A backup changes nothing in the database and stays available in every lock state.
    QVERIFY(u.form.backupstartbtn->isEnabled());
  }

  void foldersAreRememberedAcrossRuns() {
    QTemporaryDir stick;
    {
      // The block destroys this screen before the next one is built, so the folders found below
      // can only come from the stored settings.
      Utility u;
      u.backupTo(stick.path());
      u.form.setSourceFolder(stick.path() + "/other");
      // The source folder does not exist. With no kind checked the restore never needs it, while
      // the click still runs the action after which the folder is remembered.
      u.setKinds(false, false, false, false);
      u.form.restorestartbtn->click();
    }
    Utility next;
    QCOMPARE(next.form.targetFolder(), stick.path());
    QCOMPARE(next.form.sourceFolder(), stick.path() + "/other");
  }

  void errorListToggles() {
    Utility u;
    QVERIFY(!u.form.errorpanel->isVisible());
    QCOMPARE(u.form.errorbtn->toolTip(), QStringLiteral("Toggles Error List on and off ..."));
    u.form.errorbtn->click();
    QVERIFY(u.form.errorpanel->isVisible());
    QCOMPARE(u.form.errorlist->toPlainText().split('\n'),
             (QStringList{"I/O Error 19 - Disk Write Protect is on.", "I/O Error 21 - No Disk in Target Drive.",
                          "I/O Error 112 - Disk is Full.", "Hint...............", "Format Disk with Full Format. DONOT use ",
                          "Quick format. Bad Sectors  on disk may ", "not be found."}));
    // The text widget receives its mouse events on the viewport, so the click is sent there.
    // Clicking the list closes it just as the button does.
    QTest::mouseClick(u.form.errorlist->viewport(), Qt::LeftButton);
    QVERIFY(!u.form.errorpanel->isVisible());
    // The panel was closed by the click on the list, so the first press must open it and the
    // second close it. A button out of step with the panel would leave it visible.
    u.form.errorbtn->click();
    u.form.errorbtn->click();
    QVERIFY(!u.form.errorpanel->isVisible());
  }

 private:
  QTemporaryDir config_;
};

TOBRIN_TEST_MAIN("backup", BackupTest)
#include "backup_test.moc"

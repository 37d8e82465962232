// Bulk deletion: the eighteen boxes in order, each checked table confirmed on its own
// with the exact texts, Yes emptying and No keeping, every processed box cleared, a table
// another program holds stopping the run there, the warning note on every opening, and
// the screen refused while the lock keeps the run browse-only.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "maintenance/deletemenu_form.h"
#include "maintenance/help03_form.h"
#include "tests/maintenance/maintenance_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Runs the deletion screen against a small database built afresh for each test, then looks at what
// is left in the tables. DeleteMenu puts the database, the scripted message boxes and the form
// together; a test ticks boxes by object name, may queue Yes or No answers, and clicks the delete
// button. Afterwards it reads the texts that came up, the record counts and the boxes still
// ticked. OtherProgram adds a real second process for the case of a table in use. A name that
// matches no box ends the program at once instead of handing on a null pointer.
QCheckBox* box(Tdeletemenu_form& form, const char* name) {
  auto* b = form.findChild<QCheckBox*>(QString::fromLatin1(name));
  if (!b) qFatal("no box %s", name);
  return b;
}

// The names come in the order of form.checkboxes, not in the order of ticking, so a list compared
// with them has to follow the form.
QStringList checkedBoxes(Tdeletemenu_form& form) {
  QStringList names;
  for (QCheckBox* b : form.checkboxes)
    if (b->isChecked()) names << b->objectName();
  return names;
}

// Another process holding a table file open the way Tobrin does (a shared lock on the
// whole .DBF), until the holder goes.
class OtherProgram {
 public:
  // Returns only after the child has reported over the pipe that it holds the lock, so a click
  // right after construction is sure to meet it. The path is converted before the fork, which
  // leaves the child nothing but plain system calls to make.
  explicit OtherProgram(const QString& dbfPath) {
    int ready[2];
    if (::pipe(ready) != 0) qFatal("pipe");
    const QByteArray path = dbfPath.toLocal8Bit();
    pid_t child = ::fork();
    if (child == 0) {
      const int fd = ::open(path.constData(), O_RDONLY);
      // Zeroed start and length make the lock run from the first byte to the end of the file,
      // however far it grows. F_OFD_SETLK also requires l_pid to be zero.
      struct flock lock {};
      lock.l_type = F_RDLCK;
      lock.l_whence = SEEK_SET;
      // The call does not wait: a conflicting lock gives 'n' at once, and so does a file that
      // could not be opened, for which fcntl is skipped.
      const char ok = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
      (void)::write(ready[1], &ok, 1);
      // The lock lasts as long as this descriptor stays open, so the child has to stay alive, and
      // it must not return into the test code it was forked from.
      for (;;) ::pause();
    }
    pid_ = child;
    // Starts as 'n', so a read that delivers nothing counts as a failure.
    char ok = 'n';
    (void)::read(ready[0], &ok, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (ok != 'y') qFatal("the other program could not open %s", path.constData());
  }
  // SIGKILL ends the paused child and the kernel drops the lock with its descriptor. Waiting for
  // the child means the lock is gone when the destructor returns, and no zombie is left.
  ~OtherProgram() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// Members are built in declaration order and destroyed in reverse, so db has to stand before form,
// which is constructed on its data. Two dogs, one sire and one pup are the counts the tests start
// from; the breeds are those already in a new database.
struct DeleteMenu {
  DeleteMenu() : form(db.data()) {
    db.addDogs({"Ace", "Bella"});
    db.append(db.data().Sires, {{{"REG_NAME", "Ace"}}});
    db.append(db.data().Pups, {{{"NAME", "Pup one"}}});
  }
  TestDatabase db;
  Boxes boxes;
  Tdeletemenu_form form;
};

}  // namespace

// Each test function, and each data row, makes its own DeleteMenu, so records deleted in one are
// back in the next.
class DeleteMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void boxesInOrder() {
    DeleteMenu m;
    QStringList names, captions;
    for (QCheckBox* b : m.form.checkboxes) {
      names << b->objectName();
      captions << b->text();
      QVERIFY(!b->isChecked());
    }
    QCOMPARE(names, (QStringList{"DogsCheckbox", "damscheckbox", "SiresCheckBox", "MatingsCheckBox", "PupsCheckBox",
                                 "MedicalCheckbox", "ShowsCheckBox", "ObtainedCheckBox", "BreedsCheckBox",
                                 "StatusCheckBox", "WaitingCheckBox", "VetCheckBox", "VendorCheckBox",
                                 "ContactCheckBox", "ExpenseCheckBox", "TripCheckBox", "FemaleCheckBox",
                                 "MaleCheckBox", "SeasonsCheckBox"}));
    QCOMPARE(captions, (QStringList{"Dog List", "Dam Records", "Sire Records", "Mating Records", "Pup Records",
                                    "Medical Records", "Dog Shows", "Acquired List", "Breed List", "Status List",
                                    "Waiting List", "Vet /Clinic List", "Vendor List", "Contact List",
                                    "Expense Records", "Trip Records", "Female Dog Records", "Male Dog  Records",
                                    "Season Records"}));
    QCOMPARE(m.form.windowTitle(), QStringLiteral("Delete ALL Records in File"));
    QCOMPARE(m.form.Deletebtn->text(), QStringLiteral("Delete Records in Checked Files"));
    QCOMPARE(m.form.Closebtn->text(), QStringLiteral("Close"));
  }

  // Answers are used up in the order the tables are processed. Each table gives two texts, the
  // question and then the outcome, so two ticked boxes make four.
  void answers_data() {
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("dogs");
    QTest::addColumn<int>("breeds");
    const int allBreeds = -1;  // as the new database has them
    QTest::newRow("nothing checked") << QStringList{} << QList<bool>{} << QStringList{} << 2 << allBreeds;
    // The breeds are ticked first, yet the dogs come first in the run: true goes to the dogs and
    // leaves 0, false goes to the breeds and keeps them.
    QTest::newRow("dogs yes, breeds no")
        << QStringList{"BreedsCheckBox", "DogsCheckbox"} << QList<bool>{true, false}
        << QStringList{"Warning Deleted \"Dogs List Records\" Cannot be Recovered. Click Yes to Continue Deleting List?",
                       "Message \"Dog List Records\" were Deleted.",
                       "Warning Deleted \"Breed List Records\" Cannot be Recovered. Click Yes to Continue Deleting List?",
                       "Message Delete \"Breed List Records\" was Aborted."}
        << 0 << allBreeds;
    QTest::newRow("dogs no, breeds yes")
        << QStringList{"DogsCheckbox", "BreedsCheckBox"} << QList<bool>{false, true}
        << QStringList{"Warning Deleted \"Dogs List Records\" Cannot be Recovered. Click Yes to Continue Deleting List?",
                       "Message Delete \"Dog List Records\" was Aborted.",
                       "Warning Deleted \"Breed List Records\" Cannot be Recovered. Click Yes to Continue Deleting List?",
                       "Message \"Breed List Records\" were Deleted."}
        << 2 << 0;
  }
  void answers() {
    QFETCH(QStringList, checked);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(int, dogs);
    QFETCH(int, breeds);
    DeleteMenu m;
    const int breedsBefore = static_cast<int>(recordCount(m.db.data().Breed));
    // With a breed table that was empty from the start, the row expecting 0 would pass without any
    // deletion.
    QVERIFY(breedsBefore > 0);
    for (const QString& name : checked) box(m.form, name.toLatin1().constData())->setChecked(true);
    m.boxes.answers = answers;
    m.form.Deletebtn->click();
    QCOMPARE(m.boxes.seen, boxes);
    QCOMPARE(recordCount(m.db.data().Dogs), dogs);
    // A row's -1 is replaced by the count taken before the click; 0 is compared as it stands.
    QCOMPARE(recordCount(m.db.data().Breed), breeds < 0 ? breedsBefore : breeds);
    QCOMPARE(checkedBoxes(m.form), QStringList{});
    // No row ticks the sires' box, so its one record has to survive each run.
    QCOMPARE(recordCount(m.db.data().Sires), 1);
  }

  // Emptying has to take the memo text along with the records. The record added afterwards gets no
  // NOTES, so finding "Long season." in it would mean that old memo data could still be reached.
  // No answer is queued here, and the expected texts show that the question then counts as
  // answered with Yes.
  void seasonsAreEmptiedWithTheirMemos() {
    DeleteMenu m;
    Table& seasons = m.db.data().Seasons;
    m.db.append(seasons, {{{"DAM", "Bella"}, {"START", "2025-03-01"}, {"NOTES", "Long season."}}});
    box(m.form, "SeasonsCheckBox")->setChecked(true);
    m.form.Deletebtn->click();
    QCOMPARE(m.boxes.seen,
             (QStringList{"Warning Deleted \"Season Records\" Cannot be Recovered. Click Yes to Continue Deleting List?",
                          "Message \"Season Records\" were Deleted."}));
    QCOMPARE(recordCount(seasons), 0);
    m.db.append(seasons, {{{"DAM", "Ace"}}});
    QVERIFY(seasons.open().ok());
    seasons.first();
    QCOMPARE(seasons.recNo(), 1);
    QCOMPARE(seasons.text("NOTES"), std::string());
    seasons.close();
  }

  // Two dogs are deleted and one is added. Duke has to be record 1; had the old records only been
  // marked as deleted and kept their places, he would be record 3.
  void emptiedTableNumbersFromOneAgain() {
    DeleteMenu m;
    box(m.form, "DogsCheckbox")->setChecked(true);
    m.form.Deletebtn->click();
    m.db.addDogs({"Duke"});
    Table& dogs = m.db.data().Dogs;
    QVERIFY(dogs.open().ok());
    dogs.first();
    QCOMPARE(dogs.recNo(), 1);
    QCOMPARE(dogs.text("NAME"), std::string("Duke"));
    dogs.close();
  }

  // The sire register is held by another program: the dog list before it is emptied, the
  // run stops at the sires with the table layer's error, and the sires' box and the boxes
  // after it stay checked.
  void tableInUseStopsTheRun() {
    DeleteMenu m;
    for (const char* name : {"DogsCheckbox", "SiresCheckBox", "PupsCheckBox"}) box(m.form, name)->setChecked(true);
    {
      // Lives only to the end of this block, so the other process is gone before the tables are
      // counted.
      OtherProgram holder(m.db.folder() + "/sires.DBF");
      m.form.Deletebtn->click();
    }
    // Question and message for the dogs, question and error for the sires, and nothing for the
    // pups. Checking the size first also keeps at(3) within the list.
    QCOMPARE(m.boxes.seen.size(), 4);
    QCOMPARE(m.boxes.seen.at(1), QStringLiteral("Message \"Dog List Records\" were Deleted."));
    QCOMPARE(m.boxes.seen.at(2),
             QStringLiteral("Warning Deleted \"Sire Records\" Cannot be Recovered. Click Yes to Continue Deleting List?"));
    QVERIFY2(m.boxes.seen.at(3).startsWith("Error ") && m.boxes.seen.at(3).contains("in use by another program"),
             qPrintable(m.boxes.seen.at(3)));
    QCOMPARE(checkedBoxes(m.form), (QStringList{"SiresCheckBox", "PupsCheckBox"}));
    QCOMPARE(recordCount(m.db.data().Dogs), 0);
    QCOMPARE(recordCount(m.db.data().Sires), 1);
    QCOMPARE(recordCount(m.db.data().Pups), 1);
  }

  void warningNoteOnEveryOpening() {
    DeleteMenu m;
    QStringList shown;
    OnShow note(&m.form.help03(), shown, [](QWidget* win) { static_cast<Thelp03_form*>(win)->closebtn->click(); });
    // The accept is queued on the event loop instead of being run inside the hook, with the window
    // as its context, so it lapses if the window is destroyed first.
    OnShow screen(&m.form, shown, [](QWidget* win) { QTimer::singleShot(0, win, [win] { static_cast<QDialog*>(win)->accept(); }); });
    m.form.exec();
    m.form.exec();
    // One form object is run twice, so a note tied to the first showing alone would leave out the
    // last name.
    QCOMPARE(shown, (QStringList{"deletemenu_form", "help03_form", "deletemenu_form", "help03_form"}));
    QVERIFY(m.form.help03().text->toPlainText().startsWith("BE CAREFUL."));
    QVERIFY(m.form.help03().windowFlags() & Qt::FramelessWindowHint);
  }

  void lockAtBrowseOnlyRefusesDeletion_data() {
    QTest::addColumn<LockState>("state");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("off") << LockState::Off << true;
    QTest::newRow("locked") << LockState::Locked << false;
    QTest::newRow("authorised") << LockState::Authorised << true;
  }
  void lockAtBrowseOnlyRefusesDeletion() {
    QFETCH(LockState, state);
    QFETCH(bool, enabled);
    DeleteMenu m;
    setLock(m.db.data(), state, "Rex");
    QStringList shown;
    OnShow note(&m.form.help03(), shown, [](QWidget* win) { static_cast<Thelp03_form*>(win)->closebtn->click(); });
    m.form.show();
    // show() does not wait as exec() does, so QTRY_COMPARE processes events until the note's name
    // is recorded or its time runs out.
    QTRY_COMPARE(shown, QStringList{"help03_form"});
    QCOMPARE(m.form.Deletebtn->isEnabled(), enabled);
    QCOMPARE(m.form.Deletebtn->toolTip().contains("needs the password"), !enabled);
    box(m.form, "DogsCheckbox")->setChecked(true);
    // QPushButton::click() does nothing on a disabled button, so the locked row keeps both dogs
    // although their box is ticked, while the other two rows end at 0.
    m.form.Deletebtn->click();
    QCOMPARE(recordCount(m.db.data().Dogs), enabled ? 0 : 2);
    m.form.hide();
  }
};

TOBRIN_TEST_MAIN("deletemenu", DeleteMenuTest)
#include "deletemenu_test.moc"

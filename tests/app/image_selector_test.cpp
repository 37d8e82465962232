// The image selector: which files it lists, the preview, and "Use" for the main menu and
// for the dog list's current record.

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/app_shell.h"
#include "app/imageselector_form.h"
#include "app/mainmenu_form.h"
#include "tests/app/app_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// An image selector over a folder with six known files. The order of the members matters: the
// shell needs the open database, and the form is a reference to a window that belongs to the
// shell.
struct Selector {
  Selector() : shell(*db.data, [] {}), form(shell.imageSelector()) {
    writePicture(pictures.filePath("red.png"), QSize(40, 30), Qt::red);
    writePicture(pictures.filePath("UPPER.PNG"), QSize(10, 10), Qt::blue);
    writePicture(pictures.filePath("photo.JPG"), QSize(12, 12), Qt::green, "JPG");
    writePicture(pictures.filePath("old.bmp"), QSize(8, 8), Qt::gray, "BMP");
    // Has a picture's extension but no picture inside, so it is listed and then fails to load.
    QFile broken(pictures.filePath("broken.jpeg"));
    broken.open(QIODevice::WriteOnly);
    broken.write("not a picture");
    broken.close();
    // Must not appear in the list: its extension is not that of a picture.
    QFile notes(pictures.filePath("notes.txt"));
    notes.open(QIODevice::WriteOnly);
    notes.close();
    // Comes last, so that the files exist by the time the form is pointed at the folder.
    form.setFolder(pictures.path());
  }

  QListWidget* files() { return form.findChild<QListWidget*>("bitmapFileList"); }
  QPushButton* use() { return form.findChild<QPushButton*>("usebtn"); }
  void clickFile(const QString& name) {
    const auto found = files()->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    // Selecting a row from code does not emit itemClicked, so the signal is sent by hand on the
    // next line. Together they stand for a user's click.
    files()->setCurrentItem(found[0]);
    emit files()->itemClicked(found[0]);
  }
  void choose(const char* radio) { form.findChild<QRadioButton*>(radio)->setChecked(true); }

  TempDatabase db;
  AppShell shell;
  Timageselector_form& form;
  QTemporaryDir pictures;
};

QStringList itemsOf(QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

}  // namespace

class ImageSelectorTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutAndStartingState() {
    Selector s;
    QCOMPARE(s.form.windowTitle(), "Image Selector");
    QCOMPARE(s.form.findChild<QRadioButton*>("mainmenuimage")->text(), "Main Menu Image");
    QCOMPARE(s.form.findChild<QRadioButton*>("doglistimage")->text(), "Dog List Image");
    // The dog list is the starting choice, which the dog list tests below rely on: they call
    // choose() for neither case.
    QVERIFY(s.form.findChild<QRadioButton*>("doglistimage")->isChecked());
    QCOMPARE(s.form.findChild<QPushButton*>("closebtn")->text(), "Close");
    QCOMPARE(s.use()->text(), "Use");
    QVERIFY(!s.use()->isEnabled());
  }

  void listsPicturesWhateverTheCaseOfTheirExtension() {
    Selector s;
    // The order ignores case. Sorting by character code would put "UPPER.PNG" first, since
    // capitals come before small letters.
    QCOMPARE(itemsOf(s.files()), (QStringList{"broken.jpeg", "old.bmp", "photo.JPG", "red.png", "UPPER.PNG"}));
  }

  void clickingAFileEnablesUseAndShowsIt() {
    Selector s;
    s.clickFile("red.png");
    QVERIFY(s.use()->isEnabled());
    QCOMPARE(s.form.chosenFile(), s.pictures.filePath("red.png"));
    // The preview holds the picture in its own size, 40 by 30, not scaled to the label.
    QCOMPARE(s.form.findChild<QLabel*>("Image")->pixmap().size(), QSize(40, 30));
  }

  void unreadablePictureShowsTheLoaderError() {
    Selector s;
    ModalScript script;
    // Prepared before the click, because the error box is modal and clickFile() returns only once
    // the script has accepted it.
    script.then("QMessageBox", pressOk);
    s.clickFile("broken.jpeg");
    QVERIFY(script.finished());
    QVERIFY(script.messages.value(0).contains("broken.jpeg"));
    // A file that fails to load still counts as chosen, and "Use" stays available for it.
    QCOMPARE(s.form.chosenFile(), s.pictures.filePath("broken.jpeg"));
    QVERIFY(s.use()->isEnabled());
  }

  void useForTheMainMenuSavesAndShowsThePicture() {
    Selector s;
    Table& dogdef = s.db.data->Dogdef;
    // The table is open before "Use" is pressed, so the state can be read afterwards: Browse shows
    // that the edit was finished and not left pending.
    QVERIFY(dogdef.open().ok());
    s.choose("mainmenuimage");
    s.clickFile("red.png");
    s.use()->click();
    QCOMPARE(s.form.result(), int(QDialog::Accepted));
    QCOMPARE(dogdef.state(), Table::State::Browse);
    dogdef.close();
    // Read through a fresh opening of the table, so the value comes from the saved record.
    QCOMPARE(s.db.get(dogdef, "MENU_IMAGE"), s.pictures.filePath("red.png").toStdString());
    QCOMPARE(s.shell.mainMenu().findChild<QLabel*>("image")->pixmap().size(), QSize(40, 30));
  }

  void useForTheDogListWritesTheCurrentRecord() {
    Selector s;
    Table& dogs = s.db.data->Dogs;
    QVERIFY(dogs.open().ok());
    // Puts the table into adding a record, the condition under which "Use" may write to it.
    QVERIFY(dogs.append().ok());
    QVERIFY(dogs.setText("NAME", "Rex").ok());
    s.clickFile("UPPER.PNG");
    s.use()->click();
    QCOMPARE(s.form.result(), int(QDialog::Accepted));
    // Read before the post: "Use" puts the path into the pending record, and the test posts that
    // record itself on the next line.
    QCOMPARE(dogs.text("IMAGE"), s.pictures.filePath("UPPER.PNG").toStdString());
    QVERIFY(dogs.post().ok());
    dogs.close();
  }

  void useForTheDogListOutsideAddOrEditIsRefused() {
    Selector s;
    Table& dogs = s.db.data->Dogs;
    QVERIFY(dogs.open().ok());
    // Shown here, unlike in the tests above, so that its visibility can tell whether "Use" closed
    // it.
    s.form.show();
    s.clickFile("red.png");
    ModalScript script;
    script.then("QMessageBox", pressOk);
    // The table is open but no record is being added or edited, so the write is refused with a
    // message box, which the script accepts before click() returns.
    s.use()->click();
    QVERIFY(script.finished());
    QVERIFY(s.form.isVisible());  // the handler ended at the error
    QCOMPARE(dogs.text("IMAGE"), "");
    s.form.hide();
    dogs.close();
  }
};

TOBRIN_TEST_MAIN("image_selector", ImageSelectorTest)
#include "image_selector_test.moc"

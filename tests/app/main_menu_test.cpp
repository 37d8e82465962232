// The main menu: tiles revealed by the picture and hidden by the frame, the lock button
// per sec.SEC, opening steps once per show, screens reached through the openers, the
// chosen picture, and Exit To Windows.

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/app_shell.h"
#include "app/asset_files.h"
#include "app/imageselector_form.h"
#include "app/mainmenu_form.h"
#include "app/program_pictures.h"
#include "screens/doglist/doglist_form.h"
#include "tests/app/app_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// These are the tiles that hovering over the picture reveals and hovering over the frame hides.
// The order is free, but visibleOf answers in the order of the names it is given, so a comparison
// with this whole list passes only when every tile is visible.
const QStringList kTiles{"dambtn",     "matingbtn",  "medicalbtn", "waitingbtn", "pedigreebtn", "Dogshowbtn",
                         "sirebtn",    "pupbtn",     "showbtn",    "tripbtn",    "expensebtn",  "travelbtn",
                         "exitbtn",    "preferencebtn"};

// A tile not built yet counts as hidden; every test that reveals the tiles expects all.
QStringList visibleOf(QWidget* menu, const QStringList& names) {
  // isVisible is true only when the widget's ancestors are visible too, so the result is empty
  // until the menu itself is shown. An empty result therefore does not tell a hidden tile from one
  // that was never built.
  QStringList visible;
  for (const QString& name : names) {
    QWidget* w = menu->findChild<QWidget*>(name);
    if (w && w->isVisible()) visible << name;
  }
  return visible;
}

// One menu under test with a database and shell of its own. The form is built directly with the
// given openers, so a test decides which screens exist; with none given, the buttons that need a
// screen stay disabled. Tests that want the real screens use shell.mainMenu() instead and leave
// form unshown.
struct Menu {
  // Both callbacks capture this and add to the same counter, so a Menu must stay where it was
  // built. They may run only after construction, because exits is initialised after shell and an
  // earlier count would be reset to 0.
  explicit Menu(const ScreenOpeners& openers = {}) : shell(*db.data, [this] { ++exits; }) {
    form = std::make_unique<Tmainmenu_form>(shell, openers, [this] { ++exits; });
  }
  QWidget* child(const char* name) { return form->findChild<QWidget*>(name); }
  // Declaration order matters: shell is built from db.data, and members are destroyed in reverse,
  // so the form goes first, then the shell, and the database last.
  TempDatabase db;
  AppShell shell;
  std::unique_ptr<Tmainmenu_form> form;
  int exits = 0;
};

}  // namespace

// Each private slot is a test that QtTest calls by itself, and a slot ending in _data supplies the
// rows for the slot of the same name. Hovering is simulated by sending a mouse move straight to
// "image" (reveal) or "Panel1" (hide), so the real pointer plays no part. Tests that open a modal
// window queue a ModalScript step first, since the call that opens the window returns only once
// the window has closed.
class MainMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void layout() {
    Menu m;
    QCOMPARE(m.form->size(), QSize(483, 428));
    QVERIFY(m.form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m.child("image")->parentWidget(), m.child("Panel1"));
    // The menu is never shown here, so its tiles do not exist until this hover builds them;
    // without it the lookups below would return null and be dereferenced.
    moveMouseOver(m.child("image"));
    QCOMPARE(m.child("damlbtn")->toolTip(), "Dogs ...");
    QCOMPARE(m.child("SpeedButton12")->toolTip(), "Dams ...");
    QCOMPARE(m.child("sirelbtn")->toolTip(), "Dogs");
    QCOMPARE(m.child("SpeedButton10")->toolTip(), "Sires");
    QCOMPARE(qobject_cast<QPushButton*>(m.child("exitwindowsbtn"))->text(), "Exit To Windows");
    QCOMPARE(qobject_cast<QPushButton*>(m.child("lockopenbtn"))->text(), "Security");
    // The two lock buttons occupy the same spot, so at most one of them may be visible at a time.
    QCOMPARE(m.child("lockopenbtn")->geometry(), m.child("lockclosedbtn")->geometry());
    // A wrong resource name leaves a button's icon without a picture.
    for (const char* name : {"damlbtn", "SpeedButton12", "exitwindowsbtn", "preferencebtn", "lockopenbtn", "lockclosedbtn"})
      QVERIFY2(!qobject_cast<QAbstractButton*>(m.child(name))->icon().pixmap(24).isNull(), name);
    // Two columns of six, in the menu's order.
    const QStringList left{"dambtn", "matingbtn", "medicalbtn", "waitingbtn", "pedigreebtn", "Dogshowbtn"};
    const QStringList right{"sirebtn", "pupbtn", "showbtn", "tripbtn", "expensebtn", "travelbtn"};
    for (int row = 0; row < 6; ++row) {
      QWidget* l = m.child(qPrintable(left[row]));
      QWidget* r = m.child(qPrintable(right[row]));
      QCOMPARE(l->y(), r->y());
      QVERIFY(l->x() < r->x());
      if (row > 0) QVERIFY(l->y() > m.child(qPrintable(left[row - 1]))->y());
    }
    // The tile's caption is a child label named after the tile with "label" added. The caption,
    // not the widget name, tells which screen the tile stands for.
    QCOMPARE(m.child("tripbtn")->findChild<QLabel*>("tripbtnlabel")->text(), "Dog List");
  }

  // The large pictures travel raw (shown without decoding); each must be its PNG exactly.
  void builtInPicturesAreTheirPngs_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("splash") << "splash";
    QTest::newRow("main menu") << "mainmenu";
  }
  void builtInPicturesAreTheirPngs() {
    QFETCH(QString, name);
    // Both images are brought to the same pixel format, so the comparison is about size and colour
    // and not about how each was stored.
    const QImage shown = programPicture(":/pictures/" + name + ".rgb32").toImage().convertToFormat(QImage::Format_RGB32);
    const QImage png = QImage(assetFile("pictures/" + name + ".png")).convertToFormat(QImage::Format_RGB32);
    // Two null images have equal sizes and compare equal, so without this check a missing PNG
    // could let the test pass.
    QVERIFY(!png.isNull());
    QCOMPARE(shown.size(), png.size());
    QVERIFY(shown == png);
  }

  // The first paint shows no tile: they are built just after it, hidden, and revealed as ever.
  void tilesAreBuiltJustAfterTheFirstPaint() {
    Menu m;
    QVERIFY(!m.child("dambtn"));
    m.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m.form.get()));
    // The tiles arrive from the event loop after the paint, so this retries instead of checking
    // once. It also proves they exist, which the empty visibleOf result below could not show.
    QTRY_VERIFY(m.child("dambtn"));
    QCOMPARE(visibleOf(m.form.get(), kTiles), QStringList{});
    moveMouseOver(m.child("image"));
    QCOMPARE(visibleOf(m.form.get(), kTiles), kTiles);
    m.form->hide();
  }

  // The lock columns hold what must be visible right after showing and again after the tiles are
  // revealed. "y" gives the closed lock, "n" the open one, and the last row expects neither
  // button.
  void tilesRevealedByPictureHiddenByFrame_data() {
    QTest::addColumn<QString>("sec");
    QTest::addColumn<QStringList>("lockAfterShow");
    QTest::addColumn<QStringList>("lockAfterReveal");
    QTest::newRow("lock on") << "y" << QStringList{"lockclosedbtn"} << QStringList{"lockclosedbtn"};
    QTest::newRow("lock off") << "n" << QStringList{"lockopenbtn"} << QStringList{"lockopenbtn"};
    QTest::newRow("neither value") << "" << QStringList{} << QStringList{};
  }

  void tilesRevealedByPictureHiddenByFrame() {
    QFETCH(QString, sec);
    QFETCH(QStringList, lockAfterShow);
    QFETCH(QStringList, lockAfterReveal);
    Menu m;
    // SEC has to be written before show(), because the lock button is already checked straight
    // after it.
    m.db.set(m.db.data->Dogsec, "SEC", sec.toStdString());
    const QStringList locks{"lockopenbtn", "lockclosedbtn"};

    m.form->show();
    QCOMPARE(visibleOf(m.form.get(), kTiles), QStringList{});
    QCOMPARE(visibleOf(m.form.get(), locks), lockAfterShow);

    moveMouseOver(m.child("image"));
    QCOMPARE(visibleOf(m.form.get(), kTiles), kTiles);
    QCOMPARE(visibleOf(m.form.get(), locks), lockAfterReveal);
    QVERIFY(m.db.data->Dogdef.isOpen());

    // The frame hides the lock buttons along with the tiles, although showing the menu displays
    // the lock without any hover.
    moveMouseOver(m.child("Panel1"));
    QCOMPARE(visibleOf(m.form.get(), kTiles), QStringList{});
    QCOMPARE(visibleOf(m.form.get(), locks), QStringList{});

    moveMouseOver(m.child("image"));
    QCOMPARE(visibleOf(m.form.get(), kTiles), kTiles);
    m.form->hide();
  }

  void revealReopensAClosedDogdefOnlyOnce() {
    Menu m;
    m.form->show();
    // closeAll brings the open count down to zero, so the first hover has to open the table again.
    // The second must leave it alone: a reveal that opened it each time would give a count of 2
    // and keep the table open after a single close.
    m.db.data->Dogdef.closeAll();
    moveMouseOver(m.child("image"));
    moveMouseOver(m.child("image"));
    QCOMPARE(m.db.data->Dogdef.openCount(), 1);
    m.form->hide();
  }

  void openingStepsRunOncePerShow() {
    Menu m;
    m.db.set(m.db.data->Dogsec, "SEC", "y");
    int asked = 0;
    m.form->setPasswordDialog([&] { ++asked; });
    m.form->show();
    // The question may come from the event loop after show() has returned, hence the retrying
    // comparison.
    QTRY_COMPARE(asked, 1);

    // A dialog shown from the menu closes: the menu's opening steps do not run again.
    ModalScript script;
    script.then("imageselector_form", [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Entry 0 is "Main Menu Image". trigger() returns only after the script has rejected the
    // selector, so the script can be checked at once.
    m.child("image")->actions().value(0)->trigger();
    QVERIFY(script.finished());
    // Gives a wrongly repeated opening step time to run; checked immediately, the count could
    // still be 1 merely because the step was waiting in the event loop.
    QTest::qWait(20);
    QCOMPARE(asked, 1);

    // Hiding and showing the menu again does count as a new show, so the password is asked for a
    // second time.
    m.form->hide();
    m.form->show();
    QTRY_COMPARE(asked, 2);
    m.form->hide();
  }

  void pictureMenuOffersMainMenuImage() {
    Menu m;
    // With this policy Qt builds the right-click menu from the widget's own actions, so checking
    // actions() checks what the user is offered.
    QCOMPARE(m.child("image")->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction*> entries = m.child("image")->actions();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0]->text(), "Main Menu Image");
  }

  // The picture's menu offers dog shows and travel, of the screens the program has.
  void pictureMenuOffersDogShowsAndTravel() {
    QStringList opened;
    Menu m({{"dogshow_form", [&] { opened << "dogshow_form"; }}, {"travel_form", [&] { opened << "travel_form"; }}});
    QStringList texts;
    for (QAction* entry : m.child("image")->actions()) texts << entry->text();
    // The two extra entries appear only because their openers were passed in; a Menu without
    // openers has the first entry alone.
    QCOMPARE(texts, (QStringList{"Main Menu Image", "Dog Shows", "Travel"}));
    m.child("image")->findChild<QAction*>("DogShows1")->trigger();
    m.child("image")->findChild<QAction*>("Travel1")->trigger();
    QCOMPARE(opened, (QStringList{"dogshow_form", "travel_form"}));
  }

  // They are also offered where the other screens are: a button each beside the exit tile,
  // revealed with the tiles, whole and clear of the exit tile.
  void dogShowsAndTravelHaveButtonsBesideTheExitTile() {
    QStringList opened;
    Menu m({{"dogshow_form", [&] { opened << "dogshow_form"; }}, {"travel_form", [&] { opened << "travel_form"; }}});
    m.form->show();
    moveMouseOver(m.child("image"));
    const QStringList buttons{"dogshowsbtn", "travelsbtn"};
    QCOMPARE(visibleOf(m.form.get(), buttons), buttons);
    const QRect exitTile = m.child("exitbtn")->geometry();
    for (const QString& name : buttons) {
      auto* button = qobject_cast<QPushButton*>(m.child(qPrintable(name)));
      QVERIFY(!button->geometry().intersects(exitTile));
      // A button narrower than its size hint would cut off its caption.
      QVERIFY(button->sizeHint().width() <= button->width());
      QVERIFY(!button->icon().pixmap(24).isNull());
      button->click();
    }
    QCOMPARE(qobject_cast<QPushButton*>(m.child("dogshowsbtn"))->text(), "Dog Shows");
    QCOMPARE(qobject_cast<QPushButton*>(m.child("travelsbtn"))->text(), "Travel");
    QCOMPARE(opened, (QStringList{"dogshow_form", "travel_form"}));
    Menu without;
    without.form->show();
    moveMouseOver(without.child("image"));
    // Without an opener the button is still built but disabled, unlike the right-click entry,
    // which is left out altogether.
    QVERIFY(!without.child("dogshowsbtn")->isEnabled());
    m.form->hide();
    without.form->hide();
  }

  // The kennel calendar's button stands below the exit tile between "Preference" and
  // "Security", revealed with the tiles, and opens the calendar.
  void comingUpOpensTheCalendar() {
    int opened = 0;
    Menu m({{"calendar_form", [&] { ++opened; }}});
    m.form->show();
    moveMouseOver(m.child("image"));
    auto* button = qobject_cast<QPushButton*>(m.child("comingupbtn"));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->text(), "Coming up");
    QVERIFY(button->sizeHint().width() <= button->width());
    for (const char* other : {"exitbtn", "preferencebtn", "lockopenbtn", "lockclosedbtn"})
      QVERIFY2(!button->geometry().intersects(m.child(other)->geometry()), other);
    // geometry() is relative to the button's parent, while this rectangle runs from 0,0 to the
    // picture's size. The check therefore takes the button to be placed in the picture's
    // coordinates, and a different parent would change its meaning.
    QVERIFY(QRect(QPoint(), m.child("image")->size()).contains(button->geometry()));
    button->click();
    QCOMPARE(opened, 1);
    moveMouseOver(m.child("Panel1"));
    QVERIFY(!button->isVisible());
    Menu without;
    without.form->show();
    moveMouseOver(without.child("image"));
    QVERIFY(!without.child("comingupbtn")->isEnabled());
    m.form->hide();
    without.form->hide();
  }

  void buttonsWithoutTheirScreenAreDisabled() {
    int dogListOpened = 0;
    Menu m({{"doglist_form", [&] { ++dogListOpened; }}});
    m.form->show();
    moveMouseOver(m.child("image"));
    auto* dogList = qobject_cast<QAbstractButton*>(m.child("triplbtn"));
    QVERIFY(dogList->isEnabled());
    dogList->click();
    QCOMPARE(dogListOpened, 1);
    for (const char* name : {"matinglbtn", "damlbtn", "SpeedButton12", "triprbtn", "preferencebtn", "lockopenbtn"})
      QVERIFY2(!m.child(name)->isEnabled(), name);
    // Leaving the program needs no opener, only the exit callback, so this button works even when
    // nearly every other one is disabled.
    QVERIFY(m.child("exitwindowsbtn")->isEnabled());
    m.form->hide();
  }

  void dogListTileOpensTheDogListModally() {
    Menu m;
    // The shell's own menu is used here because it is connected to the real screens, which m.form
    // without openers is not.
    Tmainmenu_form& menu = m.shell.mainMenu();
    menu.show();
    moveMouseOver(menu.findChild<QWidget*>("image"));
    ModalScript script;
    // The search starts from the opened screen, so this is the screen's own exit button and not
    // the menu's tile of the same name.
    script.then("doglist_form", [](QWidget* w) { w->findChild<QAbstractButton*>("exitbtn")->click(); });
    menu.findChild<QAbstractButton*>("triplbtn")->click();
    QVERIFY(script.finished());
    QVERIFY(!m.shell.screen<Tdoglist_form>("doglist_form").isVisible());
    menu.hide();
  }

  // Form names must match the window's objectName exactly, including case, as in "board_Form".
  // With a wrong name the script step never runs, so nothing closes the window and the click does
  // not return.
  void tileButtonsOpenTheirScreens_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("form");
    QTest::newRow("Females, Dogs ...") << "damlbtn" << "female_form";
    QTest::newRow("Females, Dams ...") << "SpeedButton12" << "dam_form";
    QTest::newRow("Males, Dogs") << "sirelbtn" << "male_form";
    QTest::newRow("Males, Sires") << "SpeedButton10" << "sire_form";
    QTest::newRow("Medical") << "medicallbtn" << "medical_form";
    QTest::newRow("Boarding") << "expenselbtn" << "board_Form";
    QTest::newRow("Expense") << "SpeedButton7" << "cost_form";
    QTest::newRow("Contacts") << "SpeedButton1" << "contacts_form";
  }
  void tileButtonsOpenTheirScreens() {
    QFETCH(QString, button);
    QFETCH(QString, form);
    Menu m;
    Tmainmenu_form& menu = m.shell.mainMenu();
    menu.show();
    moveMouseOver(menu.findChild<QWidget*>("image"));
    ModalScript script;
    script.then(form, [](QWidget* w) { w->findChild<QAbstractButton*>("exitbtn")->click(); });
    auto* tile = menu.findChild<QAbstractButton*>(button);
    // click() does nothing on a disabled button, so this check names the cause before the script
    // is found unfinished.
    QVERIFY(tile->isEnabled());
    tile->click();
    QVERIFY(script.finished());
    menu.hide();
  }

  void exitToWindowsEndsTheProgram() {
    Menu m;
    m.form->show();
    moveMouseOver(m.child("image"));
    qobject_cast<QAbstractButton*>(m.child("exitwindowsbtn"))->click();
    QCOMPARE(m.exits, 1);
    m.form->hide();
  }

  void escapeDoesNotCloseTheMenu() {
    Menu m;
    m.form->show();
    // A plain QDialog is rejected and hidden by Escape. keyClick delivers the key before it
    // returns, so the visibility can be checked without waiting.
    QTest::keyClick(m.form.get(), Qt::Key_Escape);
    QVERIFY(m.form->isVisible());
    m.form->hide();
  }

  void showsTheSavedMenuPicture() {
    Menu m;
    QTemporaryDir pictures;
    // The odd size serves as the mark of this file: finding 40 by 30 in the label shows that the
    // saved picture was loaded and its pixmap not scaled.
    const QString path = writePicture(pictures.filePath("menu.png"), QSize(40, 30), Qt::red);
    m.db.set(m.db.data->Dogdef, "MENU_IMAGE", path.toStdString());
    m.form->show();
    const QPixmap shown = qobject_cast<QLabel*>(m.child("image"))->pixmap();
    QCOMPARE(shown.size(), QSize(40, 30));
    m.form->hide();
  }

  void unreadableSavedPictureShowsTheLoaderError() {
    Menu m;
    m.db.set(m.db.data->Dogdef, "MENU_IMAGE", "/nonexistent/menu.png");
    // The script must exist before show(), because the error box comes up while the menu is being
    // shown and blocks there until it is accepted.
    ModalScript script;
    script.then("QMessageBox", pressOk);
    m.form->show();
    QVERIFY(script.finished());
    // value(0) gives an empty text when no box was seen, so the test fails here instead of reading
    // past the end of the list.
    QVERIFY(script.messages.value(0).contains("/nonexistent/menu.png"));
    m.form->hide();
  }
};

// The test class is declared in a source file, so its generated moc code has to be included here,
// after the class; without it the Q_OBJECT members would be undefined at link time.
TOBRIN_TEST_MAIN("main_menu", MainMenuTest)
#include "main_menu_test.moc"

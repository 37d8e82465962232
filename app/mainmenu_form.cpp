/*
 * Runs the main menu as a picture whose controls appear and vanish with the mouse. The constructor
 * makes the frame, the picture, the exit tile and the lower buttons; buildTiles adds the rest
 * later from tables. eventFilter turns moves over the picture into imageMouseMove, which shows the
 * widgets in revealed_, and moves over the frame into Panel1MouseMove, which hides them. Each time
 * the program shows the window, FormActivate hides them again, opens the settings and security
 * tables and applies the stored picture and lock state. Buttons find their screens by form name in
 * the openers map.
 */
#include "app/mainmenu_form.h"

#include <tuple>

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include "app/error_box.h"
#include "ui/named.h"
#include "app/program_pictures.h"
#include "data/data_module.h"
#include "screens/machine/shell.h"

namespace tobrin {
namespace {

// One small button on a tile. The hint becomes its tooltip.
struct TileButton {
  const char* name;
  const char* hint;
  const char* opens;  // form name of the screen; "" for a button that stays disabled
};

// One tile: the caption sits between the two buttons, and also starts their accessible names, as
// in "Females left". The panel string names the frame and, with "label" added, the caption.
struct Tile {
  const char* panel;
  const char* caption;
  TileButton left;
  TileButton right;
};

// Left column top to bottom, then the right column.
constexpr Tile kTiles[] = {
    {"dambtn", "Females", {"damlbtn", "Dogs ...", "female_form"}, {"SpeedButton12", "Dams ...", "dam_form"}},
    {"matingbtn", "Mating", {"matinglbtn", "", "mating_form"}, {"matingrbtn", "", ""}},
    {"medicalbtn", "Medical", {"medicallbtn", "", "medical_form"}, {"medicalrbtn", "", ""}},
    {"waitingbtn", "Waiting List", {"waitinglbtn", "", "waiting_form"}, {"waitingrbtn", "", ""}},
    {"pedigreebtn", "Pedigree", {"pedigreelbtn", "", "pedigreewizard_Form"}, {"SpeedButton5", "", "checkitout_form"}},
    {"Dogshowbtn", "Expense", {"SpeedButton7", "", "cost_form"}, {"Dogshowrbtn", "", ""}},
    {"sirebtn", "Males", {"sirelbtn", "Dogs", "male_form"}, {"SpeedButton10", "Sires", "sire_form"}},
    {"pupbtn", "Pups", {"puplbtn", "", "pups_form"}, {"puprbtn", "", ""}},
    {"showbtn", "Utilities", {"showlbtn", "", "utilities_form"}, {"SpeedButton8", "", "deletemenu_form"}},
    {"tripbtn", "Dog List", {"triplbtn", "", "doglist_form"}, {"triprbtn", "", ""}},
    {"expensebtn", "Boarding", {"expenselbtn", "", "board_Form"}, {"expenserbtn", "", ""}},
    {"travelbtn", "Contacts", {"SpeedButton1", "", "contacts_form"}, {"travelrbtn", "", ""}},
};

constexpr int kWidth = 483, kHeight = 428, kFrame = 8;
// Tiles are 34 high and start every 42 pixels, which leaves gaps of 8. The sixth row starts at 20
// + 5 * 42 = 230 and ends at 264, above the exit tile at 282, so a seventh row would not fit.
constexpr int kTileWidth = 200, kTileHeight = 34, kTileTop = 20, kTileStep = 42;
// Measured inside the picture, which is 483 - 16 = 467 wide. The right column starts at 467 - 200
// - 22 = 245 and ends at 445, mirroring the left margin of 22.
constexpr int kLeftColumn = 22, kRightColumn = kWidth - 2 * kFrame - kTileWidth - kLeftColumn;
constexpr int kComingUpWidth = 140;

// Enables the button only if the map has an opener for its form name, and connects a copy of that
// opener. The map itself may therefore be gone by the time the button is clicked.
void connectOpener(QAbstractButton* button, const char* opens, const ScreenOpeners& openers) {
  const auto found = openers.find(QString::fromLatin1(opens));
  button->setEnabled(found != openers.end());
  if (found != openers.end()) QObject::connect(button, &QAbstractButton::clicked, button, found->second);
}

}  // namespace

Tmainmenu_form::Tmainmenu_form(Shell& shell, const ScreenOpeners& openers, std::function<void()> endProgram,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), shell_(shell), endProgram_(std::move(endProgram)) {
  setObjectName(QStringLiteral("mainmenu_form"));
  setWindowTitle(QStringLiteral("Tobrin Main Menu"));
  setFixedSize(kWidth, kHeight);

  Panel1 = named(new QFrame(this), "Panel1", QStringLiteral("Main menu frame"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(kFrame / 2);
  Panel1->setGeometry(0, 0, kWidth, kHeight);
  // Without mouse tracking Qt sends move events only while a button is held down, and passing over
  // the frame would hide nothing. The picture below needs it for the same reason.
  Panel1->setMouseTracking(true);
  Panel1->installEventFilter(this);

  image = named(new QLabel(Panel1), "image", QStringLiteral("Main menu picture"));
  image->setGeometry(kFrame, kFrame, kWidth - 2 * kFrame, kHeight - 2 * kFrame);
  image->setScaledContents(true);
  image->setPixmap(programPicture(QStringLiteral(":/pictures/mainmenu.rgb32")));
  image->setMouseTracking(true);
  image->installEventFilter(this);
  // With this policy a right click on the picture opens a menu made of the actions added to the
  // label.
  image->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* chooseImage = new QAction(QStringLiteral("Main Menu Image"), image);
  chooseImage->setObjectName(QStringLiteral("MainMenuImage1"));
  connect(chooseImage, &QAction::triggered, this, [this] { shell_.showImageSelector(this); });
  image->addAction(chooseImage);
  // The picture's menu offers dog shows and travel as well as their buttons do.
  for (const auto& [text, name, form] : {std::tuple{"Dog Shows", "DogShows1", "dogshow_form"},
                                         std::tuple{"Travel", "Travel1", "travel_form"}}) {
    const auto found = openers.find(QString::fromLatin1(form));
    // A form without an opener gets no menu entry at all, whereas its button is shown disabled.
    if (found == openers.end()) continue;
    auto* entry = new QAction(QString::fromLatin1(text), image);
    entry->setObjectName(QString::fromLatin1(name));
    connect(entry, &QAction::triggered, this, found->second);
    image->addAction(entry);
  }

  // The tiles are made after the constructor has returned, when the caller's map may no longer
  // exist, so a copy is kept.
  tileOpeners_ = openers;

  auto* exitTile = named(new QFrame(image), "exitbtn", QStringLiteral("Exit tile"));
  exitTile->setFrameStyle(QFrame::Panel | QFrame::Raised);
  exitTile->setAutoFillBackground(true);
  exitTile->setGeometry((image->width() - kTileWidth) / 2, 282, kTileWidth, 40);
  auto* exitLayout = new QHBoxLayout(exitTile);
  exitLayout->setContentsMargins(4, 4, 4, 4);
  auto* exitwindowsbtn =
      named(new QPushButton(programIcon("door"), QStringLiteral("Exit To Windows"), exitTile),
            "exitwindowsbtn", QStringLiteral("Exit To Windows"));
  connect(exitwindowsbtn, &QPushButton::clicked, this, [this] { endProgram_(); });
  exitLayout->addWidget(exitwindowsbtn);
  revealed_.push_back(exitTile);

  preferencebtn = menuButton("preferencebtn", QStringLiteral("Preference"), "gear", QRect(kLeftColumn, 360, 120, 32));
  connectOpener(preferencebtn, "preference_form", openers);
  revealed_.push_back(preferencebtn);
  // Both lock buttons get the same rectangle because at most one of them is meant to show. The
  // left edge is 467 - 22 - 120 = 325.
  const QRect lockPlace(image->width() - kLeftColumn - 120, 360, 120, 32);
  lockopenbtn = menuButton("lockopenbtn", QStringLiteral("Security"), "lock_open", lockPlace);
  lockclosedbtn = menuButton("lockclosedbtn", QStringLiteral("Security"), "lock_closed", lockPlace);
  lockopenbtn->setAccessibleName(QStringLiteral("Security (lock off)"));
  lockclosedbtn->setAccessibleName(QStringLiteral("Security (lock on)"));
  connectOpener(lockopenbtn, "security_form", openers);
  connectOpener(lockclosedbtn, "security_form", openers);

  // Children hidden explicitly stay hidden when the dialog is shown; otherwise they would all
  // appear with it. The lock buttons are kept out of revealed_ because the SEC value picks which
  // one to show.
  for (QWidget* w : revealed_) w->hide();
  lockopenbtn->hide();
  lockclosedbtn->hide();
}

// Reached from the timers set in eventFilter and from imageMouseMove, whichever comes first.
// tilesBuilt_ turns later calls into no-ops, so the widgets are not created twice.
void Tmainmenu_form::buildTiles() {
  if (tilesBuilt_) return;
  tilesBuilt_ = true;
  // The stored map is needed just this once. It is moved into a local, and connectOpener copies
  // out what the buttons need.
  const ScreenOpeners openers = std::move(tileOpeners_);
  tileOpeners_.clear();
  const QIcon paw = programIcon("paw"), book = programIcon("book");
  int index = 0;
  for (const Tile& tile : kTiles) {
    // Six tiles to a column: "Pups" has index 7, so column 7 / 6 = 1 and row 7 % 6 = 1, which puts
    // it at x 245, y 20 + 42 = 62. Reordering kTiles moves tiles on screen.
    const int column = index / 6, row = index % 6;
    ++index;
    auto* panel = named(new QFrame(image), tile.panel, QString::fromLatin1(tile.caption));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setGeometry(column == 0 ? kLeftColumn : kRightColumn, kTileTop + row * kTileStep, kTileWidth, kTileHeight);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(3, 2, 3, 2);
    const auto addButton = [&](const TileButton& spec, const QIcon& icon, const QString& side) {
      const QString hint = QString::fromLatin1(spec.hint);
      auto* button = named(new QToolButton(panel), spec.name,
                           QStringLiteral("%1 %2").arg(QString::fromLatin1(tile.caption), side));
      button->setIcon(icon);
      button->setAutoRaise(true);
      button->setToolTip(hint);
      connectOpener(button, spec.opens, openers);
      layout->addWidget(button);
    };
    addButton(tile.left, paw, QStringLiteral("left"));
    auto* caption = new QLabel(QString::fromLatin1(tile.caption), panel);
    caption->setObjectName(QString::fromLatin1(tile.panel) + QStringLiteral("label"));
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption, 1);
    addButton(tile.right, book, QStringLiteral("right"));
    revealed_.push_back(panel);
    // A child added to a window on screen stays hidden until shown.
    panel->setVisible(revealing_);
  }
  // Dog shows and travel stand beside the exit tile, where they are seen; the picture's
  // menu offers them too.
  const int besideExit = (image->width() - kTileWidth) / 2 - kLeftColumn - 8;
  // The exit tile spans 133 to 333, so besideExit is 133 - 22 - 8 = 103. "Dog Shows" covers 22 to
  // 125 and "Travel" 342 to 445.
  for (const auto& [name, caption, icon, form, left] :
       {std::tuple{"dogshowsbtn", "Dog Shows", "paw", "dogshow_form", kLeftColumn},
        std::tuple{"travelsbtn", "Travel", "book", "travel_form", image->width() - kLeftColumn - besideExit}}) {
    QPushButton* button = menuButton(name, QString::fromLatin1(caption), icon, QRect(left, 286, besideExit, 32));
    connectOpener(button, form, openers);
    revealed_.push_back(button);
    button->setVisible(revealing_);
  }
  // The kennel calendar sits between "Preference" and "Security", below the exit tile.
  QPushButton* comingUp = menuButton("comingupbtn", QStringLiteral("Coming up"), "book",
                                     QRect((image->width() - kComingUpWidth) / 2, 360, kComingUpWidth, 32));
  // At x 163 to 303 this button clears "Preference", which ends at 142, and the lock buttons,
  // which start at 325.
  connectOpener(comingUp, "calendar_form", openers);
  revealed_.push_back(comingUp);
  comingUp->setVisible(revealing_);
}

// Only creates and places the button on the picture. The caller connects it, hides or shows it and
// adds it to revealed_ where it belongs there.
QPushButton* Tmainmenu_form::menuButton(const char* name, const QString& caption, const char* icon,
                                        const QRect& place) {
  auto* button = named(new QPushButton(programIcon(icon), caption, image), name, caption);
  button->setGeometry(place);
  return button;
}

bool Tmainmenu_form::showPicture(const QString& path) {
  QPixmap picture;
  // On failure the picture already on the menu stays.
  if (!loadPicture(path, &picture, this)) return false;
  image->setPixmap(picture);
  return true;
}

void Tmainmenu_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. They must not reload the tables or ask for the password again.
  if (!event->spontaneous()) FormActivate();
}

// Both tables have to be open before their fields are read, so a failed open ends the method
// early. An empty MENU_IMAGE leaves the current picture in place.
void Tmainmenu_form::FormActivate() {
  revealing_ = false;
  for (QWidget* w : revealed_) w->hide();
  DataModule1& data = shell_.data();
  if (failed(data.Dogdef.open(), this)) return;
  if (failed(data.Dogsec.open(), this)) return;
  const QString chosen = QString::fromStdString(data.Dogdef.text("MENU_IMAGE"));
  if (!chosen.isEmpty()) showPicture(chosen);
  const std::string sec = data.Dogsec.text("SEC");
  showLockButton(sec);
  // The password is asked once the menu is on screen, so the dialog has a window to return to.
  if (sec == "y" && passwordDialog_) QTimer::singleShot(0, this, passwordDialog_);
}

void Tmainmenu_form::showLockButton(const std::string& sec) {
  if (sec == "y") {
    lockopenbtn->hide();
    lockclosedbtn->show();
  } else if (sec == "n") {
    lockopenbtn->show();
    lockclosedbtn->hide();
  }
}

// Runs on every mouse move over the picture, so repeated calls must do little: buildTiles returns
// at once and showing a visible widget changes nothing.
void Tmainmenu_form::imageMouseMove() {
  // Comes before the loop, so that newly built tiles are already in revealed_ when it shows them.
  buildTiles();
  revealing_ = true;
  for (QWidget* w : revealed_) w->show();
  DataModule1& data = shell_.data();
  // Opening an open table would only raise its open count, which nothing here lowers again.
  if (!data.Dogdef.isOpen() && failed(data.Dogdef.open(), this)) return;
  // SEC is read again on each move, so the button follows a changed value without the menu being
  // reopened.
  showLockButton(data.Dogsec.text("SEC"));
}

void Tmainmenu_form::Panel1MouseMove() {
  revealing_ = false;
  for (QWidget* w : revealed_) w->hide();
  // The lock buttons are not in revealed_ and need hiding separately.
  lockopenbtn->hide();
  lockclosedbtn->hide();
}

bool Tmainmenu_form::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees the paint event before the label has drawn. The zero timer puts the building
  // off until control is back in the event loop. Several paints may queue several timers;
  // tilesBuilt_ makes the extra ones harmless.
  if (watched == image && event->type() == QEvent::Paint && !tilesBuilt_)
    QTimer::singleShot(0, this, &Tmainmenu_form::buildTiles);
  if (event->type() == QEvent::MouseMove) {
    // A move over the picture is taken here, so that it does not travel on to the frame.
    if (watched == image) {
      imageMouseMove();
      // If passed on, the move could reach Panel1, whose handler would hide what was just shown.
      return true;
    }
    if (watched == Panel1) Panel1MouseMove();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tobrin

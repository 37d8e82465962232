#pragma once
// mainmenu_form: the borderless main menu. A framed picture carries twelve tiles, an exit
// tile with "Dog Shows" and "Travel" beside it, "Preference", "Coming up" and the two
// "Security" buttons, all hidden until the mouse moves over the picture and hidden again
// when it reaches the frame. It is left only through "Exit To Windows", which ends the
// program. The tiles, the two buttons beside the exit tile and "Coming up" are built just
// after the menu's first paint (or when first revealed, if that comes sooner): the first
// paint shows none of them.

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/screen_openers.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tobrin {

class Shell;

class Tmainmenu_form : public QDialog {
  Q_OBJECT

 public:
  Tmainmenu_form(Shell& shell, const ScreenOpeners& openers, std::function<void()> endProgram,
                 QWidget* parent = nullptr);

  // Shows a picture file on the menu; false after the picture loader's error box.
  bool showPicture(const QString& path);

  // The access lock's password dialog, run once the menu is up while the lock is on.
  void setPasswordDialog(std::function<void()> dialog) { passwordDialog_ = std::move(dialog); }

  // "y" shows the closed lock, "n" the open one; any other value leaves both as they are.
  void showLockButton(const std::string& sec);

  // Escape and the window manager's close do nothing: there is no close box.
  void reject() override {}

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTiles();
  QPushButton* menuButton(const char* name, const QString& caption, const char* icon, const QRect& place);
  void FormActivate();
  void imageMouseMove();
  void Panel1MouseMove();

  Shell& shell_;
  std::function<void()> endProgram_;
  std::function<void()> passwordDialog_;
  QFrame* Panel1;
  QLabel* image;
  QPushButton* preferencebtn;
  QPushButton* lockopenbtn;
  QPushButton* lockclosedbtn;
  std::vector<QWidget*> revealed_;  // tiles, exit tile, the buttons beside it and "Preference"
  bool revealing_ = false;          // the mouse is over the picture: revealed_ are shown
  ScreenOpeners tileOpeners_;       // what the tiles open, kept until they are built
  bool tilesBuilt_ = false;
};

}  // namespace tobrin

#pragma once
// What the record screens need from the application shell: the data module, the one
// sound player of the error-sound selector, the shared dialogs (image selector, About
// box, help screens, feedback mail) and the other screens by form name. The application implements it once; tests give a
// small fake.

#include <QString>

class QWidget;

namespace tobrin {

class DataModule1;

class Shell {
 public:
  virtual ~Shell() = default;
  virtual DataModule1& data() = 0;

  // The shared media player: close, set the file, open, play; returns at once.
  // A file that cannot be played is reported in the player's own error box.
  virtual void playSound(const QString& wavePath) = 0;

  // The image selector, shown modally. With "Dog List Image" it writes the chosen path
  // into IMAGE of the dog list's current record (which must be in Add or Edit mode).
  virtual void showImageSelector(QWidget* parent) = 0;
  virtual void showAbout(QWidget* parent) = 0;
  // A help screen by its form name ("helpdoglist_form", "tobrinhelpmenu_form"). Screens that
  // do not exist yet do nothing.
  virtual void showHelp(const QString& formName, QWidget* parent) = 0;
  virtual void showMail(QWidget* parent) = 0;
  // Shows another screen modally by its form name ("breedlist_form", "header_form"), the
  // way the menus open it; false when the program has no such screen yet.
  virtual bool openScreen(const QString& formName, QWidget* parent) = 0;
};

}  // namespace tobrin

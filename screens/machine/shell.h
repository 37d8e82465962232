#pragma once
// What the record screens need from the application shell: the data module, the one
// sound player of the error-sound selector, the shared dialogs (image selector, About box)
// and the other screens by form name (help screens, the lookup lists, the feedback mail
// window "frmMain"). The application implements it once; tests give a small fake.

#include <functional>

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

  // What shows the screen of that form name modally, or an empty function for a form name
  // the program offers no screen for; the controls that would open it are then disabled.
  virtual std::function<void()> opener(const QString& formName) = 0;
  // Shows that screen; false when the program offers no screen of that name.
  bool openScreen(const QString& formName) {
    const std::function<void()> show = opener(formName);
    if (show) show();
    return static_cast<bool>(show);
  }
};

}  // namespace tobrin

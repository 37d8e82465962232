#pragma once
// splash_form: the program's main window, borderless and maximised, one centred picture.
// Once shown it opens "dogdef" and starts the window chain: the getting-started screen
// while START is "y" (then the main menu when it is closed with "Close"), otherwise the
// main menu. Clicking the picture ends the program, except while a modal window is up.

#include <QWidget>
#include <functional>

class QLabel;

namespace tobrin {

class DataModule1;
class Tgettingstarted_form;
class Tmainmenu_form;

// The windows the splash starts, asked for only when the chain reaches them, so that a
// start that goes straight to the main menu never builds the getting-started screen.
struct StartWindows {
  std::function<Tgettingstarted_form&()> gettingStarted;
  std::function<Tmainmenu_form&()> mainMenu;
};

class Tsplash_form : public QWidget {
  Q_OBJECT

 public:
  Tsplash_form(DataModule1& data, StartWindows next, std::function<void()> endProgram, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void paintAgain();

  DataModule1& data_;
  StartWindows next_;
  std::function<void()> endProgram_;
  QLabel* image;
  QWidget* paintingAfter_ = nullptr;  // the chain's first window, until it has painted
};

}  // namespace tobrin

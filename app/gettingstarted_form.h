#pragma once
// gettingstarted_form: shown at start-up while dogdef.START is "y". It explains that the
// dog list and the lookup lists come first, opens them, and lets the user switch itself
// off ("Do Not Show this Dialog screen again", checked = START "n"). Close saves the
// check box and accepts the dialog; whoever showed it then shows the main menu. Leaving
// any other way (Escape, the close box) does the same, so the user is never left on the
// splash alone.

#include <QDialog>

#include "app/screen_openers.h"

class QCheckBox;
class QScrollArea;

namespace tobrin {

class DataModule1;

class Tgettingstarted_form : public QDialog {
  Q_OBJECT

 public:
  Tgettingstarted_form(DataModule1& data, const ScreenOpeners& openers, QWidget* parent = nullptr);

  // Any way of closing closes "dogdef", which the screen opened when it was shown.
  void done(int result) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  void closebtnClick();
  bool saveCheckBox();

  DataModule1& data_;
  bool dogdefOpen_ = false;
  QScrollArea* scrollbox;
  QCheckBox* DBCheckBox1;
};

}  // namespace tobrin

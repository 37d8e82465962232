#pragma once
// doglist_form: the master list of dog names, one dog at a time with its photo and comment.
// A record screen on "dogs" (with "dogdef" for the preferences); every other screen picks
// its dogs from the names kept here.

#include "screens/machine/record_screen.h"

namespace tobrin {

class Tdoglist_form : public RecordScreen {
  Q_OBJECT
 public:
  explicit Tdoglist_form(Shell& shell, QWidget* parent = nullptr);

 protected:
  bool enterMovesFocus() const override;
  void toolButtonClick(const QString& name) override;

 private:
  void photobtnClick();
  void layOut();
};

}  // namespace tobrin

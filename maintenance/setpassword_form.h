#pragma once
// setpassword_form: a new password typed twice. "Set Password" stores its hash and turns
// the lock on at the browse-only level at once; "Abort" ends the program.

#include <QDialog>

#include "maintenance/lock_hooks.h"

class QLineEdit;
class QPushButton;

namespace tobrin {

class DataModule1;

class Tsetpassword_form : public QDialog {
  Q_OBJECT
 public:
  Tsetpassword_form(DataModule1& data, LockHooks hooks, QWidget* parent = nullptr);

  // No title-bar buttons: the dialog is left through its own two buttons.
  void reject() override {}

  QLineEdit* password1;
  QLineEdit* password2;
  QPushButton* abortbtn;
  QPushButton* okbtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void okbtnClick();

  DataModule1& data_;
  LockHooks hooks_;
};

}  // namespace tobrin

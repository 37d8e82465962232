#pragma once
// enterpw_form: the password asked before a locked lock is switched off. The right
// password turns the lock off; a wrong one closes the dialog silently and leaves it on.

#include <QDialog>

#include "maintenance/lock_hooks.h"

class QLineEdit;
class QPushButton;

namespace tobrin {

class DataModule1;

class Tenterpw_form : public QDialog {
  Q_OBJECT
 public:
  Tenterpw_form(DataModule1& data, LockHooks hooks, QWidget* parent = nullptr);

  QLineEdit* enterpwpassword;
  QPushButton* cancelbtn;
  QPushButton* okbtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void okbtnClick();

  DataModule1& data_;
  LockHooks hooks_;
};

}  // namespace tobrin

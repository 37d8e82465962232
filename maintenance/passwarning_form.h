#pragma once
// passwarning_form: the warning shown before a password is set. "Install" opens the
// set-password dialog and stays; "Close" closes the warning.

#include <QDialog>
#include <memory>

#include "maintenance/lock_hooks.h"

class QPushButton;
class QTextEdit;

namespace tobrin {

class DataModule1;
class Tsetpassword_form;

class Tpasswarning_form : public QDialog {
  Q_OBJECT
 public:
  Tpasswarning_form(DataModule1& data, LockHooks hooks, QWidget* parent = nullptr);
  ~Tpasswarning_form() override;

  Tsetpassword_form& setpassword();  // built on first use

  QTextEdit* text;
  QPushButton* closebtn;
  QPushButton* installbtn;

 private:
  DataModule1& data_;
  LockHooks hooks_;
  std::unique_ptr<Tsetpassword_form> setpassword_;
};

}  // namespace tobrin

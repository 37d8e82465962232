#pragma once
// security_form: switches the access lock on (through the warning and a new password) and
// off (at once when editing is authorised, else after the password).

#include <QDialog>
#include <memory>

#include "maintenance/lock_hooks.h"

class QPushButton;
class QTextEdit;

namespace tobrin {

class DataModule1;
class Tenterpw_form;
class Tpasswarning_form;

class Tsecurity_form : public QDialog {
  Q_OBJECT
 public:
  Tsecurity_form(DataModule1& data, LockHooks hooks, QWidget* parent = nullptr);
  ~Tsecurity_form() override;

  // Built on first use.
  Tpasswarning_form& passwarning();
  Tenterpw_form& enterpw();

  QTextEdit* text;
  QPushButton* activatebtn;
  QPushButton* deactivatebtn;
  QPushButton* closebtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void activatebtnClick();
  void deactivatebtnClick();

  DataModule1& data_;
  LockHooks hooks_;
  std::unique_ptr<Tpasswarning_form> passwarning_;
  std::unique_ptr<Tenterpw_form> enterpw_;
};

}  // namespace tobrin

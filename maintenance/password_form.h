#pragma once
// Password_form: asked once, when the main menu comes up while the lock is on. "OK" with
// the right password authorises editing for the run, "Browse" keeps the run browse-only,
// "Abort" ends the program. There is no other way out of it.

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace tobrin {

class DataModule1;

class TPassword_form : public QDialog {
  Q_OBJECT
 public:
  TPassword_form(DataModule1& data, std::function<void()> endProgram, QWidget* parent = nullptr);

  // Escape and the window manager's close would step round the lock.
  void reject() override {}

  QLineEdit* Password;
  QPushButton* abortbtn;
  QPushButton* okbtn;
  QPushButton* browsebtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void okbtnClick();
  void browsebtnClick();

  DataModule1& data_;
  std::function<void()> endProgram_;
};

}  // namespace tobrin

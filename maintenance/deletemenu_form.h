#pragma once
// deletemenu_form: empties whole tables. Every checked box, in order, is confirmed on its
// own; a table that cannot be emptied stops the run there with its box and the later ones
// still checked. While the lock keeps this run browse-only, nothing can be emptied.

#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;

namespace tobrin {

class DataModule1;
class Thelp03_form;

class Tdeletemenu_form : public QDialog {
  Q_OBJECT
 public:
  explicit Tdeletemenu_form(DataModule1& data, QWidget* parent = nullptr);
  ~Tdeletemenu_form() override;

  Thelp03_form& help03();  // built on first use

  std::vector<QCheckBox*> checkboxes;  // in the order they are processed
  QPushButton* Deletebtn;
  QPushButton* Closebtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void DeletebtnClick();

  DataModule1& data_;
  std::unique_ptr<Thelp03_form> help03_;
};

}  // namespace tobrin

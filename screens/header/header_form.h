#pragma once
// header_form: the breeder's business data (kennel name, owners, address, phone, e-mail)
// in the one record of "headers", which the pedigree forms print. The dialog is always
// editing while it is open: Save posts the record (creating it when the table has none yet),
// Abort and any other way of closing drop the changes. There is no lock check: the header
// can be edited while the access lock is on.

#include <QDialog>

class QPushButton;

namespace tobrin {

class DataModule1;
class FieldBinder;

class Theader_form : public QDialog {
  Q_OBJECT
 public:
  explicit Theader_form(DataModule1& data, QWidget* parent = nullptr);

  FieldBinder& binder() const { return *binder_; }
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  void FormClose();
  void savebtnClick();
  void abortbtnClick();

  DataModule1& data_;
  FieldBinder* binder_;
  QPushButton* savebtn_;
  QPushButton* abortbtn_;
  bool open_ = false;
};

}  // namespace tobrin

#pragma once
// RecordDialog: a small dialog over the one record of a table (the business header of
// "headers", the gestation period of "dogdef"). It is always editing while it is open:
// Save stores what is still typed and posts the record (creating it when the table has none
// yet), Abort and any other way of closing drop the changes. Its boxes are bound controls
// in a column, each labelled with its caption; Enter in a box moves on to the next.

#include <string>
#include <vector>

#include <QDialog>

#include "screens/machine/field_binding.h"

class QPushButton;

namespace tobrin {

class DataModule1;
class FieldBinder;
class Table;

struct RecordDialogDefinition {
  QString formName;        // "header_form"
  QString accessibleName;  // "Business Header"
  QString title;           // the window's title
  std::string table;       // data-module table: "Hdrs"
  std::vector<FieldBinding> boxes;
  int width = 520;
};

class RecordDialog : public QDialog {
  Q_OBJECT
 public:
  RecordDialog(DataModule1& data, RecordDialogDefinition definition, QWidget* parent = nullptr);

  FieldBinder& binder() const { return *binder_; }
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  void FormClose();
  void savebtnClick();

  RecordDialogDefinition definition_;
  Table& table_;
  FieldBinder* binder_;
  QPushButton* savebtn_;
  QPushButton* abortbtn_;
  bool open_ = false;
};

}  // namespace tobrin

#pragma once
// The pedigree wizard: the user chooses a dog or a pup, picks its name and an output, and
// Continue builds the four-generation tree from the registers into the working pedigree
// record of "peds" (edited in the record buffer, never saved), then shows it in the
// preview or prints it on the three-, four- or five-generation form. The window lives for the
// whole run, so its choices carry over to the next opening; closing it closes its tables
// and drops the working record.

#include <memory>

#include <QDialog>

#include "data/pedigree/pedigree_cache.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tobrin {

class DataModule1;
class LookupBox;
class LookupList;
class Shell;
class Tpreviewpedigree_form;

class Tpedigreewizard_Form : public QDialog {
  Q_OBJECT
 public:
  enum PrintOut { Preview, Print3Generation, Print4Generation, Print5Generation };

  explicit Tpedigreewizard_Form(Shell& shell, QWidget* parent = nullptr);
  ~Tpedigreewizard_Form() override;

  // The handlers, public for the tests.
  void filegroupClick(int item);           // 0 "Dog", 1 "Pup"
  void selectcomboboxCloseUp(int row);     // the row picked, -1 for none
  void continuebtnClick();

  QButtonGroup* filegroup() const { return filegroup_; }
  QButtonGroup* printgroup() const { return printgroup_; }
  LookupBox* selectcombobox() const { return selectcombobox_; }
  QPushButton* continuebtn() const { return continuebtn_; }
  // The preview, built the first time it is shown.
  Tpreviewpedigree_form& preview();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  Status openWorkingRecord();
  Status build();

  Shell& shell_;
  DataModule1& data_;
  PedigreeCache registers_;
  bool tablesOpen_ = false;
  bool pedsOpen_ = false;
  QButtonGroup* filegroup_;
  QButtonGroup* printgroup_;
  LookupBox* selectcombobox_;
  LookupList* names_;
  QPushButton* continuebtn_;
  std::unique_ptr<Tpreviewpedigree_form> preview_;
};

}  // namespace tobrin

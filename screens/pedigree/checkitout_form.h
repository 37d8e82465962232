#pragma once
// The pedigree diagnostics: each time the screen opens it lists, through the scratch
// tables "temp1" to "temp3" (emptied and refilled), the dogs of the dog list without a
// sire or dam record and the register records without "Sired by" or "Whelped by"; a
// fourth list below names the faults that make a tree wrong rather than short.

#include <QDialog>

#include "data/status.h"

class QListWidget;

namespace tobrin {

class Shell;
class DataModule1;

class Tcheckitout_form : public QDialog {
  Q_OBJECT
 public:
  explicit Tcheckitout_form(Shell& shell, QWidget* parent = nullptr);

  // DBLookupListBox1 .. DBLookupListBox4.
  QListWidget* list(int number) const { return lists_[number - 1]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  Status diagnose();

  Shell& shell_;
  DataModule1& data_;
  bool open_ = false;
  QListWidget* lists_[4];
};

}  // namespace tobrin

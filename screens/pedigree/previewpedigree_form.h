#pragma once
// The pedigree preview: the working pedigree record of "peds" as a chart of 31 boxes in
// five columns (the subject, then four generations), each sire and dam joined by lines to
// the animal whose parents they are. The thirty ancestor boxes edit the record buffer
// (never saved); the box with the focus is yellow; Enter moves to the next box. Under the
// chart: the subject's coefficient of inbreeding with its common ancestors, three print
// buttons that print the record as corrected here, and three "Close" buttons.

#include <functional>
#include <memory>

#include <QDialog>

#include "data/pedigree/coi.h"
#include "data/status.h"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace tobrin {

class DataModule1;
class FieldBinder;

class Tpreviewpedigree_form : public QDialog {
  Q_OBJECT
 public:
  // print(generations) prints the working record on the three- (3), four- (4) or
  // five-generation (5) form.
  Tpreviewpedigree_form(DataModule1& data, std::function<void(int generations)> print, QWidget* parent = nullptr);
  ~Tpreviewpedigree_form() override;

  // What the chart's foot says of inbreeding: the coefficient and common ancestors, or why
  // there is none (a loop in the registers).
  void showInbreeding(const Result<Inbreeding>& inbreeding);

  QLineEdit* box(int slot) const;  // DBEdit1 (NAME) .. DBEdit31 (D8_8)
  QScrollArea* chart() const { return scroll_; }
  QLabel* inbreedingText() const { return coi_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DataModule1& data_;
  std::unique_ptr<FieldBinder> binder_;
  QScrollArea* scroll_;
  QLabel* coi_;
};

}  // namespace tobrin

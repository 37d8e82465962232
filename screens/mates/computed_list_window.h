#pragma once
// A window that lists what the program worked out from the registers (mates ranked, the
// kennel's mean kinship): a line saying what the list covers, the list in columns, the
// window's own buttons, then Print (to the printer or as a PDF, told through the shared
// print messages), Help (also F1) and Close. A window gives its content (rows, captions
// and the text of each cell, asked for only as a cell is shown or printed), its buttons
// and the title and fields of the printed list.

#include <functional>

#include <QDialog>
#include <QList>

#include "reports/layouts/column_list_report.h"
#include "reports/rows_report_source.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace tobrin {

class Shell;

struct ListContent {
  std::function<int()> rows;
  std::function<QStringList()> captions;
  std::function<QString(int row, int column)> cell;
  QList<int> rightAligned;  // columns of numbers
};

class ComputedListWindow : public QDialog {
  Q_OBJECT
 public:
  // `helpForm` is the help screen Help and F1 open.
  ComputedListWindow(Shell& shell, const QString& formName, const QString& helpForm, QWidget* parent = nullptr);

  QTableView* list() const { return list_; }
  QLabel* heading() const { return heading_; }

  // What Print and Save as PDF print: the list's title and columns, one per column of the
  // content in order, each printing the cells of its column under its field.
  virtual ListColumnsSpec printedList() const = 0;
  QList<RowsReportSource::Row> printedRows();

 protected:
  Shell& shell() const { return shell_; }
  void setContent(ListContent content);
  // Shows the content again; the first `fitted` columns fitted to their captions and first
  // rows (the others keep their width: fitting them would work out what they show).
  void showContent(int fitted);
  // Before the rows are printed: what they print worked out at once.
  virtual void beforePrinting() {}
  // A button of the window's own, before Print.
  QPushButton* addButton(const char* name, const QString& text);
  // The generations a coefficient is counted over: the preferences'.
  int coiGenerations() const;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Model;
  void print(bool toPdf);

  Shell& shell_;
  Model* model_ = nullptr;
  QString helpForm_;
  QLabel* heading_ = nullptr;
  QTableView* list_ = nullptr;
  QHBoxLayout* ownButtons_ = nullptr;
};

}  // namespace tobrin

#pragma once
// spending_form: where the kennel's money went in a year, read from the expense ledger. A
// year chooser (the years the ledger holds, the latest first), the year's spending by month
// and by vendor as bar charts, each with its figures to the cent in a table beside it, and
// the year's total. Print and Save as PDF put the year on one page: both charts over the
// figures in columns. The ledger builds it when first asked for and shows it modally.
//
// The charts are Qt Charts, whose headers only spending_form.cpp reads.

#include <functional>

#include <QDialog>

#include "data/kennel/spending_totals.h"

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace tobrin {

class Table;

class Tspending_form : public QDialog {
  Q_OBJECT
 public:
  // `costs` is the ledger's table, open whenever the window is shown. `showHelp` opens the
  // window's help screen; empty when the program has none, which leaves Help disabled.
  Tspending_form(Table& costs, std::function<void()> showHelp, QWidget* parent = nullptr);

  // Reads the ledger's years again (purchases come and go between openings) and shows the
  // latest; the current year when the ledger holds none. Run before each showing.
  void showLedger();
  // Shows that year's totals; a failed read is told and leaves the window as it was.
  void showYear(int year);
  const SpendingTotals& totals() const { return totals_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void print(bool savePdf);
  void fillTables();

  Table& costs_;
  std::function<void()> showHelp_;
  SpendingTotals totals_;

  QComboBox* yearbox_;
  QLabel* totallabel_;
  QLabel* emptynote_;
  QTabWidget* charts_;
  QChartView* monthchart_;
  QChartView* vendorchart_;
  QTableWidget* monthtable_;
  QTableWidget* vendortable_;
  QPushButton* helpbtn_;
};

}  // namespace tobrin

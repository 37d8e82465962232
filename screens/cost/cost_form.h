#pragma once
// cost_form: the expense ledger. One record of "costs" is one purchase: its date, its
// vendor (from the vendor list) and up to forty line items, each a description and an
// amount; D_SUBTOT keeps the total of the amounts. Only the line items in use show.
// Editing comes in two kinds, each with its own buttons: the descriptions ("Desc"), given
// by clicking a column's label and answering a box, and the amounts ("Data"). The status
// bar shows, beside the record, what was spent that day over all records ("Day Total=$"),
// worked out again after every save and delete. The memo button shows the purchase's
// comments. The print menu prints the expense report; it and the "Spending..." button open
// the year's spending by month and by vendor.

#include <optional>

#include "data/kennel/day_totals.h"
#include "screens/machine/record_screen.h"

namespace tobrin {

class Tspending_form;

class Tcost_form : public RecordScreen {
  Q_OBJECT
 public:
  explicit Tcost_form(Shell& shell, QWidget* parent = nullptr);

 protected:
  bool showstatus() override;
  void browsebuttons() override;
  void editbuttons() override;
  void FormClose() override;
  void addbtnClick() override;
  Status beforePost() override;
  bool deletecurrent() override;
  void controlClick(const QString& name) override;
  QString statusValue(const QString& key) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void menuEntryClick(const QString& name) override;

 private:
  void showSpending();
  void describeColumn(int column);
  void finddaytotal();
  void enabledataedit();
  void showalllabels();

  std::optional<DayTotals> totals_;  // read when first needed, again after a save or delete
  QString daytotal_;
  Tspending_form* spending_ = nullptr;  // a child of the ledger, built on first use
};

}  // namespace tobrin

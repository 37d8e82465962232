#pragma once
// board_Form: the stays of customers' dogs boarded at the kennel, one record a stay in
// "pens": the customer and how to reach them, the dog, the check-in and check-out dates,
// the length of the stay and the daily rate, the deposit and the balance with the dates
// they were paid, and a note. While a stay is edited the screen works out its cost, the
// balance due and the total paid. Find searches the customers' names (the button's face
// repeats the last search); the print menu prints the customer list.

#include "screens/machine/record_screen.h"

namespace tobrin {

class Tboard_Form : public RecordScreen {
  Q_OBJECT
 public:
  explicit Tboard_Form(Shell& shell, QWidget* parent = nullptr);

 protected:
  void findbtnClick() override;
  void menuEntryClick(const QString& name) override;
};

}  // namespace tobrin

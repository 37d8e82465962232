#pragma once
// pups_form: one pup per record in "pups": its litter (a mating's litter number, which
// brings the litter's sire and dam and shows their pictures), sex, breed, colour, status,
// the papers supplied, its registration by the breeder, the payment received and, on the
// customer panel, the buyer and the deposit.
//
// Its departures from the record-screen pattern: the name mode shows either the
// registration boxes or the "ID" box, and in registered-name mode Save keeps the registered
// name in NAME, the name under which the pedigree wizard finds the pup.

#include "screens/machine/record_screen.h"

namespace tobrin {

class Tpups_form : public RecordScreen {
  Q_OBJECT
 public:
  explicit Tpups_form(Shell& shell, QWidget* parent = nullptr);

 protected:
  Status beforePost() override;
  void printPages(int64_t first, int64_t last) override;

 private:
  void layOut();
};

}  // namespace tobrin

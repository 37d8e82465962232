#pragma once
// kinship_form: the kennel's mean kinship (data/pedigree/mean_kinship.h) listed lowest
// first: each breeding dog of the dam and sire registers with its register and its mean
// kinship as a percentage, over the preferences' generations.

#include "data/pedigree/mean_kinship.h"
#include "screens/mates/computed_list_window.h"

namespace tobrin {

class PedigreeCache;

class Tkinship_form : public ComputedListWindow {
  Q_OBJECT
 public:
  // `pedigrees` (the registers read for the ranking) must outlive the window.
  Tkinship_form(Shell& shell, PedigreeCache& pedigrees, QWidget* parent = nullptr);

  // Reads the registers again where they changed and lists the kennel. A failure (a
  // register that cannot be read, a loop in the registers) is told and leaves the list empty.
  void listKennel();
  const KennelKinship& kennel() const { return kennel_; }

  ListColumnsSpec printedList() const override;

 private:
  PedigreeCache& pedigrees_;
  KennelKinship kennel_;
};

}  // namespace tobrin

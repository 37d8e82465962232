#pragma once
// mates_form: every sire of the sire register ranked by the coefficient of inbreeding his
// litter with one dam would have, lowest first (or every dam for one sire), over the
// preferences' generations, with the number of common ancestors and the largest share.
// The coefficients are worked out when the window is asked to rank; the common ancestors
// of a row only when it is first shown (or printed), so a register of many thousands of
// sires costs its ranking and the few rows in view. Opened from the mating screen, where
// a row picked puts that sire into the mating, and from the register screens to look.
// "Kennel diversity..." opens the kennel's mean kinship (kinship_form).

#include <functional>
#include <memory>

#include "data/pedigree/mate_ranking.h"
#include "screens/mates/computed_list_window.h"

class QPushButton;

namespace tobrin {

class PedigreeCache;
class Tkinship_form;

class Tmates_form : public ComputedListWindow {
  Q_OBJECT
 public:
  explicit Tmates_form(Shell& shell, QWidget* parent = nullptr);
  ~Tmates_form() override;

  // Ranks the register `side` (Register::Sires or Register::Dams) for `chosen`, an animal
  // of the other register, reading the registers again where they changed. A failure to
  // read them is told and leaves the list empty.
  void rank(Register side, const QString& chosen);
  const MateRanking& ranking() const { return ranking_; }

  // Where a picked row goes: the window then offers "Use this sire" (or dam), also on a
  // double-click, and closes once `pick` has taken the name (true). Without one the window
  // only shows the ranking.
  void setPicker(std::function<bool(const QString& name)> pick);

  ListColumnsSpec printedList() const override;

  Tkinship_form* kinshipWindow() const { return kinship_; }

 protected:
  void beforePrinting() override;

 private:
  void pickSelected();
  void showKinship();
  QStringList captions() const;

  std::unique_ptr<PedigreeCache> pedigrees_;
  MateRanking ranking_;
  std::function<bool(const QString&)> pick_;
  QPushButton* use_ = nullptr;
  Tkinship_form* kinship_ = nullptr;  // built on first use
};

}  // namespace tobrin

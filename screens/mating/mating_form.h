#pragma once
// mating_form: one mating per record in "mates": the sire and dam chosen from the dog list
// with their pictures, up to three mating dates, artificial insemination, whether the
// mating took and, for a successful one, the litter panel: the projected whelp date (the
// first mating date plus the gestation period, counted when the Successful box is pressed),
// the usual whelping window around it, the litter counts, the litter number the pups screen
// ties its pups to, the actual whelp date and a comment.
//
// Its departures from the record-screen pattern: the litter panel follows a press on the
// Successful box (and only at opening and Erase the stored SUCCESSFUL), and the whelping
// window and the 8-week day are shown, never stored; saving a litter number that another
// mating carries tells the breeder so. Its print menu also prints the mating certificate.

#include <memory>

#include "screens/machine/record_screen.h"

class QLabel;

namespace tobrin {

class PedigreeCache;
class Tmates_form;

class Tmating_form : public RecordScreen {
  Q_OBJECT
 public:
  explicit Tmating_form(Shell& shell, QWidget* parent = nullptr);
  ~Tmating_form() override;

  // The inbreeding coefficient a litter of the chosen sire and dam would have, with the
  // common ancestors' shares as its tool tip; hidden until both parents are chosen.
  QLabel* inbreedingLabel() const { return inbreedinglabel_; }
  // The sires ranked for the chosen dam ("matesbtn" beside the sire's box), built on first
  // use; a sire picked there goes into the sire's box as if chosen in it.
  Tmates_form& matesWindow();

 protected:
  bool showstatus() override;
  void fieldChanged(const std::string& field) override;
  void addbtnClick() override;
  void editbtnClick() override;
  void savebtnClick() override;
  void printDocument(const QString& name) override;  // the mating certificate

 private:
  void layOut();
  void showWhelpingWindow();
  // Counted once the screen has painted (the first count reads the registers whole), and
  // again after each move or change of parent.
  void showInbreedingSoon();
  void showInbreeding();
  void rankSires();
  // A litter number the saved mating shares with another is a slip the breeder is told of:
  // the pups follow the first mating in table order.
  void tellSharedLitter();

  QLabel* inbreedinglabel_ = nullptr;
  QLabel* whelpwindowlabel_ = nullptr;
  QLabel* eightweekslabel_ = nullptr;
  Tmates_form* mates_ = nullptr;
  std::unique_ptr<PedigreeCache> pedigrees_;
  bool inbreedingPending_ = false;
  std::string litterBefore_;  // LIT_NUMBER when the adding or editing began
};

}  // namespace tobrin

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
// window and the 8-week day are shown, never stored.

#include "screens/record_screen.h"

class QLabel;

namespace tobrin {

class Tmating_form : public RecordScreen {
  Q_OBJECT
 public:
  explicit Tmating_form(Shell& shell, QWidget* parent = nullptr);

  // Where the trial mating's inbreeding coefficient of the chosen sire and dam is shown;
  // hidden while nothing computes it.
  QLabel* inbreedingLabel() const { return inbreedinglabel_; }

 protected:
  bool showstatus() override;
  void fieldChanged(const std::string& field) override;

 private:
  void layOut();
  void showWhelpingWindow();

  QLabel* inbreedinglabel_ = nullptr;
  QLabel* whelpwindowlabel_ = nullptr;
  QLabel* eightweekslabel_ = nullptr;
};

}  // namespace tobrin

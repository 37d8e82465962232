#pragma once
// RegisterScreen: the one screen of the four registers (dam_form, sire_form, female_form,
// male_form). It lays out the identity area with the picture, the six tab pages of owner,
// breeder and parent boxes and the memo as data for the record-screen machine: a new record
// starts with the placeholder picture, choosing a registered (or call) name takes over that
// dog's picture, the medical records button opens its screen, the mail button rests while
// editing without photos, and the register report prints the record shown. On the dam and
// sire registers a button ranks the other register's dogs as mates for the dog shown.

#include "screens/machine/record_screen.h"
#include "screens/register/register_definition.h"

namespace tobrin {

class Tmates_form;

class RegisterScreen : public RecordScreen {
  Q_OBJECT
 public:
  RegisterScreen(Shell& shell, const RegisterDefinition& definition, QWidget* parent = nullptr);

  const RegisterDefinition& kind() const { return kind_; }
  // The other register ranked as mates for the dog shown ("matesbtn", on the dam and sire
  // registers), built on first use; it only shows the ranking.
  Tmates_form& matesWindow();

 protected:
  void toolButtonClick(const QString& name) override;

 private:
  const RegisterDefinition& kind_;
  Tmates_form* mates_ = nullptr;
};

}  // namespace tobrin

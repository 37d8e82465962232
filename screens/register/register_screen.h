#pragma once
// RegisterScreen: the one screen of the four registers (dam_form, sire_form, female_form,
// male_form). It lays out the identity area with the picture, the six tab pages of owner,
// breeder and parent boxes and the memo as data for the record-screen machine, and departs
// from the pattern only where a register does: a new record starts with the placeholder
// picture, choosing a registered (or call) name takes over that dog's picture, the medical
// records button, the find order and the printing of the record shown.

#include "screens/record_screen.h"
#include "screens/register/register_definition.h"

namespace tobrin {

class RegisterScreen : public RecordScreen {
  Q_OBJECT
 public:
  RegisterScreen(Shell& shell, const RegisterDefinition& definition, QWidget* parent = nullptr);

  const RegisterDefinition& kind() const { return kind_; }

 protected:
  void editbuttons() override;
  void browsebuttons() override;
  bool FormKeyPress(QKeyEvent* key) override;
  void addbtnClick() override;
  void findDialogFind(const QString& text) override;
  void printbtnClick() override;
  void fieldCloseUp(const FieldBinding& binding, bool picked) override;
  void toolButtonClick(const QString& name) override;
  void printPages(int64_t first, int64_t last) override;

 private:
  void disableMissingScreens();
  void takeDogPicture(const std::string& nameField);

  const RegisterDefinition& kind_;
};

}  // namespace tobrin

#pragma once
// dogshow_form: the dog shows the kennel enters or plans to, one record a show in
// "dogshows": its date, its name, where it is held with the address, telephone, state, zip
// code and country, and notes. A record screen without a picture; Find searches the shows'
// names. Offered from the main menu's right-click menu.

#include "screens/record_screen.h"

namespace tobrin {

class Tdogshow_form : public RecordScreen {
  Q_OBJECT
 public:
  explicit Tdogshow_form(Shell& shell, QWidget* parent = nullptr);
};

}  // namespace tobrin

#pragma once
// header_form: the breeder's business data (kennel name, owners, address, phone, e-mail)
// in the one record of "headers", which the pedigree forms print. A record dialog: always
// editing while it is open, Save posts the record (creating it when the table has none yet),
// Abort and any other way of closing drop the changes. There is no lock check: the header
// can be edited while the access lock is on.

#include "screens/machine/record_dialog.h"

namespace tobrin {

class Theader_form : public RecordDialog {
  Q_OBJECT
 public:
  explicit Theader_form(DataModule1& data, QWidget* parent = nullptr);
};

}  // namespace tobrin

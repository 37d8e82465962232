/*
 * Shows a field's text in a label, setting it afresh from the table at each load.
 */
#include "screens/kinds/label_kind.h"

#include "data/table.h"

namespace tobrin {

// The binding is moved into the base, so the body must read it through this->binding().
LabelControl::LabelControl(FieldBinding binding, BindingHost& host, QWidget* parent)
    : BoundControl(std::move(binding), host) {
  setWidget(new QLabel(parent));
  if (!this->binding().reportsClicks) reportClicks();
}

Status LabelControl::load() {
  static_cast<QLabel*>(widget())->setText(QString::fromStdString(table().text(binding().field)));
  return Status::Ok();
}

}  // namespace tobrin

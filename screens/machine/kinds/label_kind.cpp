#include "screens/machine/kinds/label_kind.h"

#include "data/table.h"
#include "ui/named.h"

namespace tobrin {

LabelControl::LabelControl(FieldBinding binding, BindingHost& host, QWidget* parent)
    : BoundControl(std::move(binding), host) {
  setWidget(new QLabel(parent));
  // Read out as the field it shows; while that is empty, as its caption.
  setValuePurpose(static_cast<QLabel*>(widget()), caption());
  if (!this->binding().reportsClicks) reportClicks();
}

Status LabelControl::load() {
  setValueText(static_cast<QLabel*>(widget()), QString::fromStdString(table().text(binding().field)));
  return Status::Ok();
}

}  // namespace tobrin

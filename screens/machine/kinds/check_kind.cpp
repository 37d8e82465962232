#include "screens/machine/kinds/check_kind.h"

#include <QCheckBox>

#include "data/table.h"

namespace tobrin {

CheckControl::CheckControl(FieldBinding binding, BindingHost& host, QWidget* parent)
    : BoundControl(std::move(binding), host) {
  auto* box = new QCheckBox(this->binding().caption, parent);
  setWidget(box);
  // Toggled, not clicked: an assistive tool's toggle action changes the box without a click.
  // The binder ignores the toggles of showing the record.
  QObject::connect(box, &QCheckBox::toggled, box, [this] { this->host().userChanged(*this); });
}

Status CheckControl::load() {
  static_cast<QCheckBox*>(widget())->setChecked(table().text(binding().field) == "y");
  return Status::Ok();
}

Status CheckControl::store(bool) {
  return table().setText(binding().field, static_cast<QCheckBox*>(widget())->isChecked() ? "y" : "n");
}

}  // namespace tobrin

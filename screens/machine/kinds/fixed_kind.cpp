#include "screens/machine/kinds/fixed_kind.h"

#include "data/table.h"

namespace tobrin {

FixedBox::FixedBox(QWidget* parent) : QComboBox(parent) {}

void FixedBox::showPopup() {
  if (refusing_) {
    emit refused();
    return;
  }
  QComboBox::showPopup();
}

FixedControl::FixedControl(FieldBinding binding, BindingHost& host, QWidget* parent)
    : BoundControl(std::move(binding), host) {
  auto* box = new FixedBox(parent);
  box->addItems(this->binding().items);
  setWidget(box);
  QObject::connect(box, &QComboBox::activated, box, [this] { this->host().userChanged(*this); });
  QObject::connect(box, &FixedBox::refused, box, [this] { this->host().browsePress(*this); });
}

// A value outside the entries shows as the box's placeholder text: no entry is current, and
// the value is written back only if the user picks an entry.
Status FixedControl::load() {
  const QString value = QString::fromStdString(table().text(binding().field));
  const int row = box()->findText(value);
  box()->setCurrentIndex(row);
  box()->setPlaceholderText(row < 0 ? value : QString());
  mark_.apply(box(), box(), row < 0 && !value.isEmpty(), value);
  return Status::Ok();
}

Status FixedControl::store(bool) { return table().setText(binding().field, box()->currentText().toStdString()); }

void FixedControl::setEditable(bool editable) {
  box()->setRefusing(!editable && binding().inBrowse == InBrowse::Refuse);
}

}  // namespace tobrin

/*
 * Binds a one-line edit to a field, either storing through the host on each edit or, as a display,
 * only showing it.
 */
#include "screens/machine/kinds/text_kind.h"

#include <QLineEdit>

#include "data/schema.h"
#include "data/table.h"

namespace tobrin {

TextControl::TextControl(FieldBinding binding, BindingHost& host, const FieldSpec* field, bool display,
                         QWidget* parent)
    : BoundControl(std::move(binding), host), display_(display) {
  auto* edit = new QLineEdit(parent);
  setWidget(edit);
  // A display returns before the length limit and the signal are set up, so it never reports a
  // change.
  if (display_) {
    showAsDisplay(edit);
    return;
  }
  if (field && field->type == FieldType::Text) edit->setMaxLength(field->width);
  // setText in load() does not emit textEdited, so no loading flag is needed.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { this->host().userChanged(*this); });
}

Status TextControl::load() {
  auto* edit = static_cast<QLineEdit*>(widget());
  edit->setText(QString::fromStdString(fieldText()));
  // Long text shows from its beginning, not its end.
  edit->setCursorPosition(0);
  return Status::Ok();
}

Status TextControl::store(bool) {
  if (display_) return Status::Ok();
  return table().setText(binding().field, static_cast<QLineEdit*>(widget())->text().toStdString());
}

void TextControl::setEditable(bool editable) {
  if (!display_) static_cast<QLineEdit*>(widget())->setReadOnly(!editable);
}

}  // namespace tobrin

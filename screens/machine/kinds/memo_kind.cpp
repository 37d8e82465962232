/*
 * Binds a multi-line editor to a field: a change by the user goes to the host at once, while
 * load() raises loading_ so that its own change is not taken for typing.
 */
#include "screens/machine/kinds/memo_kind.h"

#include <QPlainTextEdit>

#include "data/table.h"

namespace tobrin {

MemoControl::MemoControl(FieldBinding binding, BindingHost& host, QWidget* parent)
    : BoundControl(std::move(binding), host) {
  auto* memo = new QPlainTextEdit(parent);
  // Tab moves on to the next control instead of entering a tab character.
  memo->setTabChangesFocus(true);
  setWidget(memo);
  // The text changes also when the record is shown; only the user's changes are stored.
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this] {
    if (!loading_) this->host().userChanged(*this);
  });
}

Status MemoControl::load() {
  // setPlainText emits textChanged before it returns, so the flag has to be up around the call.
  loading_ = true;
  static_cast<QPlainTextEdit*>(widget())->setPlainText(QString::fromStdString(table().text(binding().field)));
  loading_ = false;
  return Status::Ok();
}

Status MemoControl::store(bool) {
  return table().setText(binding().field, static_cast<QPlainTextEdit*>(widget())->toPlainText().toStdString());
}

void MemoControl::setEditable(bool editable) { static_cast<QPlainTextEdit*>(widget())->setReadOnly(!editable); }

}  // namespace tobrin

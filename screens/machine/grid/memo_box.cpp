/*
 * Runs a plain text editor in a modal dialog and turns the outcome into an optional string, so one
 * result tells both whether there is a new text and what it is.
 */
#include "screens/machine/grid/memo_box.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tobrin {

MemoBox::MemoBox(const QString& title, const QString& text, bool editable, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("memobox"));
  setAccessibleName(title);
  setWindowTitle(title);
  editor_ = new QPlainTextEdit(text, this);
  editor_->setObjectName(QStringLiteral("memo"));
  editor_->setAccessibleName(title);
  editor_->setReadOnly(!editable);
  // Close has the reject role, so the button of a read-only box ends the dialog through
  // rejected().
  auto* buttons = new QDialogButtonBox(
      editable ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Close, this);
  buttons->setObjectName(QStringLiteral("memobuttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addWidget(editor_);
  column->addWidget(buttons);
  resize(420, 260);
}

QString MemoBox::text() const { return editor_->toPlainText(); }

std::optional<QString> MemoBox::edit(const QString& title, const QString& text, bool editable, QWidget* parent) {
  MemoBox box(title, text, editable, parent);
  // OK over an unchanged text also gives nullopt, while a text the user cleared gives an empty
  // string, which is a value.
  if (box.exec() != QDialog::Accepted || !editable || box.text() == text) return std::nullopt;
  return box.text();
}

}  // namespace tobrin

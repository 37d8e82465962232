/*
 * Lays out a one-row search box whose button emits the current text as a signal and leaves the
 * dialog open.
 */
#include "screens/machine/find_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tobrin {

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent), text_(new QLineEdit(this)), findButton_(new QPushButton(tr("&Find Next"), this)) {
  setObjectName("FindDialog1");
  setWindowTitle(tr("Find"));
  setModal(false);
  text_->setObjectName("findtext");
  text_->setAccessibleName(tr("Find what"));
  findButton_->setObjectName("findbutton");
  findButton_->setAccessibleName(tr("Find"));
  // As the default button it is also clicked by Return in the text box.
  findButton_->setDefault(true);

  // The buddy makes the label's mnemonic, Alt+N, move the focus to the text box.
  auto* label = new QLabel(tr("Fi&nd what:"), this);
  label->setBuddy(text_);
  auto* row = new QHBoxLayout(this);
  row->addWidget(label);
  row->addWidget(text_, 1);
  row->addWidget(findButton_);

  connect(findButton_, &QPushButton::clicked, this, [this] { emit findRequested(text_->text()); });
}

QString FindDialog::text() const { return text_->text(); }
void FindDialog::setText(const QString& text) { text_->setText(text); }

}  // namespace tobrin

#include "screens/machine/record_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/table.h"
#include "screens/machine/enter_moves_on.h"
#include "screens/machine/field_binder.h"
#include "ui/message_box.h"

namespace tobrin {

RecordDialog::RecordDialog(DataModule1& data, RecordDialogDefinition definition, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      definition_(std::move(definition)),
      table_(*data.table(definition_.table)) {
  setObjectName(definition_.formName);
  setAccessibleName(definition_.accessibleName);
  setWindowTitle(definition_.title);

  auto* Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  binder_ = new FieldBinder(data, table_, this);
  binder_->add(definition_.boxes, Panel1);
  auto* form = new QFormLayout;
  for (const FieldBinding& b : definition_.boxes) {
    QWidget* box = binder_->widget(b.objectName);
    auto* label = new QLabel(b.caption, Panel1);
    label->setObjectName(b.objectName + QStringLiteral("label"));
    label->setBuddy(box);
    form->addRow(label, box);
    box->installEventFilter(this);
  }

  savebtn_ = new QPushButton(QStringLiteral("Save"), Panel1);
  savebtn_->setObjectName(QStringLiteral("savebtn"));
  savebtn_->setAccessibleName(QStringLiteral("Save"));
  abortbtn_ = new QPushButton(QStringLiteral("Abort"), Panel1);
  abortbtn_->setObjectName(QStringLiteral("abortbtn"));
  abortbtn_->setAccessibleName(QStringLiteral("Abort"));
  for (QPushButton* b : {savebtn_, abortbtn_}) b->setAutoDefault(false);
  connect(savebtn_, &QPushButton::clicked, this, &RecordDialog::savebtnClick);
  connect(abortbtn_, &QPushButton::clicked, this, &RecordDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(savebtn_);
  buttons->addWidget(abortbtn_);
  buttons->addStretch(1);

  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->addLayout(form);
  panelLayout->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  setFixedSize(definition_.width, sizeHint().height());
}

void RecordDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormActivate();
}

// The one record goes straight into editing; on an empty table that starts it.
void RecordDialog::FormActivate() {
  if (showFailure(this, table_.open())) return;
  open_ = true;
  table_.first();
  if (showFailure(this, table_.edit())) return;
  binder_->setEditable(Mode::Edit);
  if (showFailure(this, binder_->load())) return;
  if (!definition_.boxes.empty()) binder_->widget(definition_.boxes.front().objectName)->setFocus();
}

void RecordDialog::savebtnClick() {
  // A number or date still typed is part of the record; one that cannot be stored stops
  // the save (the binder has said why).
  if (!binder_->commitTyped().ok()) return;
  if (showFailure(this, table_.post())) return;
  accept();
}

void RecordDialog::done(int result) {
  FormClose();
  QDialog::done(result);
}

// Closing the table drops what was not saved.
void RecordDialog::FormClose() {
  if (open_) table_.close();
  open_ = false;
  binder_->setEditable(Mode::Browse);
}

// Enter in a box moves on to the next box instead of pressing a button.
bool RecordDialog::eventFilter(QObject* watched, QEvent* event) {
  return enterMovesOn(this, event) || QDialog::eventFilter(watched, event);
}

}  // namespace tobrin

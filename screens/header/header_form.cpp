#include "screens/header/header_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/table.h"
#include "screens/field_binder.h"
#include "screens/field_binding.h"
#include "screens/message_box.h"

namespace tobrin {
namespace {

// The title keeps its leading blanks: on the window's title bar they push the warning
// towards the middle.
const QString kTitle = QString(43, QLatin1Char(' ')) + QStringLiteral("WARNING - You are Allready in Edit Mode...");

const std::vector<FieldBinding> kBindings = {
    {.objectName = "CNAMEedit", .field = "CNAME", .caption = "Business Name"},
    {.objectName = "OWNERedit", .field = "OWNER", .caption = "Owner(s) name"},
    {.objectName = "PHONEedit", .field = "PHONE", .caption = "Phone"},
    {.objectName = "ADDRESSedit", .field = "ADDRESS", .caption = "Address"},
    {.objectName = "CITYedit", .field = "CITY", .caption = "City"},
    {.objectName = "STATEedit", .field = "STATE", .caption = "State"},
    {.objectName = "ZIPedit", .field = "ZIP", .caption = "Zip Code"},
    {.objectName = "COUNTRYedit", .field = "COUNTRY", .caption = "Country"},
    {.objectName = "EMAILedit", .field = "EMAIL", .caption = "E-mail Address"},
};


}  // namespace

Theader_form::Theader_form(DataModule1& data, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), data_(data) {
  setObjectName(QStringLiteral("header_form"));
  setAccessibleName(QStringLiteral("Business Header"));
  setWindowTitle(kTitle);

  auto* Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  binder_ = new FieldBinder(data_, data_.Hdrs, this);
  binder_->add(kBindings, Panel1);
  auto* form = new QFormLayout;
  for (const FieldBinding& b : kBindings) {
    QWidget* edit = binder_->widget(b.objectName);
    auto* label = new QLabel(b.caption, Panel1);
    label->setObjectName(b.objectName + QStringLiteral("label"));
    label->setBuddy(edit);
    form->addRow(label, edit);
    edit->installEventFilter(this);
  }

  savebtn_ = new QPushButton(QStringLiteral("Save"), Panel1);
  savebtn_->setObjectName(QStringLiteral("savebtn"));
  savebtn_->setAccessibleName(QStringLiteral("Save"));
  abortbtn_ = new QPushButton(QStringLiteral("Abort"), Panel1);
  abortbtn_->setObjectName(QStringLiteral("abortbtn"));
  abortbtn_->setAccessibleName(QStringLiteral("Abort"));
  for (QPushButton* b : {savebtn_, abortbtn_}) b->setAutoDefault(false);
  connect(savebtn_, &QPushButton::clicked, this, &Theader_form::savebtnClick);
  connect(abortbtn_, &QPushButton::clicked, this, &Theader_form::abortbtnClick);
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
  setFixedSize(520, sizeHint().height());
}

void Theader_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormActivate();
}

// The one record goes straight into editing; on an empty table that starts it.
void Theader_form::FormActivate() {
  Table& headers = data_.Hdrs;
  if (showFailure(this, headers.open())) return;
  open_ = true;
  headers.first();
  if (showFailure(this, headers.edit())) return;
  binder_->setEditable(true);
  if (showFailure(this, binder_->load())) return;
  binder_->widget(kBindings.front().objectName)->setFocus();
}

void Theader_form::savebtnClick() {
  if (showFailure(this, data_.Hdrs.post())) return;
  accept();
}

void Theader_form::abortbtnClick() { reject(); }

void Theader_form::done(int result) {
  FormClose();
  QDialog::done(result);
}

// Closing the table drops what was not saved.
void Theader_form::FormClose() {
  if (open_) data_.Hdrs.close();
  open_ = false;
  binder_->setEditable(false);
}

// Enter in a box moves on to the next box instead of pressing a button.
bool Theader_form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tobrin

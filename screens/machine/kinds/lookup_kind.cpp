#include "screens/machine/kinds/lookup_kind.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QWheelEvent>

#include "data/data_module.h"
#include "data/table.h"
#include "screens/machine/lookup_list.h"

namespace tobrin {

// --- LookupBox ---

LookupBox::LookupBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // The box's own completer would search the whole list on each letter and each move.
  setCompleter(nullptr);
  // Measuring every entry for the box's width would read the whole list of names.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  if (auto* listView = qobject_cast<QListView*>(view())) listView->setUniformItemSizes(true);
  // Qt makes the picked entry current only after hidePopup; the pick is taken from here.
  connect(this, &QComboBox::activated, this, [this](int row) {
    if (open_) picked_ = row;
  });
  connect(lineEdit(), &QLineEdit::editingFinished, this, &LookupBox::typedTextFinished);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
    if (row >= 0) mark_.apply(this, lineEdit(), false, {});
  });
}

void LookupBox::setList(LookupList* list) {
  list_ = list;
  setModel(list);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!list_->isFilled()) {
      // Reading the list shows the record's value again; the typing goes on from here.
      list_->ensureFilled();
      setEditText(text);
      lineEdit()->setModified(true);
    }
    list_->matches()->match(text);
    QCompleter* matches = typingCompleter();
    matches->setCompletionPrefix(text);
    if (list_->matches()->rowCount() > 0)
      matches->complete();
    else
      matches->popup()->hide();
  });
}

// The completer shows the matches as they are; the list finds them itself, faster than a
// completer that would sort or scan the whole list its own way. Built at the first letter
// typed: a screen has several drop-downs, and its pop-up costs as much as the box.
QCompleter* LookupBox::typingCompleter() {
  if (completer_) return completer_;
  completer_ = new QCompleter(list_->matches(), this);
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setMaxVisibleItems(12);
  completer_->setWidget(lineEdit());
  // All rows are one line high; without saying so the pop-up measures every match, which
  // takes seconds when a first letter matches every dog.
  if (auto* view = qobject_cast<QListView*>(completer_->popup())) view->setUniformItemSizes(true);
  connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& text) {
    const int row = list_->rowIgnoringCase(text);
    QMetaObject::invokeMethod(this, [this, row] { emit closedUp(row); }, Qt::QueuedConnection);
  });
  return completer_;
}

void LookupBox::showValue(const QString& value) {
  const int row = list_ ? list_->row(value) : -1;
  setCurrentIndex(row);
  // A stored value the list lacks (a breed since taken off the breed list, a parent not in
  // the dog list) still shows, marked, so the record does not look emptied; nothing is
  // written unless the user picks. A list not read yet marks nothing.
  if (row < 0) setEditText(value);
  mark_.apply(this, lineEdit(), row < 0 && !value.isEmpty() && list_ && list_->isFilled(), value);
  shown_ = value;
  lineEdit()->setModified(false);
}

bool LookupBox::isTyped() const { return lineEdit()->isModified() && currentText() != shown_; }

void LookupBox::setReadOnly(bool readOnly) { lineEdit()->setReadOnly(readOnly); }
bool LookupBox::isReadOnly() const { return lineEdit()->isReadOnly(); }

void LookupBox::showPopup() {
  if (list_) list_->ensureFilled();
  open_ = true;
  picked_ = -1;
  QComboBox::showPopup();
}

void LookupBox::hidePopup() {
  QComboBox::hidePopup();
  if (open_) QMetaObject::invokeMethod(this, &LookupBox::finishCloseUp, Qt::QueuedConnection);
}

void LookupBox::finishCloseUp() {
  if (!open_) return;
  open_ = false;
  const int row = picked_;
  picked_ = -1;
  emit closedUp(row);
}

void LookupBox::typedTextFinished() {
  if (open_ || !list_ || !isTyped()) return;
  // Opening the pop-up of matches takes the focus for a moment: the typing goes on.
  if (completer_ && QApplication::activePopupWidget() == completer_->popup()) return;
  emit typed();
}

void LookupBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

void LookupBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      showPopup();
      return;
    default:
      QComboBox::keyPressEvent(event);
  }
}

// --- LookupControl ---

LookupControl::LookupControl(FieldBinding binding, BindingHost& host, QWidget* parent)
    : BoundControl(std::move(binding), host) {
  auto* box = new LookupBox(parent);
  setWidget(box);
  box->setList(host.list(this->binding().listTable, this->binding().listField));
  QObject::connect(box, &LookupBox::typed, box, [this] { this->host().userChanged(*this); });
  QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [this] { this->host().typing(*this); });
  QObject::connect(box, &LookupBox::closedUp, box, [this](int row) {
    const bool editing = this->host().editing();
    bool stored = false;
    if (row >= 0 && editing) {
      picked_ = row;
      stored = this->host().userChanged(*this);
      picked_ = -1;
    } else if (!this->box()->isTyped()) {
      (void)load();
    }
    // Follow-ups run only after a stored pick; in Browse mode the pick is refused.
    this->host().closedUp(*this, row >= 0 && (stored || !editing));
  });
}

Status LookupControl::load() {
  box()->showValue(QString::fromStdString(table().text(binding().field)));
  return Status::Ok();
}

Status LookupControl::store(bool naming) {
  const QString text = box()->currentText();
  if (text.trimmed().isEmpty()) return table().clear(binding().field);
  LookupList* list = box()->list();
  list->ensureFilled();
  int row = picked_ >= 0 ? picked_ : list->row(text);
  if (row < 0) row = list->rowIgnoringCase(text);
  if (row < 0) return refusal(QString("'%1' is not in the list.").arg(text.trimmed()), naming);
  Table* listed = host().data().table(binding().listTable);
  if (listed) listed->moveToRecNo(list->recNo(row));
  if (Status status = table().setText(binding().field, list->text(row).toStdString()); !status.ok()) return status;
  for (const CopyOnPick& copy : binding().copyOnPick) {
    if (!listed) break;
    if (Status status = table().setText(copy.to, listed->text(copy.from)); !status.ok()) return status;
  }
  return Status::Ok();
}

bool LookupControl::hasTyped() const { return box()->isTyped() && !box()->isReadOnly(); }

void LookupControl::setEditable(bool editable) { box()->setReadOnly(!editable); }

bool LookupControl::choose(const QString& text) {
  if (box()->isReadOnly()) return false;
  box()->setEditText(text);
  box()->lineEdit()->setModified(true);
  return true;
}

}  // namespace tobrin

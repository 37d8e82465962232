#include "screens/field_widgets.h"

#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include "screens/lookup_list.h"

namespace tobrin {
namespace {

// The short date form with a four-digit year, so what the box shows reads back the same.
QString shortFormatFourDigitYear() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  if (!format.contains("yyyy")) format.replace("yy", "yyyy");
  return format;
}

bool numericField(const FieldSpec& field) {
  return field.type == FieldType::SmallInt || field.type == FieldType::Float || field.type == FieldType::Currency;
}

}  // namespace

// --- DateBox ---

DateBox::DateBox(QWidget* parent)
    : QWidget(parent),
      editor_(new QLineEdit(this)),
      dropButton_(new QToolButton(this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(editor_, 1);
  row->addWidget(dropButton_);
  setFocusProxy(editor_);

  dropButton_->setArrowType(Qt::DownArrow);
  dropButton_->setFocusPolicy(Qt::NoFocus);
  dropButton_->setAccessibleName(tr("Open calendar"));
  editor_->installEventFilter(this);

  connect(dropButton_, &QToolButton::clicked, this, &DateBox::dropDown);
  connect(editor_, &QLineEdit::editingFinished, this, [this] {
    if (!editor_->isModified()) return;
    editor_->setModified(false);
    emit typed(editor_->text());
    showDate(editor_->hasFocus());
  });
}

void DateBox::setDisplayFormat(const std::string& displayFormat) {
  // The schema writes months as "m"; Qt as "M".
  displayFormat_ = QString::fromStdString(displayFormat).replace('m', 'M');
  showDate(editor_->hasFocus());
}

void DateBox::setDate(std::optional<QDate> date) {
  date_ = date;
  showDate(editor_->hasFocus());
}

void DateBox::setReadOnly(bool readOnly) { editor_->setReadOnly(readOnly || pickerOnly_); }

bool DateBox::isReadOnly() const { return editor_->isReadOnly(); }

void DateBox::setPickerOnly(bool pickerOnly) {
  pickerOnly_ = pickerOnly;
  editor_->setReadOnly(pickerOnly || editor_->isReadOnly());
}

void DateBox::showDate(bool editing) {
  QString text;
  if (date_ && date_->isValid()) {
    text = (editing || displayFormat_.isEmpty()) ? shortForm(*date_)
                                                 : QLocale().toString(*date_, displayFormat_);
  }
  editor_->setText(text);
  editor_->setModified(false);
}

QString DateBox::shortForm(const QDate& date) { return QLocale().toString(date, shortFormatFourDigitYear()); }

std::optional<std::optional<QDate>> DateBox::parse(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::optional<QDate>{};
  const QLocale locale;
  QDate date = locale.toDate(trimmed, shortFormatFourDigitYear());
  if (!date.isValid()) {
    // A two-digit year names the year within fifty years of today.
    const QString twoDigit = QString(shortFormatFourDigitYear()).replace("yyyy", "yy");
    date = locale.toDate(trimmed, twoDigit);
    if (date.isValid() && date.year() + 100 <= QDate::currentDate().year() + 49) date = date.addYears(100);
  }
  if (!date.isValid()) return std::nullopt;
  return std::optional<QDate>(date);
}

// A calendar is a large widget and a screen has several date boxes, seldom opened: each is
// built when its box first drops down.
QCalendarWidget* DateBox::calendar() {
  if (calendar_) return calendar_;
  calendar_ = new QCalendarWidget(this);
  calendar_->setWindowFlags(Qt::Popup);
  calendar_->setObjectName(calendarName_);
  calendar_->setAccessibleName(calendarAccessibleName_.isEmpty() ? tr("Calendar") : calendarAccessibleName_);
  calendar_->hide();
  calendar_->installEventFilter(this);
  connect(calendar_, &QCalendarWidget::clicked, this, &DateBox::pick);
  connect(calendar_, &QCalendarWidget::activated, this, &DateBox::pick);
  return calendar_;
}

void DateBox::nameCalendar(const QString& objectName, const QString& accessibleName) {
  calendarName_ = objectName;
  calendarAccessibleName_ = accessibleName;
  if (calendar_) {
    calendar_->setObjectName(objectName);
    calendar_->setAccessibleName(accessibleName);
  }
}

void DateBox::dropDown() {
  if (calendar()->isVisible()) return;
  calendar_->setSelectedDate(date_.value_or(QDate::currentDate()));
  calendar_->adjustSize();
  calendar_->move(mapToGlobal(QPoint(0, height())));
  calendar_->show();
}

void DateBox::pick(const QDate& date) {
  if (!calendar()->isVisible()) dropDown();
  calendar_->setProperty("picked", date);
  calendar_->hide();
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == calendar_ && event->type() == QEvent::Hide) {
    const QDate picked = calendar_->property("picked").toDate();
    calendar_->setProperty("picked", QVariant());
    emit closedUp(picked);
  } else if (watched == editor_ && !editor_->isModified() &&
             (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    showDate(event->type() == QEvent::FocusIn);
  }
  return QWidget::eventFilter(watched, event);
}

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
    if (row >= 0) markMissing(false);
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
  markMissing(row < 0 && !value.isEmpty() && list_ && list_->isFilled());
  shown_ = value;
  lineEdit()->setModified(false);
}

void LookupBox::markMissing(bool missing) {
  QFont font = lineEdit()->font();
  font.setItalic(missing);
  lineEdit()->setFont(font);
  const QString note = missing ? tr("\"%1\" is not in the list.").arg(currentText()) : QString();
  setToolTip(note);
  setAccessibleDescription(note);
}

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
  if (open_ || !list_ || !lineEdit()->isModified()) return;
  // Opening the pop-up of matches takes the focus for a moment: the typing goes on.
  if (completer_ && QApplication::activePopupWidget() == completer_->popup()) return;
  lineEdit()->setModified(false);
  const QString typed = currentText();
  if (typed == shown_) return;
  list_->ensureFilled();
  emit closedUp(list_->rowIgnoringCase(typed));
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

// --- FixedBox ---

FixedBox::FixedBox(QWidget* parent) : QComboBox(parent) {}

void FixedBox::showPopup() {
  if (refusing_) {
    emit refused();
    return;
  }
  QComboBox::showPopup();
}

// --- NumberBox ---

NumberBox::NumberBox(bool money, QWidget* parent) : QLineEdit(parent), money_(money) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textEdited, this, [this] { typed_ = true; });
  connect(this, &QLineEdit::editingFinished, this, [this] {
    if (typed_) emit committed();
  });
}

void NumberBox::showNumber(std::optional<double> value) {
  value_ = value;
  typed_ = false;
  showValue(hasFocus() && !isReadOnly());
}

void NumberBox::showValue(bool editing) {
  const QLocale locale;
  QString text;
  if (value_) {
    if (money_) {
      const double amount = *value_ / 100.0;
      text = editing ? locale.toString(amount, 'f', 2) : locale.toCurrencyString(amount);
    } else {
      text = locale.toString(*value_, 'g', 15);
    }
  }
  setText(text);
  setCursorPosition(0);
}

std::optional<std::optional<double>> NumberBox::typedValue() const {
  const QLocale locale;
  QString typed = text().trimmed();
  if (typed.isEmpty()) return std::optional<double>{};
  if (money_) typed.remove(locale.currencySymbol()).remove(locale.currencySymbol(QLocale::CurrencyIsoCode));
  typed = typed.trimmed();
  bool ok = false;
  double value = locale.toDouble(typed, &ok);
  if (!ok) value = QLocale::c().toDouble(typed, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  if (money_) value = std::round(value * 100.0);
  return std::optional<double>(value);
}

void NumberBox::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  emit clicked();
}

void NumberBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!typed_ && !isReadOnly()) showValue(true);
}

void NumberBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!typed_) showValue(false);
}

// --- ClickLabel ---

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked();
}

// --- PictureBox ---

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
  setScaledContents(true);
  setAlignment(Qt::AlignCenter);
}

Status PictureBox::showFile(const QString& path) {
  if (path.isEmpty()) {
    clear();
    file_.clear();
    return Status::Ok();
  }
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) {
    return Status::Error(
        QString("Cannot show the picture %1: %2.").arg(path, reader.errorString()).toStdString());
  }
  setPixmap(QPixmap::fromImage(image));
  file_ = path;
  return Status::Ok();
}

// --- the factory ---

QWidget* createFieldWidget(const FieldBinding& binding, const FieldSpec* field, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (binding.kind) {
    case ControlKind::Edit: {
      // A number typed through its intermediate forms ("-", "1,") is read only when whole.
      if (field && numericField(*field)) {
        widget = new NumberBox(field->type == FieldType::Currency, parent);
        break;
      }
      auto* edit = new QLineEdit(parent);
      if (field && field->type == FieldType::Text) edit->setMaxLength(field->width);
      widget = edit;
      break;
    }
    case ControlKind::Memo: {
      auto* memo = new QPlainTextEdit(parent);
      memo->setTabChangesFocus(true);
      widget = memo;
      break;
    }
    case ControlKind::Check:
      widget = new QCheckBox(binding.caption, parent);
      break;
    case ControlKind::Number:
    case ControlKind::Money:
      widget = new NumberBox(binding.kind == ControlKind::Money, parent);
      break;
    case ControlKind::Display: {
      QLineEdit* display =
          field && numericField(*field) ? new NumberBox(field->type == FieldType::Currency, parent) : new QLineEdit(parent);
      display->setReadOnly(true);
      display->setFrame(false);
      display->setFocusPolicy(Qt::NoFocus);
      widget = display;
      break;
    }
    case ControlKind::Label:
      widget = new ClickLabel(parent);
      break;
    case ControlKind::Lookup:
      widget = new LookupBox(parent);
      break;
    case ControlKind::Fixed: {
      auto* box = new FixedBox(parent);
      box->addItems(binding.items);
      widget = box;
      break;
    }
    case ControlKind::Date: {
      auto* box = new DateBox(parent);
      if (field) box->setDisplayFormat(field->displayFormat);
      widget = box;
      break;
    }
    case ControlKind::DayPicker: {
      auto* box = new DateBox(parent);
      if (field) box->setDisplayFormat(field->displayFormat);
      box->setPickerOnly(true);
      box->setDate(binding.startDate.isValid() ? binding.startDate : QDate::currentDate());
      widget = box;
      break;
    }
    case ControlKind::Picture:
      widget = new PictureBox(parent);
      break;
  }
  if (!binding.geometry.isEmpty()) widget->setGeometry(binding.geometry);
  widget->setObjectName(binding.objectName);
  widget->setAccessibleName(binding.caption.isEmpty() ? binding.objectName : binding.caption);
  return widget;
}

}  // namespace tobrin

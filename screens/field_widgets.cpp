#include "screens/field_widgets.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tobrin {
namespace {

// The short date form with a four-digit year, so what the box shows reads back the same.
QString shortFormatFourDigitYear() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  if (!format.contains("yyyy")) format.replace("yy", "yyyy");
  return format;
}

}  // namespace

// --- DateBox ---

DateBox::DateBox(QWidget* parent)
    : QWidget(parent),
      editor_(new QLineEdit(this)),
      dropButton_(new QToolButton(this)),
      calendar_(new QCalendarWidget(this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(editor_, 1);
  row->addWidget(dropButton_);
  setFocusProxy(editor_);

  dropButton_->setArrowType(Qt::DownArrow);
  dropButton_->setFocusPolicy(Qt::NoFocus);
  dropButton_->setAccessibleName(tr("Open calendar"));
  calendar_->setWindowFlags(Qt::Popup);
  calendar_->setAccessibleName(tr("Calendar"));
  calendar_->hide();
  calendar_->installEventFilter(this);
  editor_->installEventFilter(this);

  connect(dropButton_, &QToolButton::clicked, this, &DateBox::dropDown);
  connect(calendar_, &QCalendarWidget::clicked, this, &DateBox::pick);
  connect(calendar_, &QCalendarWidget::activated, this, &DateBox::pick);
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

void DateBox::setReadOnly(bool readOnly) { editor_->setReadOnly(readOnly); }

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

void DateBox::dropDown() {
  if (calendar_->isVisible()) return;
  calendar_->setSelectedDate(date_.value_or(QDate::currentDate()));
  calendar_->adjustSize();
  calendar_->move(mapToGlobal(QPoint(0, height())));
  calendar_->show();
}

void DateBox::pick(const QDate& date) {
  if (!calendar_->isVisible()) dropDown();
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

LookupBox::LookupBox(QWidget* parent) : QComboBox(parent) {}

void LookupBox::hidePopup() {
  QComboBox::hidePopup();
  emit closedUp();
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
    case ControlKind::Lookup:
      widget = new LookupBox(parent);
      break;
    case ControlKind::Fixed: {
      auto* box = new QComboBox(parent);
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
    case ControlKind::Picture:
      widget = new PictureBox(parent);
      break;
  }
  widget->setObjectName(binding.objectName);
  widget->setAccessibleName(binding.caption.isEmpty() ? binding.objectName : binding.caption);
  return widget;
}

}  // namespace tobrin

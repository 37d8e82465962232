#include "screens/machine/kinds/date_kind.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include "data/schema.h"
#include "data/table.h"

namespace tobrin {
namespace {

// QLineEdit's own margin on each side of its text.
constexpr int kTextMargin = 2;

// The short date form with a four-digit year, so what the box shows reads back the same.
QString shortFormatFourDigitYear() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  if (!format.contains("yyyy")) format.replace("yy", "yyyy");
  return format;
}

}  // namespace

std::optional<QDate> toQDate(const std::optional<Date>& date) {
  if (!date || !date->ok()) return std::nullopt;
  return QDate(int(date->year()), unsigned(date->month()), unsigned(date->day()));
}

std::optional<Date> toDate(const std::optional<QDate>& date) {
  if (!date || !date->isValid()) return std::nullopt;
  return Date{std::chrono::year{date->year()}, std::chrono::month{unsigned(date->month())},
              std::chrono::day{unsigned(date->day())}};
}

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
    if (isTyped()) emit typed(editor_->text());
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

bool DateBox::isTyped() const { return editor_->isModified(); }

void DateBox::setReadOnly(bool readOnly) { editor_->setReadOnly(readOnly || pickerOnly_); }

bool DateBox::isReadOnly() const { return editor_->isReadOnly(); }

void DateBox::setPickerOnly(bool pickerOnly) {
  pickerOnly_ = pickerOnly;
  editor_->setReadOnly(pickerOnly || editor_->isReadOnly());
}

void DateBox::showDate(bool editing) {
  QString text;
  if (date_ && date_->isValid()) text = editing ? shortForm(*date_) : shownForm(*date_);
  editor_->setText(text);
  editor_->setCursorPosition(0);  // a date too long for its box shows its beginning
  editor_->setModified(false);
}

QString DateBox::shortForm(const QDate& date) { return QLocale().toString(date, shortFormatFourDigitYear()); }

std::optional<std::optional<QDate>> DateBox::parse(const QString& text) const {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::optional<QDate>{};
  const QLocale locale;
  // ISO 8601 reads the same in every locale; then the short form, the form the box shows
  // and the locale's long form.
  QDate date = QDate::fromString(trimmed, Qt::ISODate);
  for (const QString& format : {shortFormatFourDigitYear(), displayFormat_, locale.dateFormat(QLocale::LongFormat)})
    if (!date.isValid() && !format.isEmpty()) date = locale.toDate(trimmed, format);
  if (!date.isValid()) {
    // A two-digit year names the year within fifty years of today.
    const QString twoDigit = QString(shortFormatFourDigitYear()).replace("yyyy", "yy");
    date = locale.toDate(trimmed, twoDigit);
    if (date.isValid() && date.year() + 100 <= QDate::currentDate().year() + 49) date = date.addYears(100);
  }
  if (!date.isValid()) return std::nullopt;
  return std::optional<QDate>(date);
}

QString DateBox::shownForm(const QDate& date) const {
  return displayFormat_.isEmpty() ? shortForm(date) : QLocale().toString(date, displayFormat_);
}

QString DateBox::examples() {
  const QDate example(2025, 12, 15);
  return tr("%1 or %2").arg(shortForm(example), example.toString(Qt::ISODate));
}

QSize DateBox::sizeHint() const {
  // Room for the longest date of the form shown: a Wednesday in September, the 30th.
  const QString longest = shownForm(QDate(2026, 9, 30));
  QStyleOptionFrame frame;
  frame.initFrom(editor_);
  frame.lineWidth = editor_->hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, editor_) : 0;
  // A letter's width to spare, as styles draw a line box's margins differently.
  const QSize text(editor_->fontMetrics().horizontalAdvance(longest) + 2 * kTextMargin + editor_->fontMetrics().averageCharWidth(),
                   editor_->sizeHint().height());
  const QSize box = style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, editor_);
  return {box.width() + dropButton_->sizeHint().width(), std::max(box.height(), editor_->sizeHint().height())};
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

// --- DateControl ---

DateControl::DateControl(FieldBinding binding, BindingHost& host, const FieldSpec* field, bool picker,
                         QWidget* parent)
    : BoundControl(std::move(binding), host), picker_(picker) {
  auto* box = new DateBox(parent);
  setWidget(box);
  if (field) box->setDisplayFormat(field->displayFormat);
  if (picker_) {
    box->setPickerOnly(true);
    box->setDate(this->binding().startDate.isValid() ? this->binding().startDate : QDate::currentDate());
  } else {
    QObject::connect(box, &DateBox::typed, box, [this] { this->host().userChanged(*this); });
    QObject::connect(box->editor(), &QLineEdit::textEdited, box, [this] { this->host().typing(*this); });
  }
  QObject::connect(box, &DateBox::closedUp, box, [this](const QDate& picked) {
    // A picker keeps the last day chosen in it, as a calendar on the desk would; a bound
    // box shows the pick only while it can be stored.
    if (picked.isValid() && (picker_ || this->host().editing())) this->box()->setDate(picked);
    this->host().closedUp(*this, picked.isValid());
  });
}

Status DateControl::load() {
  if (!picker_) box()->setDate(toQDate(table().date(binding().field)));
  return Status::Ok();
}

Status DateControl::store(bool naming) {
  std::optional<QDate> value = box()->date();
  if (box()->isTyped()) {
    const QString text = box()->editor()->text();
    const auto parsed = box()->parse(text);
    if (!parsed) return refusal(QString("'%1' is not a date; type it as %2").arg(text.trimmed(), box()->examples()), naming);
    value = *parsed;
  }
  return table().setDate(binding().field, toDate(value));
}

bool DateControl::hasTyped() const { return !picker_ && box()->isTyped() && !box()->isReadOnly(); }

void DateControl::setEditable(bool editable) {
  if (!picker_) box()->setReadOnly(!editable);
}

bool DateControl::shows(const std::string& field) const { return !picker_ && BoundControl::shows(field); }

}  // namespace tobrin

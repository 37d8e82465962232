/*
 * Shows a number or an amount in a line edit and turns the typed text back into a value for the
 * table. Money travels between box and control as whole cents, whatever the field's type. Typing
 * sets typed_, which holds back reformatting until showNumber() supplies a value again, so a
 * refused text stays in the box. On Enter or leaving, committed() leads through the host to
 * store().
 */
#include "screens/machine/kinds/number_kind.h"

#include <cmath>

#include <QLocale>

#include "data/schema.h"
#include "data/table.h"

namespace tobrin {

// --- NumberBox ---

NumberBox::NumberBox(bool money, QWidget* parent) : QLineEdit(parent), money_(money) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // textEdited comes only from the user, not from setText, so showing a value does not count as
  // typing.
  connect(this, &QLineEdit::textEdited, this, [this] { typed_ = true; });
  // editingFinished also comes when the user merely passes through the box; then nothing is
  // committed.
  connect(this, &QLineEdit::editingFinished, this, [this] {
    if (typed_) emit committed();
  });
}

void NumberBox::showNumber(std::optional<double> value) {
  value_ = value;
  typed_ = false;
  showValue(hasFocus() && !isReadOnly());
}

// For money, 1250 shows as 12.50 while editing (with the locale's decimal sign) and with the
// currency symbol otherwise.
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

// Blank text gives an outer value holding an empty inner one; unreadable text gives an empty outer
// one. In a money box "12.5" gives 1250.
std::optional<std::optional<double>> NumberBox::typedValue() const {
  const QLocale locale;
  QString typed = text().trimmed();
  if (typed.isEmpty()) return std::optional<double>{};
  if (money_) typed.remove(locale.currencySymbol()).remove(locale.currencySymbol(QLocale::CurrencyIsoCode));
  typed = typed.trimmed();
  bool ok = false;
  double value = locale.toDouble(typed, &ok);
  // Text the user's locale cannot read gets a second try with a dot as the decimal point.
  if (!ok) value = QLocale::c().toDouble(typed, &ok);
  // The parser accepts "inf" and "nan", so these need their own test.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  if (money_) value = std::round(value * 100.0);
  return std::optional<double>(value);
}

void NumberBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!typed_ && !isReadOnly()) showValue(true);
}

void NumberBox::focusOutEvent(QFocusEvent* event) {
  // The base class emits editingFinished here, so a commit has already run, and may have cleared
  // typed_, before the test below.
  QLineEdit::focusOutEvent(event);
  if (!typed_) showValue(false);
}

// --- NumberControl ---

NumberControl::NumberControl(FieldBinding binding, BindingHost& host, const FieldSpec* field, bool money,
                             Values values, bool display, QWidget* parent)
    : BoundControl(std::move(binding), host), field_(field), values_(values), display_(display),
      wholeField_(field && field->type == FieldType::SmallInt) {
  auto* box = new NumberBox(money, parent);
  setWidget(box);
  if (display_) {
    showAsDisplay(box);
    return;
  }
  QObject::connect(box, &NumberBox::committed, box, [this] { this->host().userChanged(*this); });
  QObject::connect(box, &QLineEdit::textEdited, box, [this] { this->host().typing(*this); });
}

NumberBox* NumberControl::box() const { return static_cast<NumberBox*>(widget()); }

bool NumberControl::currencyField() const { return field_ && field_->type == FieldType::Currency; }

Status NumberControl::load() {
  const std::string& field = binding().field;
  std::optional<double> shown;
  if (box()->isMoney()) {
    if (currencyField()) {
      if (auto cents = table().cents(field)) shown = double(*cents);
    } else if (auto amount = table().number(field)) {
      // A field that is not Currency holds the amount itself: 12.5 becomes 1250 here, and store()
      // divides by 100 again.
      shown = std::round(*amount * 100.0);
    }
  } else {
    shown = table().number(field);
  }
  box()->showNumber(shown);
  return Status::Ok();
}

Status NumberControl::store(bool) {
  if (display_) return Status::Ok();
  const std::string& field = binding().field;
  const QString typed = box()->text().trimmed();
  const auto value = box()->typedValue();
  // Each refusal gives an example the box accepts.
  const QString count = QString("'%1' is not a count, such as 3.").arg(typed);
  const QString whole = QString("'%1' is not a whole number, such as 3.").arg(typed);
  if (!value) {
    if (values_ == Values::Count) return refusal(count, true);
    if (wholeField_) return refusal(whole, true);
    const QString what = box()->isMoney()
                             ? QString("an amount of money, such as %1").arg(QLocale().toString(12.5, 'f', 2))
                             : QString("a number, such as %1").arg(QLocale().toString(2.5));
    return refusal(QString("'%1' is not %2.").arg(typed, what), true);
  }
  // The text was blank: the field is cleared, even in a Count box, rather than set to 0.
  if (!*value) return table().clear(field);
  // Tests the value, not the spelling: 0 and 3 pass, while -1 and 2.5 are refused.
  if (values_ == Values::Count && (**value < 0 || **value != std::floor(**value))) return refusal(count, true);
  if (wholeField_ && **value != std::floor(**value)) return refusal(whole, true);
  if (box()->isMoney()) {
    const auto cents = static_cast<int64_t>(**value);
    return currencyField() ? table().setCents(field, cents) : table().setNumber(field, double(cents) / 100.0);
  }
  return table().setNumber(field, **value);
}

bool NumberControl::hasTyped() const { return !display_ && box()->isTyped() && !box()->isReadOnly(); }

void NumberControl::focusRefused() {
  // Focus comes first because focusInEvent may set the text anew, which would drop the selection.
  box()->setFocus();
  box()->selectAll();
}

void NumberControl::setEditable(bool editable) {
  if (!display_) box()->setReadOnly(!editable);
}

}  // namespace tobrin

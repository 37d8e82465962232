#pragma once
// Date boxes over a drop-down calendar: bound to a date field, or as a picker that is not
// loaded from the record and writes the picked day into its field.

#include <optional>

#include <QDate>
#include <QWidget>

#include "data/table.h"
#include "screens/machine/kinds/bound_control.h"

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace tobrin {

struct FieldSpec;

// Between the table store's dates and Qt's; a missing or impossible date is none.
std::optional<QDate> toQDate(const std::optional<Date>& date);
std::optional<Date> toDate(const std::optional<QDate>& date);

// Text box for a date. Typing accepts a date in ISO 8601, the short or the long form (or an
// empty box for no date); the button beside it drops down a calendar. When the calendar
// closes up after a pick, closedUp() reports the picked date. A typed text stays the
// user's (typedText()) until the box is given a date again.
class DateBox : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
 public:
  explicit DateBox(QWidget* parent = nullptr);

  // displayFormat uses the date-format letters of the schema ("dddd, mmmm dd, yyyy"); the
  // box shows that form while it is not being typed into. Empty means the short date form.
  void setDisplayFormat(const std::string& displayFormat);
  void setDate(std::optional<QDate> date);
  std::optional<QDate> date() const { return date_; }
  // The user has typed a text that the box has not been given as its date yet.
  bool isTyped() const;
  void setReadOnly(bool readOnly);
  bool isReadOnly() const;
  // A picker: the text part only shows the date, which changes only by a pick.
  void setPickerOnly(bool pickerOnly);
  QLineEdit* editor() const { return editor_; }

  // Parses typed text: ISO 8601 (2025-12-15) in every locale, the short date form, the form
  // the box shows and the locale's long form. Empty text is "no date"; nullopt as the outer
  // result means the text is not a date.
  std::optional<std::optional<QDate>> parse(const QString& text) const;
  static QString shortForm(const QDate& date);
  // The date as the box shows it while not being typed into.
  QString shownForm(const QDate& date) const;
  // How a refusal tells what to type: the short form, which the box shows while it is typed
  // into, and ISO 8601 ("15 Dec 2025 or 2025-12-15" in the C locale).
  static QString examples();
  // Wide enough to show the longest date of the form shown whole.
  QSize sizeHint() const override;

  // The drop-down calendar, built on first use; nameCalendar() names it before or after.
  QCalendarWidget* calendar();
  void nameCalendar(const QString& objectName, const QString& accessibleName);

  // Opens and closes the calendar as a user would (tests use pick()).
  void dropDown();
  void pick(const QDate& date);

 signals:
  void typed(const QString& text);      // the user finished typing a changed text
  void closedUp(const QDate& picked);   // the calendar closed on a picked date

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showDate(bool editing);

  QLineEdit* editor_;
  QToolButton* dropButton_;
  QCalendarWidget* calendar_ = nullptr;
  QString calendarName_;
  QString calendarAccessibleName_;
  std::optional<QDate> date_;
  QString displayFormat_;
  bool pickerOnly_ = false;
};

class DateControl : public BoundControl {
 public:
  // picker: a DayPicker, showing its own day (the binding's start date, else today).
  DateControl(FieldBinding binding, BindingHost& host, const FieldSpec* field, bool picker, QWidget* parent);

  Status load() override;
  Status store(bool naming) override;
  bool hasTyped() const override;
  void setEditable(bool editable) override;
  bool shows(const std::string& field) const override;

 private:
  DateBox* box() const { return static_cast<DateBox*>(widget()); }
  bool picker_;
};

}  // namespace tobrin

#pragma once
// The controls that FieldBinder creates for the kinds that Qt lacks as such: a date box
// over a drop-down calendar (also as a picker that is not loaded from the record), a lookup
// drop-down that reports exactly what the user picked, a number or money box that is read
// when the user leaves it, a fixed list that can refuse to drop down, a label that reports
// clicks and a stretched picture. createFieldWidget is the one factory for every kind.

#include <optional>

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "data/schema.h"
#include "data/status.h"
#include "screens/field_binding.h"

class QCalendarWidget;
class QCompleter;
class QToolButton;

namespace tobrin {

class LookupList;

// Text box for a date. Typing accepts the user's short date form (or an empty box for no
// date); the button beside it drops down a calendar. When the calendar closes up after a
// pick, closedUp() reports the picked date.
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
  void setReadOnly(bool readOnly);
  bool isReadOnly() const;
  // A picker: the text part only shows the date, which changes only by a pick.
  void setPickerOnly(bool pickerOnly);
  QLineEdit* editor() const { return editor_; }

  // Parses typed text in the short date form. Empty text is "no date"; nullopt as the
  // outer result means the text is not a date.
  static std::optional<std::optional<QDate>> parse(const QString& text);
  static QString shortForm(const QDate& date);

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

// Drop-down over a LookupList. Typing finds entries by their first letters; the drop-down
// and the typed search end in closedUp(row) once Qt has finished the pick: row is the entry
// the user chose, or -1 when the list closed without a choice (Escape, a click away, typed
// text that names no entry). The wheel and the arrow keys never step through the entries
// behind the user's back: the arrows open the list.
class LookupBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
 public:
  explicit LookupBox(QWidget* parent = nullptr);

  void setList(LookupList* list);
  LookupList* list() const { return list_; }
  // Shows the record's value: its entry, or the value marked as not in the list.
  void showValue(const QString& value);
  void setReadOnly(bool readOnly);
  bool isReadOnly() const;

  void showPopup() override;
  void hidePopup() override;

 signals:
  void closedUp(int row);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void finishCloseUp();
  void typedTextFinished();
  void markMissing(bool missing);
  QCompleter* typingCompleter();

  LookupList* list_ = nullptr;
  QCompleter* completer_ = nullptr;
  QString shown_;
  bool open_ = false;
  int picked_ = -1;
};

// A fixed list that, while refusing, does not drop down and tells refused() instead.
class FixedBox : public QComboBox {
  Q_OBJECT
 public:
  explicit FixedBox(QWidget* parent = nullptr);
  void setRefusing(bool refusing) { refusing_ = refusing; }
  void showPopup() override;

 signals:
  void refused();

 private:
  bool refusing_ = false;
};

// Box for a number or an amount of money. The text is the user's until they leave the box
// or press Enter (committed()); an amount shows in the locale's currency form while the box
// is not being typed into.
class NumberBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumberBox(bool money, QWidget* parent = nullptr);
  bool isMoney() const { return money_; }
  // The stored value: a number, or for money a whole count of cents; nullopt: empty.
  void showNumber(std::optional<double> value);
  // The typed text read as a number (money: in cents, rounded); the outer nullopt means the
  // text is neither empty nor a number.
  std::optional<std::optional<double>> typedValue() const;
  bool isTyped() const { return typed_; }

 signals:
  void committed();
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void showValue(bool editing);

  bool money_;
  bool typed_ = false;
  std::optional<double> value_;
};

// A label showing a field that tells when it is clicked.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// Picture control that stretches its picture to its size.
class PictureBox : public QLabel {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  // Shows the picture file (PNG, JPEG or BMP); an empty path clears the control. A file
  // that cannot be read leaves the control as it was and returns the reason.
  Status showFile(const QString& path);
  const QString& file() const { return file_; }

 private:
  QString file_;
};

// One control for a bound field, named and labelled from the binding. field may be null
// (a field the schema does not declare); text boxes then have no length limit.
QWidget* createFieldWidget(const FieldBinding& binding, const FieldSpec* field, QWidget* parent);

}  // namespace tobrin

#pragma once
// The controls that FieldBinder creates for the kinds that Qt lacks as such: a date box
// over a drop-down calendar, a lookup drop-down that reports its close-up, and a stretched
// picture. createFieldWidget is the one factory for every kind.

#include <optional>

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QWidget>

#include "data/schema.h"
#include "data/status.h"
#include "screens/field_binding.h"

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace tobrin {

// Text box for a date. Typing accepts the user's short date form (or an empty box for no
// date); the button beside it drops down a calendar. When the calendar closes up after a
// pick, closedUp() reports the picked date.
class DateBox : public QWidget {
  Q_OBJECT
 public:
  explicit DateBox(QWidget* parent = nullptr);

  // displayFormat uses the date-format letters of the schema ("dddd, mmmm dd, yyyy"); the
  // box shows that form while it is not being typed into. Empty means the short date form.
  void setDisplayFormat(const std::string& displayFormat);
  void setDate(std::optional<QDate> date);
  std::optional<QDate> date() const { return date_; }
  void setReadOnly(bool readOnly);
  QLineEdit* editor() const { return editor_; }

  // Parses typed text in the short date form. Empty text is "no date"; nullopt as the
  // outer result means the text is not a date.
  static std::optional<std::optional<QDate>> parse(const QString& text);
  static QString shortForm(const QDate& date);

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
  QCalendarWidget* calendar_;
  std::optional<QDate> date_;
  QString displayFormat_;
};

// Drop-down list that tells when its list closes up, whether or not an entry was picked.
class LookupBox : public QComboBox {
  Q_OBJECT
 public:
  explicit LookupBox(QWidget* parent = nullptr);
  void hidePopup() override;

 signals:
  void closedUp();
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

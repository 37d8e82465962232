#pragma once
// calendar_form, "Coming up": what the kennel has ahead in the next 30, 60 or 90 days, one
// line each in date order (whelpings, litters going home, boarders, seasons, waiting buyers'
// litters), read again each time the window opens and whenever the span changes.
// Double-clicking a line opens its record in that record's screen; the list prints as a
// list in columns and exports as an iCalendar file that phone and desktop calendars import
// (a later export updates the events instead of adding them again).

#include <optional>
#include <vector>

#include <QDate>
#include <QDialog>

#include "data/kennel/coming_up.h"

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace tobrin {

class Shell;

class Tcalendar_form : public QDialog {
  Q_OBJECT
 public:
  explicit Tcalendar_form(Shell& shell, QWidget* parent = nullptr);

  // The day the list counts from: the computer's today unless set.
  void setToday(const QDate& today) { today_ = today; }
  const std::vector<ComingUpEntry>& entries() const { return entries_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QDate today() const { return today_.value_or(QDate::currentDate()); }
  int days() const;
  // Reads the entries of the chosen span and lists them; an unreadable table is told and
  // leaves the list empty.
  void fill();
  void openEntry(QTreeWidgetItem* item);
  void print();
  void exportCalendar();
  QString spanText() const;

  Shell& shell_;
  std::optional<QDate> today_;
  std::vector<ComingUpEntry> entries_;
  QComboBox* daysbox;
  QTreeWidget* entrylist;
  QLabel* countlabel;
};

}  // namespace tobrin

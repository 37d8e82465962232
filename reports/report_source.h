#pragma once
// Where a report reads its records: a sequence it can stand on one record at a time. The
// table store has an adapter (table_report_source.h); tests give a list in memory.

#include <optional>

#include <QDate>
#include <QLocale>
#include <QString>

namespace tobrin {

enum class FieldKind { Text, Date, Currency };

struct FieldFormat {
  FieldKind kind = FieldKind::Text;
  QString displayFormat;  // dates: format letters (display_format.h); empty = short date
};

class ReportSource {
 public:
  virtual ~ReportSource() = default;

  virtual int count() = 0;
  virtual void moveTo(int index) = 0;  // 0-based, in the source's reading order
  virtual QString text(const QString& field) = 0;

  // Typed reads; the defaults parse text() (dates as YYYY-MM-DD).
  virtual std::optional<QDate> date(const QString& field);
  virtual std::optional<double> number(const QString& field);
  virtual FieldFormat format(const QString& field);  // default: plain text

  // A print job calls begin() before its first move and end() when it is over, whatever
  // the outcome, so a source can put its position back.
  virtual void begin() {}
  virtual void end() {}
};

// The value of a field as a report prints it: dates in the field's display format (the
// locale's short date without one), currency with the locale's symbol and decimals, other
// fields as their text. An empty date or amount prints as "".
QString displayText(ReportSource& source, const QString& field, const QLocale& locale = {});

}  // namespace tobrin

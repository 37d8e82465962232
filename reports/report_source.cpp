/*
 * Gives sources default typed reads that parse text(), and turns a field into its printed string:
 * displayText asks format() for the kind, then reads through the matching method, so overrides in
 * a source take effect.
 */
#include "reports/report_source.h"

#include "reports/display_format.h"

namespace tobrin {

std::optional<QDate> ReportSource::date(const QString& field) {
  const QDate value = QDate::fromString(text(field), Qt::ISODate);
  if (!value.isValid()) return std::nullopt;
  return value;
}

// Blanks around the number are dropped, but the rest must parse whole: "12.5" gives a value, while
// "3.12 %" and empty text give none.
std::optional<double> ReportSource::number(const QString& field) {
  bool ok = false;
  const double value = text(field).trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

FieldFormat ReportSource::format(const QString&) { return {}; }

QString displayText(ReportSource& source, const QString& field, const QLocale& locale) {
  const FieldFormat format = source.format(field);
  switch (format.kind) {
    case FieldKind::Date: {
      const std::optional<QDate> value = source.date(field);
      return value ? formatDate(*value, format.displayFormat, locale) : QString();
    }
    case FieldKind::Currency: {
      const std::optional<double> value = source.number(field);
      return value ? formatCurrency(*value, locale) : QString();
    }
    case FieldKind::Text:
      break;
  }
  return source.text(field);
}

}  // namespace tobrin

#include "reports/table_report_source.h"

#include "data/table.h"

namespace tobrin {

int TableReportSource::count() { return onlyRecNo_ > 0 ? 1 : int(table_.recordCount()); }

void TableReportSource::moveTo(int index) {
  if (onlyRecNo_ > 0) {
    table_.moveToRecNo(onlyRecNo_);
    index_ = index;
    return;
  }
  // Reports read forward one record at a time; anything else starts over from the first.
  if (index == index_ + 1 && index_ >= 0) {
    table_.next();
  } else if (index != index_) {
    table_.first();
    for (int i = 0; i < index; ++i) table_.next();
  }
  index_ = index;
}

QString TableReportSource::text(const QString& field) {
  return QString::fromStdString(table_.text(field.toStdString()));
}

std::optional<QDate> TableReportSource::date(const QString& field) {
  const std::optional<Date> value = table_.date(field.toStdString());
  if (!value) return std::nullopt;
  return QDate(int(value->year()), unsigned(value->month()), unsigned(value->day()));
}

std::optional<double> TableReportSource::number(const QString& field) {
  return table_.number(field.toStdString());
}

FieldFormat TableReportSource::format(const QString& field) {
  const std::string name = field.toStdString();
  if (const TableSpec* spec = table_.spec()) {
    if (const FieldSpec* declared = spec->field(name)) {
      switch (declared->type) {
        case FieldType::Date:
          return {FieldKind::Date, QString::fromStdString(declared->displayFormat)};
        case FieldType::Currency:
          return {FieldKind::Currency, {}};
        default:
          return {};
      }
    }
  }
  const int index = table_.fieldIndex(name);
  if (index >= 0 && table_.fields()[size_t(index)].type == 'D') return {FieldKind::Date, {}};
  return {};
}

void TableReportSource::begin() {
  savedRecNo_ = table_.recNo();
  index_ = -1;
}

void TableReportSource::end() {
  if (savedRecNo_ > 0) table_.moveToRecNo(savedRecNo_);
  index_ = -1;
}

}  // namespace tobrin

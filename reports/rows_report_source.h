#pragma once
// A report source over rows held in memory: what a window lists (a ranking, a calendar, a
// year's totals) printed through the same engine as the tables. Each row maps field names
// to the text it prints; formats are given per field, as a table's would be.
//
//   RowsReportSource rows({{{"NAME", "Lowmoor Bess"}, {"COI", "3.12 %"}}});
//   printReport(layout, rows, PageRange::all(), this);

#include <QList>
#include <QMap>
#include <QString>

#include "reports/report_source.h"

namespace tobrin {

class RowsReportSource : public ReportSource {
 public:
  using Row = QMap<QString, QString>;

  explicit RowsReportSource(QList<Row> rows = {}) : rows_(std::move(rows)) {}

  int count() override { return int(rows_.size()); }
  void moveTo(int index) override { current_ = index; }
  // A field the row lacks, or a position off the rows, reads as "".
  QString text(const QString& field) override {
    return current_ >= 0 && current_ < rows_.size() ? rows_[current_].value(field) : QString();
  }
  FieldFormat format(const QString& field) override { return formats.value(field); }

  QMap<QString, FieldFormat> formats;  // plain text for a field not listed

 private:
  QList<Row> rows_;
  int current_ = -1;
};

}  // namespace tobrin

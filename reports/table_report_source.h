#pragma once
// A report over one table of the kennel database, in the table's current reading order
// (file order, or the order of its selected tag). The table must be open. When the print
// job ends the table stands again on the record it stood on when the job began, so the
// screen that printed still shows the record it showed.

#include <cstdint>

#include "reports/report_source.h"

namespace tobrin {

class Table;

class TableReportSource : public ReportSource {
 public:
  // onlyRecNo: the source holds that record alone (a list report of the record shown).
  explicit TableReportSource(Table& table, int64_t onlyRecNo = 0) : table_(table), onlyRecNo_(onlyRecNo) {}

  int count() override;
  void moveTo(int index) override;
  QString text(const QString& field) override;
  std::optional<QDate> date(const QString& field) override;
  std::optional<double> number(const QString& field) override;
  FieldFormat format(const QString& field) override;
  void begin() override;
  void end() override;

 private:
  Table& table_;
  int index_ = -1;         // the record moveTo last reached; -1 before the first move
  int64_t savedRecNo_ = 0;
  int64_t onlyRecNo_ = 0;
};

}  // namespace tobrin

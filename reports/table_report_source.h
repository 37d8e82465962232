#pragma once
// A report over one table of the kennel database. The records print in the table's current
// reading order (file order, or the order of its selected tag), in the order of another
// index tag, or sorted by a field; or the source holds one record alone. The table must be
// open. When the print job ends the table stands again on the record it stood on when the
// job began, in the order it was in, so the screen that printed still shows what it showed.

#include <cstdint>
#include <string>
#include <vector>

#include "reports/report_source.h"

namespace tobrin {

class Table;

struct ReportOrder {
  std::string tag = {};        // an index tag; empty: the table's current order
  std::string sortField = {};  // with no tag: sorted by this field (ascending, ties in file order)
  int64_t onlyRecNo = 0;       // not 0: that record alone
};

class TableReportSource : public ReportSource {
 public:
  explicit TableReportSource(Table& table, ReportOrder order = {}) : table_(table), order_(std::move(order)) {}

  int count() override;
  void moveTo(int index) override;
  QString text(const QString& field) override;
  std::optional<QDate> date(const QString& field) override;
  std::optional<double> number(const QString& field) override;
  FieldFormat format(const QString& field) override;
  void begin() override;
  void end() override;

  // Where the record of that number prints (0-based), -1 when it does not; outside a job.
  int indexOf(int64_t recNo);

 private:
  // The record numbers in print order, when the order is not the table's own.
  void readOrder();
  bool ownOrder() const { return order_.tag.empty() && order_.sortField.empty() && order_.onlyRecNo == 0; }

  Table& table_;
  ReportOrder order_;
  std::vector<int64_t> recNos_;
  int index_ = -1;         // the record moveTo last reached; -1 before the first move
  int64_t savedRecNo_ = 0;
  std::string savedTag_;
};

}  // namespace tobrin

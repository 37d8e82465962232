#pragma once
// A report over the one record a screen holds in its table's record buffer, unsaved changes
// included (a record being added or edited, or a working record never meant to be saved):
// one page, read where the table stands. It never moves the table, since a move would
// drop the edit.

#include "reports/table_report_source.h"

namespace tobrin {

class WorkingRecordSource : public TableReportSource {
 public:
  using TableReportSource::TableReportSource;

  int count() override { return 1; }
  void moveTo(int) override {}
  void begin() override {}
  void end() override {}
};

}  // namespace tobrin

#pragma once
// A list in columns, one line per row, the column captions under the title on every page:
// the printed form of the windows that list what the program worked out (mates ranked by
// inbreeding, a kennel calendar, a year's spending), read from a RowsReportSource.
//
//   ListColumnsSpec spec{"Sires for Lowmoor Bess", "10 generations", {{"Sire", "NAME", 4.0}, ...}};
//   ReportLayout report = columnListReport(spec);
//   printReport(report, rows, PageRange::all(), this);

#include <QString>
#include <vector>

#include "reports/report_layout.h"

namespace tobrin {

struct ListColumn {
  QString caption;
  QString field;  // the row's field printed in the column
  double widthInches = 1;
  Qt::Alignment alignment = Qt::AlignLeft;  // numbers read best right-aligned
};

struct ListColumnsSpec {
  QString title;     // centred on the first page; also names the print job and the PDF
  QString subtitle;  // a line under the title (what the list covers); none when empty
  std::vector<ListColumn> columns;
  // Letter, half-inch margins: 7.5 in across in portrait, 10 in landscape. Columns wider
  // than the page together are the caller's fault and print cut at the right margin.
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

ReportLayout columnListReport(const ListColumnsSpec& spec);

}  // namespace tobrin

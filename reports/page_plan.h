#pragma once
// Where every band of a report lands, worked out from the band heights alone. Pages are
// filled from the top: the page header, on the first page the title, the column header,
// then as many details as fit. A detail taller than a page gets a page of its own. A source
// without records still gives one page with its page bands.

#include <limits>
#include <vector>

#include "reports/report_layout.h"

namespace tobrin {

struct PlacedBand {
  BandKind kind;
  int record;  // 0-based for details; for page bands the record of the page's first detail, or -1
  double top;  // units from the top of the printable area
};

struct PlannedPage {
  std::vector<PlacedBand> bands;
};

std::vector<PlannedPage> planPages(const ReportLayout& layout, int recordCount);

// Pages counted from 1, both ends included.
struct PageRange {
  int from = 1;
  int to = std::numeric_limits<int>::max();

  static PageRange all() { return {}; }
  static PageRange only(int page) { return {page, page}; }
  bool contains(int page) const { return page >= from && page <= to; }
};

}  // namespace tobrin

/*
 * Walks the records once, keeping a running height y, and opens a new page when the next detail
 * would pass the bottom edge. A detail that fits exactly stays on the page.
 */
#include "reports/page_plan.h"

namespace tobrin {

std::vector<PlannedPage> planPages(const ReportLayout& layout, int recordCount) {
  const double pageHeight = layout.printableSize().height();
  const double detailHeight = layout.detail.height;
  std::vector<PlannedPage> pages;
  double y = 0;
  bool pageHasDetail = false;

  // Looks up the band's height through a pointer, so an optional band may be placed only after
  // checking that the layout has it.
  auto place = [&](BandKind kind, int record) {
    pages.back().bands.push_back({kind, record, y});
    y += layout.band(kind)->height;
  };
  auto startPage = [&](int firstRecord) {
    pages.emplace_back();
    y = 0;
    pageHasDetail = false;
    if (layout.pageHeader) place(BandKind::PageHeader, firstRecord);
    if (layout.titleBand && pages.size() == 1) place(BandKind::Title, firstRecord);
    if (layout.columnHeader) place(BandKind::ColumnHeader, firstRecord);
  };

  startPage(recordCount > 0 ? 0 : -1);
  for (int record = 0; record < recordCount; ++record) {
    // A page takes at least one detail, so a detail taller than the page still prints.
    if (pageHasDetail && y + detailHeight > pageHeight) startPage(record);
    place(BandKind::Detail, record);
    pageHasDetail = true;
  }
  return pages;
}

}  // namespace tobrin

#pragma once
// Draws the pages of a report on a paged device: a printer or a PDF writer whose page
// layout is already set (pageLayoutFor) and whose painter is active.

#include <functional>
#include <vector>

#include <QPageLayout>

#include "data/status.h"
#include "reports/page_plan.h"
#include "reports/report_layout.h"

class QPagedPaintDevice;
class QPainter;

namespace tobrin {

class ReportSource;

QPageLayout pageLayoutFor(const ReportLayout& layout);

// Runs the report's beforePrint, then draws the planned pages inside range, one device page
// each, calling pagePrinted(n) after the n-th of them. Bands of pages outside the range are
// neither drawn nor hooked. Stops at the first failing hook or picture.
Status paintReport(ReportLayout& layout, ReportSource& source,
                   const std::vector<PlannedPage>& pages, PageRange range,
                   QPagedPaintDevice& device, QPainter& painter,
                   const std::function<void(int pagesPrinted)>& pagePrinted);

}  // namespace tobrin

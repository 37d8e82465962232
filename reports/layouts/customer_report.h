#pragma once
// The boarding customer list (pensrpt_form): one line per stay of "pens" in table order,
// giving the check-in date, the customer and the dog, under "Customer Report" on the first
// page and the column captions on every page.
//
//   ReportLayout report = pensrpt_form();
//   TableReportSource pens(data.pens);
//   printReport(report, pens, PageRange::all(), this);

#include "reports/report_layout.h"

namespace tobrin {

ReportLayout pensrpt_form();

}  // namespace tobrin

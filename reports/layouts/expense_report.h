#pragma once
// The expense report (expenserpt1_form), one purchase per page: its date and vendor, the
// line items in use with their amounts in two halves of twenty rows, and the comments.
// "Expense Record" heads the first page. Page n holds the n-th record of "costs", so the
// ledger prints its current record as the page range n to n.
//
// Which line items print is decided for each record as it prints: a line whose description
// is "Item Description" is free and leaves its row empty on that page only.
//
//   ReportLayout report = expenserpt1_form();
//   TableReportSource costs(data.Costs);
//   printReport(report, costs, PageRange::all(), this);

#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

// The description that marks a line item free.
inline const QString kFreeItem = QStringLiteral("Item Description");

ReportLayout expenserpt1_form();

}  // namespace tobrin

#pragma once
// A year's spending on one page: the title with the year's total, the chart of the months
// over the chart of the vendors (pictures the spending window draws at print resolution),
// and under them the figures in columns, each month's total beside a vendor's, the year's
// total last. At most twelve months and eleven vendor rows, so a year always fits its page.
//
//   ReportLayout page = spendingReport(totals, monthChart, vendorChart);
//   RowsReportSource rows(spendingRows(totals));
//   printAndTell(page, rows, PageRange::all(), this);

#include <cstdint>

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include "reports/report_layout.h"
#include "reports/rows_report_source.h"

namespace tobrin {

struct SpendingTotals;

// Where the charts go on the page, in inches: the window draws them to these proportions.
inline constexpr QSizeF kMonthChartInches{7.5, 2.5};
inline constexpr QSizeF kVendorChartInches{7.5, 3.2};

// "Spending in 2026": the page's title, the print job's and the PDF's name.
QString spendingTitle(int year);
// An amount as the ledger shows money: the locale's currency form, two decimals.
QString moneyText(int64_t cents);

ReportLayout spendingReport(const SpendingTotals& totals, const QImage& monthChart, const QImage& vendorChart);
// The page's lines: MONTH and MONTHSPENT for each month, VENDOR and VENDORSPENT beside the
// first of them, then the year's total.
QList<RowsReportSource::Row> spendingRows(const SpendingTotals& totals);

}  // namespace tobrin

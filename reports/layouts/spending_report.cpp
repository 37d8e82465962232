#include "reports/layouts/spending_report.h"

#include <utility>

#include <QLocale>

#include "data/kennel/spending_totals.h"
#include "reports/display_format.h"
#include "reports/layouts/column_list_report.h"

namespace tobrin {
namespace {

constexpr double kChartGap = 0.1;  // inches between the charts, and under the lower one

QString monthName(int month) { return QLocale().standaloneMonthName(month, QLocale::LongFormat); }

}  // namespace

QString spendingTitle(int year) { return QStringLiteral("Spending in %1").arg(year); }

// Amounts up to 2^53 cents come through a double exactly to the cent.
QString moneyText(int64_t cents) { return formatCurrency(double(cents) / 100.0); }

ReportLayout spendingReport(const SpendingTotals& totals, const QImage& monthChart, const QImage& vendorChart) {
  ListColumnsSpec spec{spendingTitle(totals.year),
                       QStringLiteral("Spent in the year: %1").arg(moneyText(totals.total)),
                       {{QStringLiteral("Month"), QStringLiteral("MONTH"), 1.9},
                        {QStringLiteral("Spent"), QStringLiteral("MONTHSPENT"), 1.4, Qt::AlignRight},
                        {QString(), QString(), 0.4},
                        {QStringLiteral("Vendor"), QStringLiteral("VENDOR"), 2.4},
                        {QStringLiteral("Spent"), QStringLiteral("VENDORSPENT"), 1.4, Qt::AlignRight}}};
  ReportLayout page = columnListReport(spec);
  // The charts stand under the title, the months over the vendors.
  Band& top = *page.titleBand;
  for (const auto& [chart, size] : {std::pair{monthChart, kMonthChartInches}, std::pair{vendorChart, kVendorChartInches}}) {
    top.items.push_back(drawnPicture(QRectF(0, top.height, inches(size.width()), inches(size.height())), chart));
    top.height += inches(size.height() + kChartGap);
  }
  return page;
}

QList<RowsReportSource::Row> spendingRows(const SpendingTotals& totals) {
  QList<RowsReportSource::Row> rows;
  for (int month = 1; month <= 12; ++month)
    rows.append({{QStringLiteral("MONTH"), monthName(month)},
                 {QStringLiteral("MONTHSPENT"), moneyText(totals.months[month - 1])}});
  for (qsizetype i = 0; i < qsizetype(totals.vendors.size()); ++i) {
    rows[i][QStringLiteral("VENDOR")] = QString::fromStdString(totals.vendors[i].vendor);
    rows[i][QStringLiteral("VENDORSPENT")] = moneyText(totals.vendors[i].cents);
  }
  rows.append({{QStringLiteral("MONTH"), QStringLiteral("The year's total")},
               {QStringLiteral("MONTHSPENT"), moneyText(totals.total)}});
  return rows;
}

}  // namespace tobrin

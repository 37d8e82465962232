#include "reports/layouts/spending_report.h"

#include <utility>

#include <QFontMetricsF>
#include <QLocale>

#include "data/kennel/spending_totals.h"
#include "reports/display_format.h"
#include "reports/layouts/column_list_report.h"
#include "reports/layouts/litter_report_parts.h"

namespace tobrin {
namespace {

constexpr double kChartGap = 0.1;  // inches between the charts, and under the lower one
constexpr double kVendorColumn = 3.3;  // inches
constexpr int kPoints = 10;            // the columns' font, Arial

// A vendor's name cut with an ellipsis where it would run into its figure: VENDOR holds up
// to fifty characters, more than the column takes.
QString fittedVendor(const std::string& name) {
  return QFontMetricsF(reportArial(kPoints))
      .elidedText(QString::fromStdString(name), Qt::ElideRight, inches(kVendorColumn - 0.1));
}

QString monthName(int month) { return QLocale().standaloneMonthName(month, QLocale::LongFormat); }

}  // namespace

QString spendingTitle(int year) { return QStringLiteral("Spending in %1").arg(year); }

// Amounts up to 2^53 cents come through a double exactly to the cent.
QString moneyText(int64_t cents) { return formatCurrency(double(cents) / 100.0); }

ReportLayout spendingReport(const SpendingTotals& totals, const QImage& monthChart, const QImage& vendorChart) {
  ListColumnsSpec spec{spendingTitle(totals.year),
                       QStringLiteral("Spent in the year: %1").arg(moneyText(totals.total)),
                       {{QStringLiteral("Month"), QStringLiteral("MONTH"), 1.5},
                        {QStringLiteral("Spent"), QStringLiteral("MONTHSPENT"), 1.2, Qt::AlignRight},
                        {QString(), QString(), 0.3},
                        {QStringLiteral("Vendor"), QStringLiteral("VENDOR"), kVendorColumn},
                        {QStringLiteral("Spent"), QStringLiteral("VENDORSPENT"), 1.2, Qt::AlignRight}}};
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
    rows[i][QStringLiteral("VENDOR")] = fittedVendor(totals.vendors[i].vendor);
    rows[i][QStringLiteral("VENDORSPENT")] = moneyText(totals.vendors[i].cents);
  }
  rows.append({{QStringLiteral("MONTH"), QStringLiteral("The year's total")},
               {QStringLiteral("MONTHSPENT"), moneyText(totals.total)}});
  return rows;
}

}  // namespace tobrin

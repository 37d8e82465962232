/*
 * Builds a three-column list on top of titledReport. The captions go in the column header and the
 * fields in the detail band, both placed from the same three left edges, so moving a column means
 * changing one constant.
 */
#include "reports/layouts/customer_report.h"

#include "reports/layouts/title_band.h"

namespace tobrin {
namespace {

// The three columns, in units from the left margin.
constexpr double kDateLeft = 0, kCustomerLeft = 130, kDogLeft = 420;

}  // namespace

ReportLayout pensrpt_form() {
  QFont titleFont(QStringLiteral("Times New Roman"), 24);
  titleFont.setBold(true);
  ReportLayout report =
      titledReport({.caption = QStringLiteral("Customer Report"), .height = 40, .font = titleFont, .ruleWidth = 0});
  const double width = report.printableSize().width();

  Band header;
  header.height = 40;
  header.items = {
      label(QRectF(kDateLeft, 14, kCustomerLeft - kDateLeft, 20), QStringLiteral("Date")),
      label(QRectF(kCustomerLeft, 14, kDogLeft - kCustomerLeft, 20), QStringLiteral("Customer Name")),
      label(QRectF(kDogLeft, 14, width - kDogLeft, 20), QStringLiteral("Dogs Name")),
      line(QPointF(0, 38.5), QPointF(width, 38.5), 3),
  };
  report.columnHeader = header;

  report.detail.height = 25;
  // The first two values stop 6 units short of the next column, so the date gets 124 of its 130
  // units; the last runs to the right margin.
  report.detail.items = {
      field(QRectF(kDateLeft, 4, kCustomerLeft - kDateLeft - 6, 20), QStringLiteral("DATE_IN")),
      field(QRectF(kCustomerLeft, 4, kDogLeft - kCustomerLeft - 6, 20), QStringLiteral("NAME")),
      field(QRectF(kDogLeft, 4, width - kDogLeft, 20), QStringLiteral("DOG_NAME")),
  };
  return report;
}

}  // namespace tobrin

#include "reports/layouts/expense_report.h"

#include "reports/layouts/title_band.h"
#include "reports/report_source.h"

namespace tobrin {
namespace {

constexpr int kItems = 40;
constexpr int kRowsPerHalf = 20;
// The detail band, in units from its top-left corner.
constexpr double kTopLine = 8;
constexpr double kFirstRow = 48;
constexpr double kRow = 24.5;                 // one row of Arial 12 every 24 to 25 units
constexpr double kLabelWidth = 210;           // a description, right-aligned against its amount
constexpr double kAmountGap = 8;
constexpr double kAmountWidth = 130;
constexpr double kCommentsTop = kFirstRow + kRowsPerHalf * kRow + 40;
constexpr QSizeF kMemo(689, 105);

QFont detailFont() { return QFont(QStringLiteral("Arial"), 12); }

QString labelField(int n) { return QStringLiteral("L%1").arg(n); }
QString amountField(int n) { return QStringLiteral("C%1").arg(n); }

// Line item n: in the left half for 1 to 20, in the right half for 21 to 40.
void addLineItem(std::vector<ReportItem>& items, int n, double halfWidth) {
  const int row = (n - 1) % kRowsPerHalf;
  const double left = n > kRowsPerHalf ? halfWidth : 0;
  const double y = kFirstRow + row * kRow;
  ReportItem description = field(QRectF(left, y, kLabelWidth, kRow), labelField(n), detailFont());
  description.name = labelField(n);
  description.alignment = Qt::AlignRight | Qt::AlignTop;
  ReportItem amount = field(QRectF(left + kLabelWidth + kAmountGap, y, kAmountWidth, kRow), amountField(n), detailFont());
  amount.name = amountField(n);
  items.push_back(description);
  items.push_back(amount);
}

// QRBand1BeforePrint, for each record: its free line items print nothing, its others do.
Status showItemsInUse(Band& band, ReportSource& source) {
  for (int n = 1; n <= kItems; ++n) {
    const bool inUse = source.text(labelField(n)) != kFreeItem;
    band.item(labelField(n))->enabled = inUse;
    band.item(amountField(n))->enabled = inUse;
  }
  return Status::Ok();
}

}  // namespace

ReportLayout expenserpt1_form() {
  ReportLayout report = titledReport({.caption = QStringLiteral("Expense Record")});
  const double width = report.printableSize().width();

  std::vector<ReportItem>& items = report.detail.items;
  items.push_back(label(QRectF(0, kTopLine, 50, kRow), QStringLiteral("Date:"), detailFont()));
  items.push_back(field(QRectF(54, kTopLine, 330, kRow), QStringLiteral("DATE"), detailFont()));
  items.push_back(label(QRectF(400, kTopLine, 66, kRow), QStringLiteral("Vendor:"), detailFont()));
  items.push_back(field(QRectF(470, kTopLine, width - 470, kRow), QStringLiteral("VENDOR"), detailFont()));
  for (int n = 1; n <= kItems; ++n) addLineItem(items, n, width / 2);
  items.push_back(label(QRectF(0, kCommentsTop, 200, 28), QStringLiteral("Comments:"), QFont(QStringLiteral("Arial"), 14)));
  items.push_back(memo(QRectF(QPointF(0, kCommentsTop + 32), kMemo), QStringLiteral("MEMO"), detailFont()));
  items.push_back(frame(QRectF(QPointF(0, kCommentsTop + 32), kMemo)));

  report.detail.height = 880;  // more than half a page: one record per page
  report.detail.beforePrint = showItemsInUse;
  return report;
}

}  // namespace tobrin

/*
 * Builds a layout from the column list alone, without reading a row. One pass over the columns
 * places each caption and its field at the same left edge and width, in two different bands, so
 * they line up on the page.
 */
#include "reports/layouts/column_list_report.h"

#include <algorithm>

#include "reports/layouts/litter_report_parts.h"
#include "reports/layouts/title_band.h"

namespace tobrin {
namespace {

constexpr double kLine = 0.22;      // inches: one line of Arial 10 with room between lines
constexpr double kGutter = 0.08;    // inches between a column's text and the next column
constexpr double kSubtitle = 0.3;   // inches: the subtitle's line under the title

}  // namespace

ReportLayout columnListReport(const ListColumnsSpec& spec) {
  ReportLayout report;
  report.title = spec.title;
  report.paper = QPageSize::Letter;
  report.orientation = spec.orientation;
  report.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));
  report.font = reportArial(10);
  const double width = report.printableSize().width();

  TitleBandSpec title{spec.title, inches(0.55), QFont(QStringLiteral("Times New Roman"), 20), 0};
  Band band = titleBand(title, width);
  if (!spec.subtitle.isEmpty()) {
    // Placed at the band's old bottom edge, so it must be built before the height grows. Its box
    // is 0.25 in high, leaving 0.05 in free beneath.
    ReportItem subtitle = label(QRectF(0, band.height, width, inches(kSubtitle - 0.05)), spec.subtitle);
    subtitle.alignment = Qt::AlignHCenter | Qt::AlignTop;
    band.items.push_back(subtitle);
    band.height += inches(kSubtitle);
  }
  report.titleBand = band;

  Band captions;
  captions.height = inches(0.3);
  QFont bold = reportArial(10);
  bold.setBold(true);
  Band& detail = report.detail;
  detail.height = inches(kLine);
  double left = 0;
  for (const ListColumn& column : spec.columns) {
    // A 4 in column gets 3.92 in of text. One narrower than the gutter gets zero width, not a
    // negative one.
    const double textWidth = std::max(0.0, column.widthInches - kGutter);
    ReportItem caption = label(inchRect(left, 0.02, textWidth, kLine), column.caption, bold);
    caption.alignment = column.alignment | Qt::AlignTop;
    captions.items.push_back(caption);
    ReportItem value = field(inchRect(left, 0.02, textWidth, kLine), column.field);
    value.alignment = column.alignment | Qt::AlignTop;
    detail.items.push_back(value);
    // Advances by the full width, gutter included: widths 4 and 1.5 put the third column at 5.5
    // in.
    left += column.widthInches;
  }
  captions.items.push_back(line(QPointF(0, inches(0.27)), QPointF(width, inches(0.27)), 1));
  report.columnHeader = captions;
  return report;
}

}  // namespace tobrin

/*
 * Makes a caption band, and a report that starts with one; the band must be given the printable
 * width, which titledReport takes from the default page.
 */
#include "reports/layouts/title_band.h"

namespace tobrin {

Band titleBand(const TitleBandSpec& spec, double pageWidth) {
  Band band;
  band.height = spec.height;
  const double ruleRoom = spec.ruleWidth > 0 ? spec.ruleWidth + 2 : 0;
  ReportItem caption = label(QRectF(0, 2, pageWidth, spec.height - 2 - ruleRoom), spec.caption, spec.font);
  caption.color = QColor(0, 0, 128);  // navy
  caption.alignment = Qt::AlignHCenter | Qt::AlignTop;
  band.items.push_back(caption);
  if (spec.ruleWidth > 0) {
    // A line is placed by its centre: with height 57 and rule 3 it lies at 55.5 and fills 54 to
    // 57, clear of the caption's box, which ends at 52.
    const double y = spec.height - spec.ruleWidth / 2;
    band.items.push_back(line(QPointF(0, y), QPointF(pageWidth, y), spec.ruleWidth));
  }
  return band;
}

ReportLayout titledReport(const TitleBandSpec& spec) {
  ReportLayout report;
  report.title = spec.caption;
  report.titleBand = titleBand(spec, report.printableSize().width());
  return report;
}

}  // namespace tobrin

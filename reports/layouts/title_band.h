#pragma once
// The title band the kennel-operation reports share: one caption centred across the page
// in navy, optionally over a rule along the band's bottom edge.

#include <QFont>
#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

struct TitleBandSpec {
  QString caption;
  double height = 57;      // units
  QFont font{QStringLiteral("Times New Roman"), 26};
  double ruleWidth = 3;    // units; 0: no rule
};

Band titleBand(const TitleBandSpec& spec, double pageWidth);

// A report on the default page named after its caption, its title band already in place.
ReportLayout titledReport(const TitleBandSpec& spec);

}  // namespace tobrin

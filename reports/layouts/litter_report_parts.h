#pragma once
// What the mating report and the pup report share: Letter portrait pages with half-inch
// margins, the title band on the first page, and across the top of each record the sire's
// and the dam's pictures with "Sire" and "Dam" and their names beneath. Positions are in
// inches from the band's top-left corner, as the layouts were drawn.

#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

inline const QString kSirePicture = QStringLiteral("sireimage");
inline const QString kDamPicture = QStringLiteral("damimage");
inline const QString kLitterDateFormat = QStringLiteral("dddd, mmmm dd, yyyy");

// A page set-up with the title band ("Mating Record") and a detail band 9.17 in high, so a
// record fills a page: page n holds record n.
ReportLayout litterReportPage(const QString& jobName, const QString& title);

// The two pictures, "Sire" and "Dam", and the parents' names from sireField and damField.
void addParents(Band& detail, const QString& sireField, const QString& damField);

// A label whose right edge stands at 3.68 in, left of a value at 3.83 in, both at top (in).
void addFact(Band& detail, const QString& text, double top, ReportItem value);
ReportItem factValue(const QString& field, double top);
ReportItem factDate(const QString& field, double top);

// The picture paths, each the placeholder when empty.
void showParents(Band& detail, const QString& sirePath, const QString& damPath, const QString& placeholder);

QFont reportArial(int points);

// A rectangle given in inches, in report units.
QRectF inchRect(double left, double top, double width, double height);

}  // namespace tobrin

/*
 * Supplies the page and the building blocks for reports about a sire and a dam. A report starts
 * with litterReportPage, adds the parents and its facts to the detail band, and calls showParents
 * for each record to set the picture paths. The pictures are found again by name, so addParents
 * must have run on that band first.
 */
#include "reports/layouts/litter_report_parts.h"

namespace tobrin {
namespace {

constexpr double kTitleHeight = 0.59;    // in
constexpr double kDetailHeight = 9.17;   // in: with the title, 9.76 of the page's 10
constexpr double kPictureSide = 2.86;
constexpr double kPictureTop = 0.25;
constexpr double kSireLeft = 0.08;
constexpr double kDamLeft = 4.50;
constexpr double kNameWidth = 2.84;
constexpr double kFactLabelLeft = 0.5;
constexpr double kFactLabelRight = 3.68;
constexpr double kFactValueLeft = 3.83;
constexpr double kFactValueWidth = 3.6;
constexpr double kLine = 0.25;           // one line of Arial 12

void addParent(Band& detail, const QString& pictureName, double left, const QString& heading, const QString& nameField) {
  // The picture ends at 3.11 in, the heading starts at 3.25 and the name fills 3.50 to 3.75, so
  // facts belong below 3.75 in.
  detail.items.push_back(picture(pictureName, inchRect(left, kPictureTop, kPictureSide, kPictureSide)));
  ReportItem title = label(inchRect(left, 3.25, kNameWidth, kLine), heading, reportArial(12));
  title.alignment = Qt::AlignHCenter | Qt::AlignTop;
  detail.items.push_back(title);
  ReportItem name = field(inchRect(left, 3.50, kNameWidth, kLine), nameField, reportArial(11));
  name.alignment = Qt::AlignHCenter | Qt::AlignTop;
  detail.items.push_back(name);
}

}  // namespace

QFont reportArial(int points) { return QFont(QStringLiteral("Arial"), points); }

QRectF inchRect(double left, double top, double width, double height) {
  return {inches(left), inches(top), inches(width), inches(height)};
}

ReportLayout litterReportPage(const QString& jobName, const QString& title) {
  ReportLayout report;
  report.title = jobName;
  report.paper = QPageSize::Letter;
  report.orientation = QPageLayout::Portrait;
  report.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));
  report.font = reportArial(10);

  Band titleBand;
  titleBand.height = inches(kTitleHeight);
  // The caption fills the whole band and is centred both ways, so the band's height has to be set
  // first.
  ReportItem caption = label(QRectF(0, 0, report.printableSize().width(), titleBand.height), title,
                             QFont(QStringLiteral("Times New Roman"), 26));
  caption.alignment = Qt::AlignCenter;
  titleBand.items.push_back(caption);
  report.titleBand = titleBand;
  report.detail.height = inches(kDetailHeight);
  return report;
}

void addParents(Band& detail, const QString& sireField, const QString& damField) {
  addParent(detail, kSirePicture, kSireLeft, QStringLiteral("Sire"), sireField);
  addParent(detail, kDamPicture, kDamLeft, QStringLiteral("Dam"), damField);
}

ReportItem factValue(const QString& fieldName, double top) {
  // The value spans 3.83 to 7.43 in, just inside the 7.5 in between the margins.
  return field(inchRect(kFactValueLeft, top, kFactValueWidth, kLine), fieldName, reportArial(12));
}

ReportItem factDate(const QString& fieldName, double top) {
  // Placed like factValue, but the field is printed as a date with weekday and month in full.
  return dateField(inchRect(kFactValueLeft, top, kFactValueWidth, kLine), fieldName, kLitterDateFormat, reportArial(12));
}

void addFact(Band& detail, const QString& text, double top, ReportItem value) {
  // Only the label is placed here. The value keeps the position it was built with, so the caller
  // must give the same top to factValue or factDate and to addFact.
  ReportItem name = label(inchRect(kFactLabelLeft, top, kFactLabelRight - kFactLabelLeft, kLine), text, reportArial(12));
  name.alignment = Qt::AlignRight | Qt::AlignTop;
  detail.items.push_back(name);
  detail.items.push_back(std::move(value));
}

void showParents(Band& detail, const QString& sirePath, const QString& damPath, const QString& placeholder) {
  // Both paths are set on each call, so a parent without a picture gets the placeholder and not
  // the previous record's picture. The items are used unchecked, so both must be in the band.
  detail.item(kSirePicture)->picturePath = sirePath.isEmpty() ? placeholder : sirePath;
  detail.item(kDamPicture)->picturePath = damPath.isEmpty() ? placeholder : damPath;
}

}  // namespace tobrin

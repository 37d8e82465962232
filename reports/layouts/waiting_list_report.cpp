/*
 * Lays out the waiting list as a table whose entries take two lines each. One array of columns
 * drives both the headings and the first line's fields, so the two stay aligned, while the line
 * with the parents is placed by hand. Fields are only named here, and the source must supply them
 * under these names.
 */
#include "reports/layouts/waiting_list_report.h"

#include "reports/layouts/litter_report_parts.h"

namespace tobrin {
namespace {

// The first line's columns, left to right, in inches; together the 7.5 in between margins.
struct Column {
  const char* heading;
  const char* field;
  double width;
};
// The widths add up to exactly 7.5, so widening one column means narrowing another, or the last
// runs past the right margin.
constexpr Column kColumns[] = {
    {"Date", "DATE", 0.95},  {"Customer", "NAME", 1.75}, {"Phone", "PHONE", 1.05},
    {"Breed", "BREED", 1.2}, {"Sex", "SEX", 0.75},       {"Color Markings", "COLOR", 1.1},
    {"Registered", "REG", 0.7},
};
constexpr double kLine = 0.2;  // one line of Arial 10
// A request's date in a form no reader can take for another day ("05 Mar 2025").
const QString kRequestDate = QStringLiteral("dd mmm yyyy");

}  // namespace

ReportLayout waitinglistrpt_form() {
  ReportLayout report;
  report.title = QStringLiteral("Waiting List");
  report.paper = QPageSize::Letter;
  report.orientation = QPageLayout::Portrait;
  report.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));
  report.font = reportArial(10);
  const double width = report.printableSize().width();

  Band header;
  header.height = inches(0.5);
  ReportItem caption = label(QRectF(0, 0, width, inches(0.45)), QStringLiteral("Waiting List"),
                             QFont(QStringLiteral("Times New Roman"), 20));
  caption.alignment = Qt::AlignHCenter | Qt::AlignTop;
  header.items.push_back(caption);
  // A page header rather than a title band, since planPages places a title band on the first page
  // only.
  report.pageHeader = header;

  Band columns;
  columns.height = inches(0.3);
  QFont headingFont = reportArial(10);
  headingFont.setBold(true);
  double left = 0;
  for (const Column& column : kColumns) {
    columns.items.push_back(label(inchRect(left, 0.02, column.width - 0.05, kLine), QString::fromLatin1(column.heading),
                                  headingFont));
    left += column.width;
  }
  columns.items.push_back(line(QPointF(0, inches(0.26)), QPointF(width, inches(0.26)), 1.5));
  report.columnHeader = columns;

  Band& detail = report.detail;
  // The two lines end at 0.44 and the rule lies at 0.47. Ten inches of page less 0.8 for the
  // headers hold 18 requests.
  detail.height = inches(0.5);
  left = 0;
  for (const Column& column : kColumns) {
    const QRectF place = inchRect(left, 0.04, column.width - 0.05, kLine);
    const QString name = QString::fromLatin1(column.field);
    detail.items.push_back(name == QLatin1String("DATE") ? dateField(place, name, kRequestDate) : field(place, name));
    left += column.width;
  }
  const double half = 7.5 / 2;
  detail.items.push_back(label(inchRect(0.95, 0.24, 0.7, kLine), QStringLiteral("Sired by:")));
  // Ends at 3.7, just short of the middle at 3.75, where the dam's label begins.
  detail.items.push_back(field(inchRect(1.65, 0.24, half - 1.7, kLine), QStringLiteral("SIRE")));
  detail.items.push_back(label(inchRect(half, 0.24, 0.85, kLine), QStringLiteral("Whelped by:")));
  detail.items.push_back(field(inchRect(half + 0.85, 0.24, half - 0.85, kLine), QStringLiteral("DAM")));
  detail.items.push_back(line(QPointF(0, inches(0.47)), QPointF(width, inches(0.47)), 0.5));
  return report;
}

}  // namespace tobrin

/*
 * Lays out one contact as a block with the postal address on the left and telephones, e-mail and
 * web address on the right. Most values are bound to fields when the layout is built; the city
 * line is joined from three fields, so it starts as an empty label that the beforePrint hook fills
 * for each contact.
 */
#include "reports/layouts/contacts_report.h"

#include "reports/layouts/title_band.h"
#include "reports/report_source.h"

namespace tobrin {
namespace {

constexpr double kLine = 18;  // one line of Arial 10
constexpr double kRightColumn = 380;
constexpr double kCaptionWidth = 54;

// "City, State Zip" with whatever parts the contact has.
QString cityLine(ReportSource& source) {
  QString line = source.text(QStringLiteral("CITY"));
  const QString state = source.text(QStringLiteral("STATE"));
  // The separator is added only after existing text, so a contact without a city starts with the
  // state: "OH" and "43004" give "OH 43004".
  if (!state.isEmpty()) line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + state;
  const QString zip = source.text(QStringLiteral("ZIP"));
  if (!zip.isEmpty()) line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + zip;
  return line;
}

}  // namespace

ReportLayout contactsrpt_form() {
  ReportLayout report = titledReport({.caption = QStringLiteral("Contacts")});
  const double width = report.printableSize().width();

  QFont nameFont(QStringLiteral("Arial"), 11);
  nameFont.setBold(true);
  const double valueLeft = kRightColumn + kCaptionWidth;
  ReportItem city = label(QRectF(0, 8 + 2 * kLine, kRightColumn - 10, kLine), {});
  // The hook finds the label by this name and uses the result unchecked, so the two strings must
  // stay the same.
  city.name = QStringLiteral("cityline");
  // Five lines of 18 and 12 more make 102 units; the closing rule lies at 100, just inside the
  // band.
  report.detail.height = 5 * kLine + 12;
  report.detail.items = {
      field(QRectF(0, 8, kRightColumn - 10, kLine + 2), QStringLiteral("NAME"), nameFont),
      field(QRectF(0, 8 + kLine + 2, kRightColumn - 10, kLine), QStringLiteral("ADDRESS")),
      city,
      field(QRectF(0, 8 + 3 * kLine + 2, kRightColumn - 10, kLine), QStringLiteral("COUNTRY")),
      label(QRectF(kRightColumn, 8, kCaptionWidth, kLine), QStringLiteral("Home:")),
      field(QRectF(valueLeft, 8, width - valueLeft, kLine), QStringLiteral("PHONE_HOME")),
      label(QRectF(kRightColumn, 8 + kLine, kCaptionWidth, kLine), QStringLiteral("Office:")),
      field(QRectF(valueLeft, 8 + kLine, width - valueLeft, kLine), QStringLiteral("PHONE_OFF")),
      label(QRectF(kRightColumn, 8 + 2 * kLine, kCaptionWidth, kLine), QStringLiteral("e-mail:")),
      field(QRectF(valueLeft, 8 + 2 * kLine, width - valueLeft, kLine), QStringLiteral("EMAIL")),
      label(QRectF(kRightColumn, 8 + 3 * kLine, kCaptionWidth, kLine), QStringLiteral("Web:")),
      field(QRectF(valueLeft, 8 + 3 * kLine, width - valueLeft, kLine), QStringLiteral("URL")),
      line(QPointF(0, 5 * kLine + 10), QPointF(width, 5 * kLine + 10), 0.5),
  };
  report.detail.beforePrint = [](Band& band, ReportSource& source) {
    // Assigned for each record, even when the result is empty, so one contact's city cannot carry
    // over to the next block.
    band.item(QStringLiteral("cityline"))->text = cityLine(source);
    return Status::Ok();
  };
  return report;
}

}  // namespace tobrin

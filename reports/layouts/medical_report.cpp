#include "reports/layouts/medical_report.h"

#include "reports/layouts/title_band.h"

namespace tobrin {
namespace {

const QString kPicture = QStringLiteral("QRImage1");

// The detail band, in units from its top-left corner.
constexpr double kRow = 26;  // one line of Arial 12
constexpr double kPictureTop = 2 * kRow + 16;
constexpr double kPictureSide = 275;
constexpr double kFactsLabelRight = 480;  // right edge of the right-aligned label column
constexpr double kFactsValueLeft = 488;
constexpr double kCommentsTop = kPictureTop + kPictureSide + 40;
constexpr QSizeF kMemo(697, 201);

QFont detailFont() { return QFont(QStringLiteral("Arial"), 12); }

// Right of the picture: the vet and what the visit cost.
constexpr std::pair<const char*, const char*> kFacts[] = {
    {"Vet or Clinic Name", "VET"},  {"Office Call", "FEE"},        {"CHD X-Ray", "XRAY_COST"},
    {"CHD X-Ray Date", "XRAY_DATE"}, {"Medicine", "RX_TOT"},        {"Paid by Insurance", "INS"},
    {"Out of Pocket", "BAL"},
};

}  // namespace

ReportLayout medicalrpt1_form(const QString& placeholderPicture) {
  ReportLayout report = titledReport({.caption = QStringLiteral("Medical Report")});
  const double width = report.printableSize().width();

  std::vector<ReportItem>& items = report.detail.items;
  items.push_back(label(QRectF(0, 8, 60, kRow), QStringLiteral("Date"), detailFont()));
  items.push_back(field(QRectF(64, 8, width - 64, kRow), QStringLiteral("DATE"), detailFont()));
  items.push_back(label(QRectF(0, 8 + kRow, 60, kRow), QStringLiteral("Name:"), detailFont()));
  items.push_back(field(QRectF(64, 8 + kRow, width - 64, kRow), QStringLiteral("NAME"), detailFont()));
  items.push_back(picture(kPicture, QRectF(0, kPictureTop, kPictureSide, kPictureSide)));
  double y = kPictureTop;
  for (const auto& [caption, name] : kFacts) {
    ReportItem factLabel = label(QRectF(kPictureSide + 8, y, kFactsLabelRight - kPictureSide - 8, kRow),
                                 QString::fromLatin1(caption), detailFont());
    factLabel.alignment = Qt::AlignRight | Qt::AlignTop;
    items.push_back(factLabel);
    items.push_back(field(QRectF(kFactsValueLeft, y, width - kFactsValueLeft, kRow), QString::fromLatin1(name), detailFont()));
    y += kRow + 6;
  }
  items.push_back(label(QRectF(0, kCommentsTop, 200, kRow), QStringLiteral("Comments:"), detailFont()));
  items.push_back(memo(QRectF(QPointF(0, kCommentsTop + kRow + 4), kMemo), QStringLiteral("MEMO"), detailFont()));

  report.detail.height = 880;  // more than half a page: one record per page
  // QRBand1BeforePrint: the dog's picture, or the placeholder for a visit without one.
  report.detail.beforePrint = pictureOrPlaceholder(kPicture, QStringLiteral("IMAGE_NAME"), placeholderPicture);
  return report;
}

}  // namespace tobrin

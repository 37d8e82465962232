/*
 * Builds a page with a repeated heading and a tall detail band for one dog. Name and comment are
 * bound to fields; the picture is chosen as each record prints, by the hook made with
 * pictureOrPlaceholder.
 */
#include "reports/layouts/doglist_report.h"

namespace tobrin {
namespace {

// Names the picture item and tells the hook which item to fill, so both must use this constant.
const QString kPicture = QStringLiteral("QRImage1");

}  // namespace

ReportLayout doglistrpt1_form(const QString& placeholderPicture) {
  ReportLayout report;
  report.title = QStringLiteral("dog record");
  report.paper = QPageSize::Letter;
  report.orientation = QPageLayout::Portrait;
  report.margins = QMarginsF(inches(0.7), inches(0.5), inches(0.5), inches(0.5));
  report.font = QFont(QStringLiteral("Arial"), 10);
  // Depends on the paper, orientation and margins set above; the heading, picture and comment are
  // centred within it.
  const double width = report.printableSize().width();

  Band header;
  header.height = 60;
  ReportItem caption = label(QRectF(0, 6, width, 48), QStringLiteral("Dog  Record"),
                             QFont(QStringLiteral("Times New Roman"), 26));
  caption.color = QColor(0, 0, 128);  // navy
  caption.alignment = Qt::AlignHCenter | Qt::AlignTop;
  header.items.push_back(caption);
  report.pageHeader = header;

  const QFont nameFont(QStringLiteral("Arial"), 14);
  const double pictureSide = 275;
  // From its top at 345 the comment box ends at 842, inside the 880-unit band. The picture above
  // ends at 323, leaving 22 units between them.
  const QSizeF memoSize(697, 497);
  report.detail.height = 880;
  report.detail.items = {
      label(QRectF(8, 8, 70, 28), QStringLiteral("Name:"), nameFont),
      field(QRectF(80, 8, width - 88, 28), QStringLiteral("NAME"), nameFont),
      picture(kPicture, QRectF((width - pictureSide) / 2, 48, pictureSide, pictureSide)),
      memo(QRectF(QPointF((width - memoSize.width()) / 2, 345), memoSize), QStringLiteral("COMMENT"),
           QFont(QStringLiteral("Arial"), 12)),
  };
  // QRBand1BeforePrint: the dog's picture, or the placeholder for a dog without one.
  report.detail.beforePrint = pictureOrPlaceholder(kPicture, QStringLiteral("IMAGE"), placeholderPicture);
  return report;
}

}  // namespace tobrin

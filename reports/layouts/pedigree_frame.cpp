#include "reports/layouts/pedigree_frame.h"

namespace tobrin {
namespace {

// The form area is 7.35 in high. The frame takes `kAllowance` above and below it, out of
// what would be the page's top and bottom margins, so the band is taller by twice that and
// the form area starts `kAllowance` down the band: on paper every text stands where the
// form places it.
constexpr double kFormHeight = 7.35;
constexpr double kAllowance = 0.2;
constexpr double kBandHeight = kFormHeight + 2 * kAllowance;
constexpr double kSideMargin = 0.5, kRightMargin = 0.8, kTopMargin = 0.5 - kAllowance;

// The rules, as insets from the band's edges: the heavy outer rule, the fine inner one and
// the corner squares between them. The sides have room enough beside the tree's columns.
constexpr double kOuterInset = 0.04, kInnerInset = 0.12, kCornerSide = 0.16;
constexpr double kOuterPen = 3, kInnerPen = 1, kCornerPen = 2;  // units

}  // namespace

QFont pedigreeFont(int points, bool bold, bool italic) {
  QFont font(QStringLiteral("Times New Roman"), points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

PedigreePage::PedigreePage(QPageSize::PageSizeId paper, double formWidth) : paper_(paper), formWidth_(formWidth) {}

QRectF PedigreePage::at(double left, double top, double width, double height) const {
  return QRectF(inches(left), inches(top + kAllowance), inches(width), inches(height));
}

QPointF PedigreePage::point(double left, double top) const { return {inches(left), inches(top + kAllowance)}; }

ReportLayout PedigreePage::layout(const QString& title, const QFont& font) const {
  ReportLayout layout;
  layout.title = title;
  layout.paper = paper_;
  layout.orientation = QPageLayout::Landscape;
  layout.margins = QMarginsF(inches(kSideMargin), inches(kTopMargin), inches(kRightMargin), inches(kTopMargin));
  layout.font = font;
  layout.detail.height = inches(kBandHeight);

  std::vector<ReportItem>& items = layout.detail.items;
  const auto band = [](double left, double top, double width, double height) {
    return QRectF(inches(left), inches(top), inches(width), inches(height));
  };
  for (const auto& [inset, pen] : {std::pair{kOuterInset, kOuterPen}, std::pair{kInnerInset, kInnerPen}})
    items.push_back(frame(band(inset, inset, formWidth_ - 2 * inset, kBandHeight - 2 * inset), pen));
  for (double x : {kOuterInset, formWidth_ - kOuterInset - kCornerSide})
    for (double y : {kOuterInset, kBandHeight - kOuterInset - kCornerSide})
      items.push_back(frame(band(x, y, kCornerSide, kCornerSide), kCornerPen));
  return layout;
}

void PedigreePage::addFoot(std::vector<ReportItem>& items, const PedigreeFormHeader& header) const {
  constexpr double signatureLeft = 5.63, signatureTop = 7.31, signatureLength = 3.65;
  items.push_back(label(at(0.31, 6.72, 6.0, 0.22), header.kennelName, pedigreeFont(12)));
  items.push_back(label(at(0.31, 6.94, 0.7, 0.22), QStringLiteral("Owner(s)"), pedigreeFont(12)));
  items.push_back(label(at(1.02, 6.94, 6.0, 0.22), header.owners, pedigreeFont(12)));
  // The statement ends short of the signature line, which starts on its line.
  items.push_back(label(at(0.33, 7.14, signatureLeft - 0.33 - 0.05, 0.22),
                        QStringLiteral("The above information is complete and accurate to the best of my knowledge"),
                        pedigreeFont(12)));
  items.push_back(line(point(signatureLeft, signatureTop), point(signatureLeft + signatureLength, signatureTop)));
}

}  // namespace tobrin

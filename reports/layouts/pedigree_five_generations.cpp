#include "reports/layouts/pedigree_five_generations.h"

#include <array>

#include "data/pedigree/pedigree_tree.h"
#include "reports/layouts/fitted_pictures.h"

namespace tobrin {
namespace {

// Geometry in form inches (pedigree_frame.h). The tree stands above the foot, which takes
// the form area from 6.72 in down across most of its width: the 32 forebears of the fifth
// generation are a row each between kTreeTop and kTreeBottom, and every other animal is
// centred on the rows of its own forebears.
constexpr double kTreeTop = 0.02, kTreeBottom = 6.68;
constexpr double kRow = (kTreeBottom - kTreeTop) / 32;  // 0.208 in: a name and the line under it at 6.5 pt
constexpr double kFirstColumn = 0.29;
constexpr double kRightEdge = 0.14;        // clear of the inner rule
constexpr double kPairLineInset = 0.05;    // the pair's line runs just left of the names
constexpr double kPairLineShorten = 0.02;  // so the lines of neighbouring pairs never meet
constexpr double kLineHeight = 1.15 / 72;  // one line of the pedigree font, per point, in inches

// The names' sizes by generation (the subject first) and how many lines a name may take;
// the line under a name is 6.5 pt at the least.
constexpr std::array<double, 6> kNamePoints{10, 9, 8, 7.5, 7, 6.5};
constexpr std::array<int, 6> kNameLines{2, 2, 2, 2, 2, 1};

QFont sized(double points, bool bold = false, bool italic = false) {
  QFont font = pedigreeFont(10, bold, italic);
  font.setPointSizeF(points);
  return font;
}

double detailsPoints(int generation) { return std::max(6.5, kNamePoints[size_t(generation)] - 1); }

// The height of a name's box and of the line under it.
double nameHeight(int generation) { return kNameLines[size_t(generation)] * kNamePoints[size_t(generation)] * kLineHeight; }
double detailsHeight(int generation) { return detailsPoints(generation) * kLineHeight; }

// Where slot's animal is centred: the middle of its forebears' rows.
double centreOf(int slot) {
  const int generation = generationOf(slot);
  const int rows = 1 << (kFiveGenerations - generation);
  const int inGeneration = slot - ((1 << generation) - 1);
  return kTreeTop + (inGeneration + 0.5) * rows * kRow;
}

double topOf(int slot) {
  const int generation = generationOf(slot);
  return centreOf(slot) - (nameHeight(generation) + detailsHeight(generation)) / 2;
}

ReportItem named(ReportItem item, const QString& name) {
  item.name = name;
  return item;
}

}  // namespace

QString detailsField(int slot) { return QStringLiteral("DETAILS%1").arg(slot); }

ReportLayout fiveGenerationPedigree(const PedigreeFormHeader& header, QPageSize::PageSizeId paper) {
  const double width = paper == QPageSize::Letter ? 9.7 : 12.7;
  const PedigreePage page(paper, width);
  ReportLayout layout = page.layout(QStringLiteral("Pedigree Tree"), pedigreeFont(8));
  std::vector<ReportItem>& items = layout.detail.items;

  const double step = (width - kRightEdge - kFirstColumn) / (kFiveGenerations + 1);
  const double boxWidth = step - kPairLineInset - 0.04;
  const auto columnLeft = [&](int generation) { return kFirstColumn + generation * step; };

  // The heading and the pictures stand where the tree leaves room: above the subject, above
  // the sire and below the dam.
  const auto centred = [](ReportItem item) {
    item.alignment = Qt::AlignHCenter | Qt::AlignTop;
    return item;
  };
  items.push_back(centred(label(page.at(kFirstColumn, 0.05, boxWidth, 0.3), QStringLiteral("PEDIGREE TREE"), sized(paper == QPageSize::Letter ? 12 : 16, true))));
  items.push_back(centred(label(page.at(kFirstColumn, 0.33, boxWidth, 0.2), QStringLiteral("for"), sized(10, false, true))));
  items.push_back(centred(memo(page.at(kFirstColumn, 0.52, boxWidth, 2 * 12 * kLineHeight), QStringLiteral("NAME"), sized(12))));
  const double subjectTop = topOf(0), sireTop = topOf(1);
  const double damBottom = topOf(2) + nameHeight(1) + detailsHeight(1);
  items.push_back(named(recordPicture(page.at(kFirstColumn, 1.0, boxWidth, subjectTop - 0.1 - 1.0), "SUBJECT_PICTURE"),
                        QStringLiteral("subjectpicture")));
  items.push_back(named(recordPicture(page.at(columnLeft(1), 0.1, boxWidth, sireTop - 0.1 - 0.1), "SIRE_PICTURE"),
                        QStringLiteral("sirepicture")));
  items.push_back(named(recordPicture(page.at(columnLeft(1), damBottom + 0.1, boxWidth, kTreeBottom - damBottom - 0.1), "DAM_PICTURE"),
                        QStringLiteral("dampicture")));
  const double subjectBottom = subjectTop + nameHeight(0) + detailsHeight(0);
  items.push_back(memo(page.at(kFirstColumn, subjectBottom + 0.12, boxWidth, 2 * 8 * kLineHeight), QStringLiteral("COI"), sized(8)));

  for (int slot = 0; slot < slotCount(kFiveGenerations); ++slot) {
    const int generation = generationOf(slot);
    const double left = columnLeft(generation), top = topOf(slot);
    const QString name = QString::fromStdString(slotField(slot));
    items.push_back(named(memo(page.at(left, top, boxWidth, nameHeight(generation)), name,
                               sized(kNamePoints[size_t(generation)], generation == 0)),
                          name));
    items.push_back(named(memo(page.at(left, top + nameHeight(generation), boxWidth, detailsHeight(generation)),
                               detailsField(slot), sized(detailsPoints(generation), false, true)),
                          detailsField(slot)));
    if (slot % 2 == 1) {  // a sire: the line down to its dam, the next slot
      const double x = left - kPairLineInset;
      const double bottom = topOf(slot + 1) + nameHeight(generation) + detailsHeight(generation);
      items.push_back(line(page.point(x, top + kPairLineShorten), page.point(x, bottom - kPairLineShorten)));
    }
  }
  page.addFoot(items, header);
  layout.detail.beforePrint = fittedPictures(layout.detail);
  return layout;
}

}  // namespace tobrin

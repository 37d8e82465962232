#include "reports/layouts/pedigree_forms.h"

#include <array>

#include "data/pedigree/pedigree_tree.h"

namespace tobrin {
namespace {

// Geometry in inches from the band's top-left corner.
constexpr double kBandHeight = 7.35;
constexpr double kNameBoxWidth = 2.29;
constexpr double kNameBoxHeight = 0.17;  // one line of 8 pt: a longer name shows its first line only
constexpr double kPairLineInset = 0.05;  // the pair's line runs just left of the names

// Left edge of each column: the subject, then generations one to four.
constexpr std::array<double, 5> kColumnLeft{0.29, 2.57, 4.86, 7.16, 9.45};
// Top edge of every slot, in slot order (NAME, S1_1, D1_1, S2_1, ... D8_8).
constexpr std::array<double, 31> kSlotTop{
    3.69,                                            // NAME
    2.06, 5.31,                                      // S1_1 D1_1
    1.24, 2.89, 4.53, 6.09,                          // S2_1 .. D2_2
    0.83, 1.65, 2.45, 3.26, 4.07, 4.89, 5.69, 6.50,  // S4_1 .. D4_4
    0.56, 1.10, 1.38, 1.92, 2.18, 2.72, 2.99, 3.53,  // S8_1 .. D8_4
    3.80, 4.34, 4.61, 5.16, 5.42, 5.96, 6.23, 6.76,  // S8_5 .. D8_8
};

QFont times(int points, bool bold = false, bool italic = false) {
  QFont font(QStringLiteral("Times New Roman"), points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QRectF at(double left, double top, double width, double height) {
  return QRectF(inches(left), inches(top), inches(width), inches(height));
}

ReportItem centred(ReportItem item) {
  item.alignment = Qt::AlignHCenter | Qt::AlignTop;
  return item;
}

// The frame artwork: a heavy outer rule, a fine inner one, and a small square at each
// corner between them, kept clear of the tree's columns.
void addFrame(std::vector<ReportItem>& items, double width) {
  constexpr double outer = 0.02, inner = 0.1, corner = 0.16;
  items.push_back(frame(at(outer, outer, width - 2 * outer, kBandHeight - 2 * outer), 3));
  items.push_back(frame(at(inner, inner, width - 2 * inner, kBandHeight - 2 * inner), 1));
  for (double x : {outer, width - outer - corner})
    for (double y : {outer, kBandHeight - outer - corner}) items.push_back(frame(at(x, y, corner, corner), 2));
}

ReportLayout pedigreeForm(const PedigreeFormHeader& header, int generations, QPageSize::PageSizeId paper, double width) {
  ReportLayout layout;
  layout.title = QStringLiteral("Pedigree Tree");
  layout.paper = paper;
  layout.orientation = QPageLayout::Landscape;
  layout.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.8), inches(0.5));
  layout.font = times(8);
  layout.detail.height = inches(kBandHeight);
  std::vector<ReportItem>& items = layout.detail.items;

  addFrame(items, width);
  items.push_back(centred(label(at(0, 0.08, width, 0.3), QStringLiteral("PEDIGREE TREE"), times(16, true))));
  items.push_back(centred(label(at(0, 0.33, width, 0.22), QStringLiteral("for"), times(10, false, true))));
  items.push_back(centred(field(at(0, 0.58, width, 0.25), QStringLiteral("NAME"), times(12))));

  for (int slot = 0; slot < slotCount(generations); ++slot) {
    const int column = generationOf(slot);
    ReportItem box = memo(at(kColumnLeft[column], kSlotTop[slot], kNameBoxWidth, kNameBoxHeight),
                          QString::fromStdString(slotField(slot)), times(8));
    box.name = box.field;
    items.push_back(box);
    if (slot % 2 == 1) {  // a sire: the line down to its dam, the next slot
      const double x = kColumnLeft[column] - kPairLineInset;
      items.push_back(line(QPointF(inches(x), inches(kSlotTop[slot])),
                           QPointF(inches(x), inches(kSlotTop[slot + 1] + kNameBoxHeight))));
    }
  }

  items.push_back(label(at(0.31, 6.72, 6.0, 0.22), header.kennelName, times(12)));
  items.push_back(label(at(0.31, 6.94, 0.7, 0.22), QStringLiteral("Owner(s)"), times(12)));
  items.push_back(label(at(1.02, 6.94, 6.0, 0.22), header.owners, times(12)));
  items.push_back(label(at(0.33, 7.14, 7.0, 0.22),
                        QStringLiteral("The above information is complete and accurate to the best of my knowledge"), times(12)));
  items.push_back(line(QPointF(inches(5.63), inches(7.31)), QPointF(inches(5.63 + 3.65), inches(7.31))));
  return layout;
}

}  // namespace

ReportLayout ped4rpt_form(const PedigreeFormHeader& header) {
  return pedigreeForm(header, 3, QPageSize::Letter, 9.7);
}

ReportLayout ped5rpt_form(const PedigreeFormHeader& header) {
  return pedigreeForm(header, 4, QPageSize::Legal, 12.7);
}

}  // namespace tobrin

#include "reports/layouts/pedigree_forms.h"

#include <array>

#include "data/pedigree/pedigree_tree.h"

namespace tobrin {
namespace {

// Geometry in form inches (pedigree_frame.h).
constexpr double kNameBoxHeight = 0.17;  // one line of 8 pt: a longer name shows its first line only
constexpr double kPairLineInset = 0.05;  // the pair's line runs just left of the names
// A name box ends short of the next column's pair line, so a long name never runs into it.
constexpr double kNameBoxWidth = 2.57 - 0.29 - kPairLineInset - 0.03;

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

ReportItem centred(ReportItem item) {
  item.alignment = Qt::AlignHCenter | Qt::AlignTop;
  return item;
}

ReportLayout pedigreeForm(const PedigreeFormHeader& header, int generations, QPageSize::PageSizeId paper, double width) {
  const PedigreePage page(paper, width);
  ReportLayout layout = page.layout(QStringLiteral("Pedigree Tree"), pedigreeFont(8));
  std::vector<ReportItem>& items = layout.detail.items;

  items.push_back(centred(label(page.at(0, 0.08, width, 0.3), QStringLiteral("PEDIGREE TREE"), pedigreeFont(16, true))));
  items.push_back(centred(label(page.at(0, 0.33, width, 0.22), QStringLiteral("for"), pedigreeFont(10, false, true))));
  // The subject's name, centred; with a column of great-great-grandparents its line ends
  // short of their first pair line, and a longer name shows what fits on one line.
  const double titleRight = generations == 4 ? kColumnLeft[4] - kPairLineInset - 0.03 : width - kColumnLeft[0];
  items.push_back(centred(memo(page.at(width - titleRight, 0.58, 2 * titleRight - width, 0.25), QStringLiteral("NAME"),
                               pedigreeFont(12))));

  for (int slot = 0; slot < slotCount(generations); ++slot) {
    const int column = generationOf(slot);
    ReportItem box = memo(page.at(kColumnLeft[column], kSlotTop[slot], kNameBoxWidth, kNameBoxHeight),
                          QString::fromStdString(slotField(slot)), pedigreeFont(8));
    box.name = box.field;
    items.push_back(box);
    if (slot % 2 == 1) {  // a sire: the line down to its dam, the next slot
      const double x = kColumnLeft[column] - kPairLineInset;
      items.push_back(line(page.point(x, kSlotTop[slot]), page.point(x, kSlotTop[slot + 1] + kNameBoxHeight)));
    }
  }
  page.addFoot(items, header);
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

#pragma once
// The page of a printed pedigree form: a landscape sheet whose form area, the band the tree
// and the texts are placed on, is framed by a heavy outer rule and a fine inner one with a
// square at each corner, and closes with the kennel's name, its owners, the signed
// statement and the signature line. Every pedigree form, whatever its generations and
// paper, takes its frame and its foot from here, so the statement and the signature line
// always stand inside the frame, clear of its rules, with room above the line to sign.
//
// Places are given in form inches: from the top-left corner of the form area, which lies
// 0.5 in from the paper's top and left edges. The frame lies outside the form area, in
// what would otherwise be the top and bottom margins, so no text of the form touches it.
//
//   PedigreePage page(QPageSize::Letter, 9.7);
//   ReportLayout layout = page.layout(QStringLiteral("Pedigree Tree"), times(8));
//   layout.detail.items.push_back(label(page.at(0.29, 3.69, 2.2, 0.17), ...));
//   page.addFoot(layout.detail.items, header);

#include <vector>

#include <QFont>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

struct PedigreeFormHeader {
  QString kennelName;  // headers.CNAME
  QString owners;      // headers.OWNER
};

// Times New Roman of that size, as the pedigree forms print.
QFont pedigreeFont(int points, bool bold = false, bool italic = false);

class PedigreePage {
 public:
  // A landscape page of `paper` whose form area is `formWidth` inches wide.
  PedigreePage(QPageSize::PageSizeId paper, double formWidth);

  // Page set-up, frame and one detail band printed once; the caller adds the tree.
  ReportLayout layout(const QString& title, const QFont& font) const;
  // The kennel name, "Owner(s)" with the owners, the statement and the signature line.
  void addFoot(std::vector<ReportItem>& items, const PedigreeFormHeader& header) const;

  // Form inches to the band's units.
  QRectF at(double left, double top, double width, double height) const;
  QPointF point(double left, double top) const;
  double formWidth() const { return formWidth_; }

 private:
  QPageSize::PageSizeId paper_;
  double formWidth_;
};

}  // namespace tobrin

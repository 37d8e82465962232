/*
 * Draws a one-page certificate at fixed positions, from the heading down to the signatures. Small
 * helpers append labels, values and lines to one item list, and the parent and pedigree blocks are
 * drawn twice, with the prefix SIRE or DAM choosing the fields. The picture hook is made last,
 * from the finished list.
 */
#include "reports/layouts/mating_certificate.h"

#include "data/pedigree/pedigree_tree.h"
#include "reports/layouts/fitted_pictures.h"

namespace tobrin {
namespace {

// Geometry in inches from the top-left corner of the printable area (7.5 by 10 in).
constexpr double kWidth = 7.5, kHeight = 9.9;
// The halves span 0.3 to 3.6 in and 3.9 to 7.2 in, which leaves 0.3 in at the right edge too.
constexpr double kLeft = 0.3, kHalf = 3.3, kRightHalf = 3.9;  // the sire's and the dam's halves
// Multiplied by a point size it gives inches: one line at 10 points takes about 0.16 in.
constexpr double kLineHeight = 1.15 / 72;  // one line of the certificate's font, per point

QFont font(double points, bool bold = false, bool italic = false) {
  QFont f(QStringLiteral("Times New Roman"));
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QRectF at(double left, double top, double width, double height) {
  return QRectF(inches(left), inches(top), inches(width), inches(height));
}

double lines(int count, double points) { return count * points * kLineHeight; }

ReportItem centred(ReportItem item) {
  item.alignment = Qt::AlignHCenter | Qt::AlignTop;
  return item;
}

void rule(std::vector<ReportItem>& items, double top) {
  items.push_back(line(QPointF(inches(kLeft), inches(top)), QPointF(inches(kWidth - kLeft), inches(top)), 1));
}

void caption(std::vector<ReportItem>& items, double left, double top, const QString& text) {
  items.push_back(label(at(left, top, 1.6, lines(1, 9)), text, font(9, false, true)));
}

// A value: wrapped in its box, cut to the lines that fit.
void value(std::vector<ReportItem>& items, QRectF box, const QString& field, const QFont& f) {
  items.push_back(memo(box, field, f));
}

// A parent: heading, picture and what the registers hold, in one half of the page.
void parent(std::vector<ReportItem>& items, double left, const QString& heading, const QString& prefix) {
  items.push_back(label(at(left, 1.45, kHalf, lines(1, 12)), heading, font(12, true)));
  ReportItem picture = recordPicture(at(left, 1.75, 1.3, 1.3), prefix + QStringLiteral("_PICTURE"));
  // Needed by fittedPictures, which passes over pictures without a name; "SIRE" gives
  // "sirepicture".
  picture.name = prefix.toLower() + QStringLiteral("picture");
  items.push_back(picture);
  // The picture is 1.3 in wide, so the text starts 0.1 in to its right and has 1.9 in.
  const double textLeft = left + 1.4, textWidth = kHalf - 1.4;
  value(items, at(textLeft, 1.75, textWidth, lines(2, 10)), prefix + QStringLiteral("_NAME"), font(10, true));
  const struct {
    const char* caption;
    const char* field;
  } rows[] = {{"Call name", "_CALL"}, {"Registration No.", "_NUMBER"}, {"Color", "_COLOR"}};
  // Clears the two-line name, which ends near 2.07 in. Steps of 0.32 in put the three rows at
  // 2.14, 2.46 and 2.78 in.
  double top = 2.14;
  for (const auto& row : rows) {
    caption(items, textLeft, top, QString::fromLatin1(row.caption));
    value(items, at(textLeft, top + 0.15, textWidth, lines(1, 9.5)), prefix + QString::fromLatin1(row.field), font(9.5));
    top += 0.32;
  }
}

// A parent's three generations, in three columns of its half: each pair joined by a line
// just left of its names.
void forebears(std::vector<ReportItem>& items, double left, const QString& heading, const QString& prefix) {
  constexpr double top = 6.12, height = 2.64, column = kHalf / kCertificateGenerations;
  constexpr double nameHeight = 2 * 7.5 * kLineHeight;
  items.push_back(label(at(left, 5.85, kHalf, lines(1, 11)), heading, font(11, true)));
  // Slot 0 would be the parent itself, already shown above, so the forebears start at slot 1.
  for (int slot = 1; slot < slotCount(kCertificateGenerations); ++slot) {
    const int generation = generationOf(slot);
    // How many rows of the last generation this name spans: 4, 2 and 1 for generations 1, 2 and 3.
    const int rows = 1 << (kCertificateGenerations - generation);
    // Position within the generation, from 0. Generation 2 starts at slot 3, so slot 5 gives 2.
    const int inGeneration = slot - ((1 << generation) - 1);
    // Each of the 8 last-generation rows is 0.33 in high. Slot 1 spans four, so its centre is 6.12
    // + 0.5 * 4 * 0.33 = 6.78 in. The 8 fits three generations only and must change with their
    // number.
    const double centre = top + (inGeneration + 0.5) * rows * height / 8;
    const double x = left + 0.06 + (generation - 1) * column;
    // Two lines at 7.5 points take about 0.24 in, less than the 0.33 in row, so neighbours in the
    // last column do not touch.
    value(items, at(x, centre - nameHeight / 2, column - 0.12, nameHeight), forebearField(prefix, slot), font(7.5));
    // Odd slots come first in a pair and the partner is the next slot, so each pair gets one line,
    // drawn from the top of the first name to the bottom of the second.
    if (slot % 2 == 1) {
      const double damCentre = centre + rows * height / 8;
      items.push_back(line(QPointF(inches(x - 0.04), inches(centre - nameHeight / 2 + 0.02)),
                           QPointF(inches(x - 0.04), inches(damCentre + nameHeight / 2 - 0.02))));
    }
  }
}

// A signature line with its caption under it.
void signature(std::vector<ReportItem>& items, double left, double length, const QString& text) {
  constexpr double top = 9.5;
  items.push_back(line(QPointF(inches(left), inches(top)), QPointF(inches(left + length), inches(top))));
  items.push_back(label(at(left, top + 0.04, length, lines(1, 9)), text, font(9, false, true)));
}

}  // namespace

QString forebearField(const QString& parent, int slot) {
  // The layout binds its boxes to these names, so the source of the values has to form them the
  // same way.
  return parent + QLatin1Char('_') + QString::fromStdString(slotField(slot));
}

ReportLayout matingCertificate() {
  ReportLayout layout;
  layout.title = QStringLiteral("Mating Certificate");
  layout.paper = QPageSize::Letter;
  layout.orientation = QPageLayout::Portrait;
  layout.font = font(10);
  // Nearly the full 10 in of printable height, so a second record cannot share the page.
  layout.detail.height = inches(kHeight);
  std::vector<ReportItem>& items = layout.detail.items;

  items.push_back(frame(at(0.04, 0.04, kWidth - 0.08, kHeight - 0.08), 3));
  items.push_back(frame(at(0.12, 0.12, kWidth - 0.24, kHeight - 0.24), 1));
  items.push_back(centred(memo(at(kLeft, 0.22, kWidth - 2 * kLeft, lines(1, 18)), QStringLiteral("KENNEL"), font(18, true))));
  items.push_back(centred(memo(at(kLeft, 0.58, kWidth - 2 * kLeft, lines(1, 11)), QStringLiteral("OWNERS"), font(11))));
  items.push_back(centred(label(at(kLeft, 0.86, kWidth - 2 * kLeft, lines(1, 16)), QStringLiteral("Certificate of Mating"),
                                font(16, true, true))));
  rule(items, 1.33);

  parent(items, kLeft, QStringLiteral("Sire"), QStringLiteral("SIRE"));
  parent(items, kRightHalf, QStringLiteral("Dam"), QStringLiteral("DAM"));
  rule(items, 3.4);

  items.push_back(label(at(kLeft, 3.48, kHalf, lines(1, 12)), QStringLiteral("The mating"), font(12, true)));
  caption(items, kLeft, 3.78, QStringLiteral("Mated on"));
  // Three lines end near 4.26 in, just above the next entry at 4.32.
  value(items, at(kLeft + 1.6, 3.78, kHalf - 1.6, lines(3, 10)), QStringLiteral("MATED"), font(10));
  caption(items, kLeft, 4.32, QStringLiteral("Artificial insemination"));
  value(items, at(kLeft + 1.6, 4.32, kHalf - 1.6, lines(1, 10)), QStringLiteral("AI"), font(10));
  const struct {
    const char* caption;
    const char* field;
    int lines;
  } litter[] = {{"Projected whelp date", "WHELP", 1}, {"Whelping window", "WINDOW", 2}, {"Pups 8 weeks old", "HOME", 1}};
  double top = 3.78;
  for (const auto& row : litter) {
    caption(items, kRightHalf, top, QString::fromLatin1(row.caption));
    // QByteArray makes the comparison one of characters; two plain char pointers would compare
    // addresses. Only the projected date is bold.
    value(items, at(kRightHalf + 1.3, top, kHalf - 1.3, lines(row.lines, 10)), QString::fromLatin1(row.field),
          font(10, QByteArray(row.field) == "WHELP"));
    // Advances by the lines reserved for the row, so the two-line window pushes the last row down:
    // the tops are 3.78, about 3.98 and about 4.34 in.
    top += 0.04 + lines(row.lines, 10);
  }
  rule(items, 4.78);

  items.push_back(label(at(kLeft, 4.86, kWidth, lines(1, 12)), QStringLiteral("The litter's inbreeding"), font(12, true)));
  value(items, at(kLeft, 5.14, kWidth - 2 * kLeft, lines(1, 10)), QStringLiteral("COI"), font(10));
  caption(items, kLeft, 5.36, QStringLiteral("Largest common ancestors"));
  value(items, at(kLeft + 1.6, 5.36, kWidth - 2 * kLeft - 1.6, lines(2, 10)), QStringLiteral("COMMON"), font(10));
  rule(items, 5.77);

  forebears(items, kLeft, QStringLiteral("Sire's pedigree"), QStringLiteral("SIRE"));
  forebears(items, kRightHalf, QStringLiteral("Dam's pedigree"), QStringLiteral("DAM"));

  items.push_back(centred(label(at(kLeft, 8.86, kWidth - 2 * kLeft, lines(1, 10)),
                                QStringLiteral("We certify that the mating above took place as stated."), font(10, false, true))));
  signature(items, kLeft, 2.3, QStringLiteral("Stud owner"));
  // The date line starts 0.2 in after the signature and ends at 3.3 in, exactly the width of the
  // half.
  signature(items, kLeft + 2.5, 0.8, QStringLiteral("Date"));
  signature(items, kRightHalf, 2.3, QStringLiteral("Dam owner"));
  signature(items, kRightHalf + 2.5, 0.8, QStringLiteral("Date"));
  // Must follow the last picture, because fittedPictures reads the items and their boxes at the
  // time of this call; one added later would not be fitted.
  layout.detail.beforePrint = fittedPictures(layout.detail);
  return layout;
}

}  // namespace tobrin

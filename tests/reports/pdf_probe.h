#pragma once
// What a printed PDF holds, read back with the poppler tools (pdfinfo, pdftotext, pdfimages,
// pdffonts) so report tests check the document a reader would see.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tobrin::test {

// PDF coordinates are points, 72 to the inch.
constexpr double kPointsPerInch = 72;

int pdfPageCount(const QString& pdf);
QString pdfPaper(const QString& pdf);  // the first page's size as pdfinfo gives it: "792 x 612 pts"
QString pdfPageText(const QString& pdf, int page);  // page counted from 1
QList<int> pdfImagePages(const QString& pdf);       // the page of every image, in order
QStringList pdfFontNames(const QString& pdf);

struct PdfWord {
  QString text;
  QRectF box;  // points from the page's top-left corner
};
QList<PdfWord> pdfWords(const QString& pdf, int page);

}  // namespace tobrin::test

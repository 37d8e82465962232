/*
 * Runs a poppler command for each question about a PDF and picks the answer out of its standard
 * output. Nothing is kept between calls, so each one reads the file as it is then. A tool that
 * fails to start gives empty text, which the callers turn into -1, an empty string or an empty
 * list.
 */
#include "pdf_probe.h"

#include <QProcess>
#include <QRegularExpression>

namespace tobrin::test {
namespace {

QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Blocks for up to 60 seconds; the exit code is not looked at, so callers judge by the text
  // alone.
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

int pdfPageCount(const QString& pdf) {
  // MultilineOption lets ^ match at the start of any line, as the page count is not on the first
  // one.
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(run(QStringLiteral("pdfinfo"), {pdf}));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfPaper(const QString& pdf) {
  static const QRegularExpression size(QStringLiteral("Page size:\\s+(\\S+ x \\S+ pts)"));
  return size.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1);
}

QString pdfPageText(const QString& pdf, int page) {
  const QString number = QString::number(page);
  // The same number as first and last page limits the output to that page, and "-" sends it to
  // standard output.
  return run(QStringLiteral("pdftotext"),
             {QStringLiteral("-layout"), QStringLiteral("-f"), number, QStringLiteral("-l"), number,
              pdf, QStringLiteral("-")});
}

QList<int> pdfImagePages(const QString& pdf) {
  // pdfimages -list: two heading lines, then "page num type width height ..." per image.
  QList<int> pages;
  const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList columns = lines[i].simplified().split(QLatin1Char(' '));
    // Soft masks are listed on rows of their own with another type, so a picture with transparency
    // counts once.
    if (columns.size() > 2 && columns[2] == QLatin1String("image")) pages << columns[0].toInt();
  }
  return pages;
}

QStringList pdfFontNames(const QString& pdf) {
  // pdffonts: two heading lines, then the font's name first on each line.
  QStringList names;
  const QStringList lines = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Names are padded with spaces to a column, so the text before the first space is the name.
  for (qsizetype i = 2; i < lines.size(); ++i) names << lines[i].section(QLatin1Char(' '), 0, 0);
  return names;
}

QList<PdfWord> pdfWords(const QString& pdf, int page) {
  const QString number = QString::number(page);
  const QString html = run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-bbox"), QStringLiteral("-f"), number, QStringLiteral("-l"),
                            number, pdf, QStringLiteral("-")});
  // The text is taken as it stands in the markup: an ampersand in a word comes back as "&amp;".
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  QList<PdfWord> words;
  for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
    const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
    words.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
  }
  return words;
}

}  // namespace tobrin::test

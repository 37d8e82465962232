#pragma once
// The rules a printed layout draws (its lines and the sides of its frames), as the ink they
// lay on the page, for tests that read a PDF's words back and look for a rule through one.

#include <QList>
#include <QRectF>
#include <QString>

#include "pdf_probe.h"
#include "reports/report_layout.h"

namespace tobrin::test {

struct Rule {
  QRectF ink;         // points from the page's top-left corner, as thick as its pen
  bool line = false;  // a line item, not a side of a frame
};

// The rules of the layout's detail band printed once at the top of its page.
QList<Rule> rulesOf(const ReportLayout& layout);

// What the frame's inner rule encloses, in points: the second largest frame of the layout.
QRectF innerFrame(const ReportLayout& layout);

// "a rule at (x, y) crosses "word"" for every word a rule runs through (a glyph may touch
// a rule with its box's edge); empty when none does.
QStringList rulesThroughWords(const QList<Rule>& rules, const QList<PdfWord>& words);

}  // namespace tobrin::test

/*
 * Works out from a layout's detail items where ink falls on the page, so that it can be compared
 * with word boxes read back from a PDF. Item rectangles are shifted by the layout's margins and
 * scaled from layout units to points, the scale the words use. rulesThroughWords then takes the
 * rectangles rulesOf returned and reports each overlap.
 */
#include "layout_rules.h"

#include <algorithm>

namespace tobrin::test {
namespace {

constexpr double kToPoints = kPointsPerInch / kUnitsPerInch;

}  // namespace

QList<Rule> rulesOf(const ReportLayout& layout) {
  const QPointF origin(layout.margins.left(), layout.margins.top());
  QList<Rule> rules;
  const auto add = [&](QPointF from, QPointF to, double pen, bool line) {
    const QRectF segment = QRectF((from + origin) * kToPoints, (to + origin) * kToPoints).normalized();
    // Half the pen goes on each side of the segment. A level line has no height until then, and
    // QRectF::intersects finds nothing in an empty rectangle.
    const double half = pen * kToPoints / 2;
    rules.append({segment.adjusted(-half, -half, half, half), line});
  };
  for (const ReportItem& item : layout.detail.items) {
    const QRectF r = item.rect;
    if (item.kind == ItemKind::Line) add(r.topLeft(), r.bottomRight(), item.penWidth, true);
    if (item.kind == ItemKind::Frame) {
      add(r.topLeft(), r.topRight(), item.penWidth, false);
      add(r.bottomLeft(), r.bottomRight(), item.penWidth, false);
      add(r.topLeft(), r.bottomLeft(), item.penWidth, false);
      add(r.topRight(), r.bottomRight(), item.penWidth, false);
    }
  }
  return rules;
}

QRectF innerFrame(const ReportLayout& layout) {
  QList<QRectF> frames;
  for (const ReportItem& item : layout.detail.items)
    if (item.kind == ItemKind::Frame) frames.append(item.rect);
  // Largest area first, so the second largest is frames[1]; a layout with fewer than two frames
  // gives an empty rectangle.
  std::sort(frames.begin(), frames.end(),
            [](const QRectF& a, const QRectF& b) { return a.width() * a.height() > b.width() * b.height(); });
  if (frames.size() < 2) return {};
  const QRectF inner = frames[1].translated(layout.margins.left(), layout.margins.top());
  return QRectF(inner.topLeft() * kToPoints, inner.size() * kToPoints);
}

QStringList rulesThroughWords(const QList<Rule>& rules, const QList<PdfWord>& words) {
  QStringList crossings;
  for (const PdfWord& word : words) {
    const QRectF box = word.box.adjusted(0.5, 0.5, -0.5, -0.5);  // the edges a glyph may touch
    for (const Rule& rule : rules)
      if (rule.ink.intersects(box))
        crossings << QStringLiteral("a rule at (%1, %2) crosses \"%3\"").arg(rule.ink.left()).arg(rule.ink.top()).arg(word.text);
  }
  return crossings;
}

}  // namespace tobrin::test

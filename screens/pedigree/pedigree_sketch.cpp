#include "screens/pedigree/pedigree_sketch.h"

#include <QPainter>
#include <QPainterPath>

namespace tobrin {
namespace {

constexpr int kGenerations = 4;  // the subject and three generations of ancestors
const QColor kSire(196, 216, 240), kDam(244, 208, 220), kSubject(232, 226, 200), kLine(90, 90, 110);

}  // namespace

PedigreeSketch::PedigreeSketch(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(sizeHint());
}

// Column g holds 2^g boxes, each centred on its share of the height; a box's two parents
// are the boxes 2i and 2i+1 of the next column, joined to it by an elbow.
void PedigreeSketch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
  const double column = area.width() / kGenerations;
  const double boxWidth = column * 0.72;
  const auto boxAt = [&](int generation, int index) {
    const int count = 1 << generation;
    const double share = area.height() / count;
    const double height = std::min(share * 0.7, 26.0);
    const double x = area.left() + generation * column;
    const double y = area.top() + share * (index + 0.5) - height / 2;
    return QRectF(x, y, boxWidth, height);
  };
  painter.setPen(QPen(kLine, 1));
  for (int g = 0; g + 1 < kGenerations; ++g)
    for (int i = 0; i < (1 << g); ++i) {
      const QRectF child = boxAt(g, i);
      const double elbow = child.right() + (column - boxWidth) / 2;
      for (int parent : {2 * i, 2 * i + 1}) {
        const QRectF p = boxAt(g + 1, parent);
        QPainterPath path(QPointF(child.right(), child.center().y()));
        path.lineTo(elbow, child.center().y());
        path.lineTo(elbow, p.center().y());
        path.lineTo(p.left(), p.center().y());
        painter.drawPath(path);
      }
    }
  for (int g = 0; g < kGenerations; ++g)
    for (int i = 0; i < (1 << g); ++i) {
      const QRectF box = boxAt(g, i);
      painter.setBrush(g == 0 ? kSubject : i % 2 == 0 ? kSire : kDam);
      painter.drawRoundedRect(box, 3, 3);
    }
}

}  // namespace tobrin

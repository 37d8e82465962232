#include "screens/machine/box_width.h"

#include <algorithm>

#include <QStyle>
#include <QStyleOptionFrame>

#include "data/schema.h"
#include "screens/machine/field_widgets.h"

namespace tobrin {
namespace {

constexpr int kMostCharacters = 40;

// The width of a line box showing `text` whole.
int lineBoxWidth(const QLineEdit* box, const QString& text) {
  QStyleOptionFrame frame;
  frame.initFrom(box);
  frame.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box) : 0;
  const QSize content(box->fontMetrics().horizontalAdvance(text) + 4, box->fontMetrics().height());
  return box->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, content, box).width();
}

}  // namespace

void fitToContent(QWidget* box, const FieldSpec* field) {
  if (qobject_cast<DateBox*>(box) || qobject_cast<NumberBox*>(box)) {
    // No wider than their size hints, worked out once the box has its font and style: a
    // date box's fits its longest date, a number box's a five-figure amount.
    box->setSizePolicy(QSizePolicy::Maximum, box->sizePolicy().verticalPolicy());
  } else if (auto* line = qobject_cast<QLineEdit*>(box); line && field && field->type == FieldType::Text) {
    const int characters = std::min(int(field->width), kMostCharacters);
    line->setMaximumWidth(lineBoxWidth(line, QString(characters, QLatin1Char('n'))));
  }
}

}  // namespace tobrin

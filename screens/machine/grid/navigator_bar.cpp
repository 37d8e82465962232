/*
 * Builds a row of tool buttons from a list of kinds and turns their separate clicks into one
 * signal that carries the kind. The constructor takes the texts of each kind from textOf() and its
 * icon from glyph(), then files the button in a map by kind, which setButtonEnabled() reads later.
 * The static lookups use textOf() too, so they agree with the buttons and need no bar.
 */
#include "screens/machine/grid/navigator_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tobrin {
namespace {

struct ButtonText {
  const char* name;
  const char* label;  // accessible name
  const char* hint;
};

ButtonText textOf(NavigatorButton which) {
  switch (which) {
    case NavigatorButton::Prior: return {"nbPrior", "Prior", "Prior record"};
    case NavigatorButton::Next: return {"nbNext", "Next", "Next record"};
    case NavigatorButton::Last: return {"nbLast", "Last", "Last record"};
    case NavigatorButton::Insert: return {"nbInsert", "Insert", "Insert record"};
    case NavigatorButton::Delete: return {"nbDelete", "Delete", "Delete record"};
    case NavigatorButton::Edit: return {"nbEdit", "Edit", "Edit record"};
    case NavigatorButton::Post: return {"nbPost", "Post", "Post edit"};
    case NavigatorButton::Refresh: return {"nbRefresh", "Refresh", "Refresh data"};
  }
  // Reached only by a value outside the enumerators; empty strings keep the result usable as text.
  return {"", "", ""};
}

// The buttons' glyphs, drawn once at the size of the bar: triangles to move, plus and minus
// to insert and delete, an up triangle to edit, a tick to post and a circling arrow to
// refresh.
QIcon glyph(NavigatorButton which) {
  constexpr int kSide = 16;
  QPixmap pixmap(kSide, kSide);
  // A new pixmap starts with undefined pixels, so it is cleared before the painter draws on it.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0, 0, 96);
  p.setPen(QPen(ink, 2));
  p.setBrush(ink);
  auto triangle = [&](QPointF a, QPointF b, QPointF c) { p.drawPolygon(QPolygonF({a, b, c})); };
  switch (which) {
    case NavigatorButton::Prior: triangle({11, 3}, {11, 13}, {4, 8}); break;
    case NavigatorButton::Next: triangle({5, 3}, {5, 13}, {12, 8}); break;
    case NavigatorButton::Last:
      triangle({3, 3}, {3, 13}, {10, 8});
      p.drawLine(QPointF(13, 3), QPointF(13, 13));
      break;
    case NavigatorButton::Insert:
      p.drawLine(QPointF(8, 3), QPointF(8, 13));
      p.drawLine(QPointF(3, 8), QPointF(13, 8));
      break;
    case NavigatorButton::Delete: p.drawLine(QPointF(3, 8), QPointF(13, 8)); break;
    case NavigatorButton::Edit: triangle({3, 12}, {13, 12}, {8, 4}); break;
    case NavigatorButton::Post:
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
      break;
    case NavigatorButton::Refresh: {
      p.setBrush(Qt::NoBrush);
      // Angles are in sixteenths of a degree, counterclockwise from three o'clock: the arc starts
      // at the top (90) and sweeps 270 through left and bottom to the right, leaving the upper
      // right quarter open. The triangle below sits on its top end, at (8, 3).
      p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
      p.setBrush(ink);
      triangle({8, 0.5}, {8, 5.5}, {11.5, 3});
      break;
    }
  }
  return QIcon(pixmap);
}

}  // namespace

NavigatorBar::NavigatorBar(const std::vector<NavigatorButton>& buttons, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DBNavigator1"));
  setAccessibleName(tr("Navigator"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (NavigatorButton which : buttons) {
    const ButtonText text = textOf(which);
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(text.name));
    button->setAccessibleName(QString::fromLatin1(text.label));
    button->setText(QString::fromLatin1(text.label));
    button->setIcon(glyph(which));
    button->setToolTip(QString::fromLatin1(text.hint));
    button->setMinimumWidth(28);
    // The kind is captured by value, because the loop variable is gone by the time a click
    // arrives.
    connect(button, &QToolButton::clicked, this, [this, which] { emit clicked(which); });
    row->addWidget(button);
    // List a kind once: the map keeps only the last button inserted for it, though each one gets
    // its place in the row.
    buttons_.insert(which, button);
  }
  row->addStretch(1);
}

void NavigatorBar::setButtonEnabled(NavigatorButton which, bool enabled) {
  // A kind the bar was not given yields nullptr and is passed over, so callers need not know which
  // buttons are offered.
  if (QToolButton* b = buttons_.value(which)) b->setEnabled(enabled);
}

QString NavigatorBar::buttonName(NavigatorButton which) { return QString::fromLatin1(textOf(which).name); }

QString NavigatorBar::hint(NavigatorButton which) { return QString::fromLatin1(textOf(which).hint); }

}  // namespace tobrin

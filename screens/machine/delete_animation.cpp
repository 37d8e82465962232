/*
 * Runs a short modal animation: play() resets the frame and blocks in exec() while timer ticks
 * drive advance(), which repaints until the last frame and then accepts the dialog. The sheet's
 * place and size follow from frame_ alone, and one process-wide flag makes play() return at once.
 */
#include "screens/machine/delete_animation.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace tobrin {
namespace {

bool& instantFlag() {
  static bool value = false;
  return value;
}

}  // namespace

void Tdeletearecord_form::setInstant(bool instant) { instantFlag() = instant; }
bool Tdeletearecord_form::instant() { return instantFlag(); }

Tdeletearecord_form::Tdeletearecord_form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("deletearecord_form");
  setAccessibleName(tr("Deleting record"));
  setFixedSize(272, 60);
  setModal(true);
  timer_.setInterval(kFrameMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &Tdeletearecord_form::advance);
}

void Tdeletearecord_form::play() {
  if (instant()) return;
  frame_ = 0;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  timer_.start();
  exec();
}

void Tdeletearecord_form::advance() {
  // Frame 24 stays up for one whole interval before this tick closes the dialog, so 25 ticks of 40
  // ms make one second.
  if (frame_ + 1 >= kFrames) {
    timer_.stop();
    accept();
    return;
  }
  ++frame_;
  update();
}

// A sheet travels in an arc from a folder on the left into a bin on the right, shrinking
// as it falls in.
void Tdeletearecord_form::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), palette().window());
  p.setPen(QPen(Qt::darkGray, 1));
  p.drawRect(rect().adjusted(0, 0, -1, -1));

  p.setBrush(QColor(240, 200, 80));
  p.drawRect(16, 22, 40, 28);
  p.drawRect(16, 18, 16, 6);

  QPainterPath bin;
  bin.moveTo(216, 20);
  bin.lineTo(252, 20);
  bin.lineTo(246, 52);
  bin.lineTo(222, 52);
  bin.closeSubpath();
  p.setBrush(QColor(170, 170, 180));
  p.drawPath(bin);

  // Dividing by kFrames - 1 lets t reach exactly 1 on the last frame. Frame 12 gives t = 0.5:
  // centre x 135, y 24 - 10 + 5 = 19, scale 0.7. Frame 24 ends at (234, 34) with scale 0.4.
  const double t = double(frame_) / (kFrames - 1);
  const double x = 36 + t * (234 - 36);
  const double y = 24 - 40 * t * (1 - t) + t * 10;
  const double scale = 1.0 - 0.6 * t;
  p.setBrush(Qt::white);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(QRectF(x - 8 * scale, y - 10 * scale, 16 * scale, 20 * scale));
}

}  // namespace tobrin

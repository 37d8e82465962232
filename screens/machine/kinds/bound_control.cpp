/*
 * Holds what the kinds of control share: naming and placing the widget, passing presses to the
 * host, the look of a display, and the wording of refusals. setWidget() must come first, as the
 * other methods that use the widget do not check for one.
 */
#include "screens/machine/kinds/bound_control.h"

#include <functional>

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include "data/table.h"

namespace tobrin {
namespace {

class ClickFilter : public QObject {
 public:
  ClickFilter(QWidget* widget, std::function<void()> clicked) : QObject(widget), clicked_(std::move(clicked)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Acts on the press, not the release, and the event still goes on to the widget.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      clicked_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> clicked_;
};

}  // namespace

void BoundControl::setWidget(QWidget* widget) {
  widget_ = widget;
  if (!binding_.geometry.isEmpty()) widget->setGeometry(binding_.geometry);
  widget->setObjectName(binding_.objectName);
  widget->setAccessibleName(caption());
  if (binding_.reportsClicks) reportClicks();
}

void BoundControl::reportClicks() {
  // The widget owns the filter, but the callback uses this control, which must therefore live as
  // long as the widget can be pressed.
  new ClickFilter(widget_, [this] { host_.clicked(*this); });
}

void BoundControl::showAsDisplay(QLineEdit* edit) const {
  edit->setReadOnly(true);
  edit->setFrame(false);
  edit->setFocusPolicy(Qt::NoFocus);
  QPalette palette = edit->palette();
  // Each colour group has its own brushes, so all three are set to keep the look when the window
  // is inactive or disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setBrush(group, QPalette::Base, palette.brush(group, QPalette::Window));
  if (binding_.red) palette.setColor(QPalette::Text, Qt::red);
  edit->setPalette(palette);
}

void BoundControl::focusRefused() { widget_->setFocus(); }

Status BoundControl::refusal(const QString& detail, bool naming) const {
  return Status::Error((naming ? caption() + ": " + detail : detail).toStdString());
}

Table& BoundControl::table() const { return host_.table(); }

std::string BoundControl::fieldText() const {
  return binding_.link ? host_.linkedText(binding_) : host_.table().text(binding_.field);
}

}  // namespace tobrin

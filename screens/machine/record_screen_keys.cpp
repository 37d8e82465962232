#include "screens/machine/record_screen.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWhatsThis>

#include "screens/machine/enter_moves_on.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/tool_bar.h"

namespace tobrin {
namespace {

// A character the user typed (Enter and Escape included), as opposed to a movement or
// modifier key.
bool isTypedCharacter(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return false;
    default:
      return !key->text().isEmpty();
  }
}

}  // namespace

// --- keys, help and the pop-up menu ---

bool RecordScreen::isToolBarKey(QObject* watched) const {
  for (QObject* o = watched; o; o = o->parent())
    if (o == toolbar_) return true;
  return false;
}

bool RecordScreen::isOwnPushButton(QObject* watched) const {
  return qobject_cast<QPushButton*>(watched) && !binder_->binding(watched->objectName());
}

bool RecordScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == body_ && event->type() == QEvent::Resize) stretchPanels();
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible() &&
      static_cast<QWidget*>(watched)->window() == this) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
      if (offers(definition_.helpForm)) openScreen(definition_.helpForm);
      return true;
    }
    // The tool bar's own keys (Space on a focused button) work the tool bar in any mode, and
    // a push button of the screen's own takes its keys as a press the same way.
    if (!isToolBarKey(watched) && !isOwnPushButton(watched) && isTypedCharacter(key) && FormKeyPress(key))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool RecordScreen::FormKeyPress(QKeyEvent* key) {
  if (mode_ == Mode::Browse) {
    const ScreenTexts& texts = definition_.texts;
    if (texts.typingSoundFirst) playsound();
    message(texts.typingWarning.isEmpty() ? texts.modeWarning : texts.typingWarning);
    if (!texts.typingSoundFirst) playsound();
    return true;
  }
  return enterMovesFocus() && enterMovesOn(this, key);
}

void RecordScreen::keyPressEvent(QKeyEvent* event) {
  // Escape does not close a record screen: it is left through Exit.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

bool RecordScreen::event(QEvent* event) {
  if (event->type() == QEvent::Paint && listsPending_) {
    listsPending_ = false;
    QTimer::singleShot(0, this, [this] {
      if (!opened_.empty()) binder_->ensureListsFilled();
    });
  }
  // The title bar's help button opens the screen's help instead of the pointer help mode.
  if (event->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    openScreen(definition_.helpForm);
    return true;
  }
  return QDialog::event(event);
}

void RecordScreen::contextMenuEvent(QContextMenuEvent* event) {
  if (!popup_) return QDialog::contextMenuEvent(event);
  popup_->popup(event->globalPos());
}

}  // namespace tobrin

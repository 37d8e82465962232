#include "app/splash_form.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "app/error_box.h"
#include "app/gettingstarted_form.h"
#include "app/mainmenu_form.h"
#include "ui/named.h"
#include "app/program_pictures.h"
#include "data/data_module.h"

namespace tobrin {

Tsplash_form::Tsplash_form(DataModule1& data, StartWindows next, std::function<void()> endProgram, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      data_(data),
      next_(std::move(next)),
      endProgram_(std::move(endProgram)) {
  setObjectName(QStringLiteral("splash_form"));
  setWindowTitle(QStringLiteral("Tobrin"));
  QPalette background = palette();
  background.setColor(QPalette::Window, QColor(40, 52, 92));
  setPalette(background);
  setAutoFillBackground(true);
  // Maximising is only a request to the window manager; without one the window would keep
  // its natural size, so it starts out covering the screen's available area itself.
  setGeometry(screen()->availableGeometry());

  image = named(new QLabel(this), "image", QStringLiteral("Tobrin"));
  image->setPixmap(programPicture(QStringLiteral(":/pictures/splash.rgb32")));
  image->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(image, 0, Qt::AlignCenter);
}

void Tsplash_form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  // The window the user acts on is painted first and the picture behind it just after: a
  // window the size of the screen takes longer to paint than the whole main menu.
  setUpdatesEnabled(false);
  // The chain runs from the event loop so that the splash is on screen under it.
  QTimer::singleShot(0, this, &Tsplash_form::FormShow);
}

void Tsplash_form::FormShow() {
  if (const Status opened = data_.Dogdef.open(); !opened.ok()) {
    paintAgain();
    failed(opened, this);
    return;
  }
  const bool firstUse = data_.Dogdef.text("START") == "y";
  QDialog& first = firstUse ? static_cast<QDialog&>(next_.gettingStarted()) : static_cast<QDialog&>(next_.mainMenu());
  paintingAfter_ = &first;
  first.installEventFilter(this);
  const int answer = first.exec();
  paintAgain();
  if (firstUse && answer == QDialog::Accepted) next_.mainMenu().exec();
}

void Tsplash_form::paintAgain() {
  if (paintingAfter_) paintingAfter_->removeEventFilter(this);
  paintingAfter_ = nullptr;
  if (!updatesEnabled()) setUpdatesEnabled(true);
}

bool Tsplash_form::eventFilter(QObject* watched, QEvent* event) {
  // Once the first window of the chain has painted, the splash paints from the event loop.
  if (watched == paintingAfter_ && event->type() == QEvent::Paint)
    QTimer::singleShot(0, this, &Tsplash_form::paintAgain);
  if (watched == image && event->type() == QEvent::MouseButtonPress && !QApplication::activeModalWidget()) {
    close();
    endProgram_();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tobrin

#include "app/splash_form.h"

#include <QApplication>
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
  // The chain runs from the event loop so that the splash is on screen under it.
  if (!event->spontaneous()) QTimer::singleShot(0, this, &Tsplash_form::FormShow);
}

void Tsplash_form::FormShow() {
  if (failed(data_.Dogdef.open(), this)) return;
  if (data_.Dogdef.text("START") == "y") {
    if (next_.gettingStarted().exec() == QDialog::Accepted) next_.mainMenu().exec();
  } else {
    next_.mainMenu().exec();
  }
}

bool Tsplash_form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image && event->type() == QEvent::MouseButtonPress && !QApplication::activeModalWidget()) {
    close();
    endProgram_();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tobrin

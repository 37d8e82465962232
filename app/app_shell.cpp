#include "app/app_shell.h"

#include <QApplication>

#include "app/about_form.h"
#include "app/gettingstarted_form.h"
#include "app/imageselector_form.h"
#include "app/mainmenu_form.h"
#include "app/sound_form.h"
#include "app/splash_form.h"
#include "screens/doglist/doglist_form.h"

namespace tobrin {

AppShell::AppShell(DataModule1& data, std::function<void()> endProgram)
    : data_(data), openers_(screenOpeners()) {
  sound_ = std::make_unique<Tsound_form>();
  about_ = std::make_unique<Tabout_form>();
  doglist_ = std::make_unique<Tdoglist_form>(*this);
  mainMenu_ = std::make_unique<Tmainmenu_form>(*this, openers_, endProgram);
  imageSelector_ = std::make_unique<Timageselector_form>(data_, *mainMenu_);
  gettingStarted_ = std::make_unique<Tgettingstarted_form>(data_, openers_);
  splash_ = std::make_unique<Tsplash_form>(data_, *gettingStarted_, *mainMenu_, endProgram);
}

AppShell::~AppShell() = default;

// Every screen the menus can open, by form name; the screens are created in the constructor.
ScreenOpeners AppShell::screenOpeners() {
  return {
      {QStringLiteral("doglist_form"), [this] { doglist_->exec(); }},
  };
}

void AppShell::playSound(const QString& wavePath) { sound_->soundplayer.playFile(wavePath); }

void AppShell::showImageSelector(QWidget*) { imageSelector_->exec(); }

void AppShell::showAbout(QWidget*) { about_->exec(); }

void AppShell::showHelp(const QString&, QWidget*) {}

void AppShell::showMail(QWidget*) {}

void AppShell::bringToFront() {
  QWidget* window = QApplication::activeModalWidget();
  if (!window) window = splash_.get();
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->raise();
  window->activateWindow();
}

}  // namespace tobrin

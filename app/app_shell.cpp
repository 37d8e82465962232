/*
 * Creates the program's windows on demand and connects them through callbacks, so that no form has
 * to build another itself. Each accessor passes its slot and a builder to once(); the table made
 * by screenOpeners() maps form names to lambdas that call those accessors and run the dialog
 * modally. The splash gets callbacks that fetch the next windows, and other forms get the opener
 * table or single lambdas. These callbacks capture the shell's address, so the shell must stay in
 * place while its windows live.
 */
#include "app/app_shell.h"

#include <QApplication>

#include "app/about_form.h"
#include "app/gettingstarted_form.h"
#include "app/help/glossary_form.h"
#include "app/help/help_form.h"
#include "app/help/tobrinhelpmenu_form.h"
#include "app/imageselector_form.h"
#include "app/mainmenu_form.h"
#include "app/preference_form.h"
#include "app/sound_form.h"
#include "app/splash_form.h"
#include "app/uninstall_form.h"
#include "data/data_module.h"
#include "mail/frmmain.h"
#include "maintenance/deletemenu_form.h"
#include "maintenance/password_form.h"
#include "maintenance/security_form.h"
#include "maintenance/utilities_form.h"
#include "screens/screen_registry.h"

namespace tobrin {
namespace {

// The window in `slot`, built by `make` if there is none yet.
template <class Form, class Make>
Form& once(std::unique_ptr<Form>& slot, Make make) {
  // The slot is filled only after make() returns. A builder must therefore not ask for its own
  // window, which would find the slot still empty and start building again.
  if (!slot) slot = make();
  return *slot;
}

}  // namespace

// openers_ is filled while the window slots declared after it do not exist yet. That works because
// screenOpeners() only stores lambdas and calls no accessor.
AppShell::AppShell(DataModule1& data, std::function<void()> endProgram)
    : data_(data), endProgram_(std::move(endProgram)), openers_(screenOpeners()) {
  const StartWindows next{[this]() -> Tgettingstarted_form& { return gettingStarted(); },
                          [this]() -> Tmainmenu_form& { return mainMenu(); }};
  splash_ = std::make_unique<Tsplash_form>(data_, next, endProgram_);
}

// Defaulted here and not in the header, because deleting through the unique_ptr members needs the
// complete form classes, which the header only forward-declares.
AppShell::~AppShell() = default;

// Every screen the menus can open, by form name.
ScreenOpeners AppShell::screenOpeners() {
  // The accessor is called when an opener runs, not while the table is filled, so building the
  // table creates no window.
  ScreenOpeners openers{
      {QStringLiteral("preference_form"), [this] { preferences().exec(); }},
      {QStringLiteral("about_form"), [this] { about().exec(); }},
      {QStringLiteral("uninstall_form"), [this] { uninstall().exec(); }},
      {QStringLiteral("tobrinhelpmenu_form"), [this] { helpMenu().exec(); }},
      {QStringLiteral("glossary_form"), [this] { glossary().exec(); }},
      {QStringLiteral("frmMain"), [this] { mail().exec(); }},
      {QStringLiteral("security_form"), [this] { security().exec(); }},
      {QStringLiteral("utilities_form"), [this] { utilities().exec(); }},
      {QStringLiteral("deletemenu_form"), [this] { deleteMenu().exec(); }},
  };
  // The name is copied into each lambda, since the loop variable is gone by the time a menu calls
  // it.
  for (const auto& entry : screenFactories())
    openers.emplace(entry.first, [this, name = entry.first] { screen(name).exec(); });
  for (const QString& name : Thelp_form::formNames())
    openers.emplace(name, [this, name] { helpScreen(name).exec(); });
  return openers;
}

Tgettingstarted_form& AppShell::gettingStarted() {
  return once(gettingStarted_, [this] { return std::make_unique<Tgettingstarted_form>(data_, openers_); });
}

Tmainmenu_form& AppShell::mainMenu() {
  return once(mainMenu_, [this] {
    auto menu = std::make_unique<Tmainmenu_form>(*this, openers_, endProgram_);
    // Set before the menu leaves the builder, so every caller of mainMenu() gets it with the
    // password dialog connected.
    menu->setPasswordDialog([this] { password().exec(); });
    return menu;
  });
}

Timageselector_form& AppShell::imageSelector() {
  return once(imageSelector_, [this] {
    // A chosen picture goes to the main menu, which is built at that moment if need be; its result
    // is passed back to the selector.
    return std::make_unique<Timageselector_form>(data_, [this](const QString& path) {
      return mainMenu().showPicture(path);
    });
  });
}

Tabout_form& AppShell::about() {
  return once(about_, [] { return std::make_unique<Tabout_form>(); });
}

Tsound_form& AppShell::sound() {
  return once(sound_, [this] { return std::make_unique<Tsound_form>(data_); });
}

Tpreference_form& AppShell::preferences() {
  return once(preferences_, [this] {
    return std::make_unique<Tpreference_form>(data_, [this] { sound().exec(); }, [this] { about().exec(); });
  });
}

Tuninstall_form& AppShell::uninstall() {
  return once(uninstall_, [] { return std::make_unique<Tuninstall_form>(); });
}

Ttobrinhelpmenu_form& AppShell::helpMenu() {
  return once(helpMenu_, [this] { return std::make_unique<Ttobrinhelpmenu_form>(openers_); });
}

Thelp_form& AppShell::helpScreen(const QString& formName) {
  // operator[] adds an empty slot for a new name, which once() then fills. A std::map does not
  // move its entries, so the slot reference holds even if another help screen is added meanwhile.
  // The inner copy of formName is needed only while the builder runs.
  return once(helpScreens_[formName], [this, formName] {
    return std::make_unique<Thelp_form>(formName, [this] { preferences().exec(); });
  });
}

Tglossary_form& AppShell::glossary() {
  return once(glossary_, [] { return std::make_unique<Tglossary_form>(); });
}

QDialog& AppShell::screen(const QString& formName) {
  return once(screens_[formName], [this, &formName] {
    const auto factory = screenFactories().find(formName);
    // The name must be a key of screenFactories(). The assertion tests this only in builds where
    // Qt assertions are on.
    Q_ASSERT_X(factory != screenFactories().end(), "AppShell::screen", "no screen of that form name");
    return factory->second(*this);
  });
}

mail::TfrmMain& AppShell::mail() {
  return once(mail_, [] { return std::make_unique<mail::TfrmMain>(mail::MailSettings::load()); });
}

TPassword_form& AppShell::password() {
  return once(password_, [this] { return std::make_unique<TPassword_form>(data_, endProgram_); });
}

Tsecurity_form& AppShell::security() {
  return once(security_, [this] {
    // The hook looks up the main menu when the lock state is reported, so building the security
    // window does not build the menu.
    const LockHooks hooks{endProgram_, [this](const std::string& sec) { mainMenu().showLockButton(sec); }};
    return std::make_unique<Tsecurity_form>(data_, hooks);
  });
}

Tutilities_form& AppShell::utilities() {
  return once(utilities_, [this] { return std::make_unique<Tutilities_form>(data_); });
}

Tdeletemenu_form& AppShell::deleteMenu() {
  return once(deleteMenu_, [this] { return std::make_unique<Tdeletemenu_form>(data_); });
}

// The player belongs to the sound window, so the first sound builds that window without showing
// it.
void AppShell::playSound(const QString& wavePath) { sound().soundplayer.playFile(wavePath); }

void AppShell::showImageSelector(QWidget*) { imageSelector().exec(); }

void AppShell::showAbout(QWidget*) { about().exec(); }

std::function<void()> AppShell::opener(const QString& formName) {
  const auto found = openers_.find(formName);
  // An unknown name gives an empty function. Test the result before calling it, since calling an
  // empty std::function throws.
  return found == openers_.end() ? std::function<void()>{} : found->second;
}

void AppShell::bringToFront() {
  // A modal dialog blocks the other windows, so it is the one to raise. With none open the splash
  // is used, which exists from the constructor on.
  QWidget* window = QApplication::activeModalWidget();
  if (!window) window = splash_.get();
  // Clears just the minimized bit and adds the active one; other state, such as maximized, is
  // kept.
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->raise();
  window->activateWindow();
}

}  // namespace tobrin

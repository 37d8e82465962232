#pragma once
// The application shell: owns the program's windows, wires the menus to the screens and
// serves the screens' shared needs (Shell). Only the splash is built up front; every other
// window is built the first time it is asked for and then lives as long as the shell, so
// what the user left in it (the last find text, the chosen folder) is there on the next
// showing. The data module must exist first and outlive the shell.

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "app/screen_openers.h"
#include "screens/machine/shell.h"

namespace tobrin {

class TPassword_form;
class Tabout_form;
class Tdeletemenu_form;
class Tgettingstarted_form;
class Tglossary_form;
class Thelp_form;
class Timageselector_form;
class Tmainmenu_form;
class Tpreference_form;
class Tsecurity_form;
class Tsound_form;
class Tsplash_form;
class Ttobrinhelpmenu_form;
class Tuninstall_form;
class Tutilities_form;
namespace mail {
class TfrmMain;
}

class AppShell : public Shell {
 public:
  // endProgram stops the program ("Exit To Windows", a click on the splash).
  AppShell(DataModule1& data, std::function<void()> endProgram);
  ~AppShell() override;

  DataModule1& data() override { return data_; }
  void playSound(const QString& wavePath) override;
  void showImageSelector(QWidget* parent) override;
  void showAbout(QWidget* parent) override;
  // The opener of screenOpeners() for that form name, if there is one.
  std::function<void()> opener(const QString& formName) override;

  // Each window, built on the first call; later calls return the same window.
  Tsplash_form& splash() { return *splash_; }
  Tgettingstarted_form& gettingStarted();
  Tmainmenu_form& mainMenu();
  Timageselector_form& imageSelector();
  Tabout_form& about();
  Tsound_form& sound();
  // A data screen of the registry (screen_registry.h) by form name; the name must be one of
  // them, and Screen its class.
  QDialog& screen(const QString& formName);
  template <class Screen>
  Screen& screen(const QString& formName) {
    return dynamic_cast<Screen&>(screen(formName));
  }
  Tpreference_form& preferences();
  Tuninstall_form& uninstall();
  Ttobrinhelpmenu_form& helpMenu();
  Thelp_form& helpScreen(const QString& formName);
  Tglossary_form& glossary();
  mail::TfrmMain& mail();
  TPassword_form& password();
  Tsecurity_form& security();
  Tutilities_form& utilities();
  Tdeletemenu_form& deleteMenu();

  // Every window the menus and buttons can open, by form name.
  const ScreenOpeners& openers() const { return openers_; }

  // Raises the topmost visible window (a second start asked for it).
  void bringToFront();

 private:
  ScreenOpeners screenOpeners();

  DataModule1& data_;
  std::function<void()> endProgram_;
  ScreenOpeners openers_;
  // Destroyed bottom to top: each window goes before the windows it may use.
  std::unique_ptr<mail::TfrmMain> mail_;
  std::unique_ptr<Tglossary_form> glossary_;
  std::map<QString, std::unique_ptr<Thelp_form>> helpScreens_;
  std::unique_ptr<Ttobrinhelpmenu_form> helpMenu_;
  std::unique_ptr<Tuninstall_form> uninstall_;
  std::unique_ptr<Tpreference_form> preferences_;
  std::unique_ptr<Tdeletemenu_form> deleteMenu_;
  std::unique_ptr<Tutilities_form> utilities_;
  std::unique_ptr<Tsecurity_form> security_;
  std::unique_ptr<TPassword_form> password_;
  std::unique_ptr<Tsound_form> sound_;
  std::unique_ptr<Tabout_form> about_;
  std::map<QString, std::unique_ptr<QDialog>> screens_;
  std::unique_ptr<Tmainmenu_form> mainMenu_;
  std::unique_ptr<Timageselector_form> imageSelector_;
  std::unique_ptr<Tgettingstarted_form> gettingStarted_;
  std::unique_ptr<Tsplash_form> splash_;
};

}  // namespace tobrin

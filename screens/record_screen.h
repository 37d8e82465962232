#pragma once
// RecordScreen: the record-screen pattern, written once. A screen on one main table with a
// tool bar, three modes ("Browse", "Add", "Edit"), a status bar with the record position,
// find, print by page range, delete with packing, and key preview. A concrete screen passes
// its ScreenDefinition (tables, names, heights, hints, extra buttons, menus), lists its bound
// controls for the FieldBinder, lays out body(), and overrides the procedures and handlers
// only where it departs from the pattern.
//
// Every failure of the table layer, the picture loader or the report ends the handler at
// that step with an error box and leaves the screen as it was.

#include <QDialog>
#include <QMap>
#include <QSet>

#include "screens/screen_definition.h"

class QKeyEvent;
class QMenu;
class QToolBar;
class QToolButton;

namespace tobrin {

class DataModule1;
class FieldBinder;
class FindDialog;
class Shell;
class Status;
class StatusPanels;
class Table;
struct FieldBinding;

class RecordScreen : public QDialog {
  Q_OBJECT
 public:
  RecordScreen(Shell& shell, ScreenDefinition definition, QWidget* parent = nullptr);
  ~RecordScreen() override;

  const QString& mode() const { return mode_; }
  const std::string& findfield() const { return findfield_; }
  int64_t savedrecno() const { return savedrecno_; }

  Table& mainTable() const { return *table_; }
  FieldBinder& binder() const { return *binder_; }
  QToolButton* button(const QString& name) const;
  StatusPanels* statusbar() const { return statusbar_; }
  FindDialog* findDialog() const { return findDialog_; }
  QWidget* body() const { return body_; }
  QMenu* helpmenu() const { return helpmenu_; }
  QMenu* printermenu() const { return printermenu_; }

 protected:
  // --- the seven procedures ---
  virtual void playsound();
  virtual bool showstatus();  // false when a picture could not be shown (error already told)
  virtual void setpreferences();
  virtual void browsebuttons();
  virtual void addbuttons();
  virtual void editbuttons();
  virtual bool deletecurrent();  // false when the delete or the pack failed (error already told)

  // --- handlers ---
  virtual void FormActivate();
  virtual void FormClose();
  virtual bool FormKeyPress(QKeyEvent* key);  // true: the key is swallowed
  virtual void addbtnClick();
  virtual void editbtnClick();
  virtual void savebtnClick();
  virtual void erasebtnClick();
  virtual void abortbtnClick();
  virtual void deletebtnClick();
  virtual void firstbtnClick();
  virtual void nextbtnClick();
  virtual void previousbtnClick();
  virtual void lastbtnClick();
  virtual void findbtnClick();
  virtual void findDialogFind(const QString& text);
  virtual void memobtnClick();
  virtual void helpbtnClick();
  virtual void mailbtnClick();
  virtual void printbtnClick();
  virtual void exitbtnClick();
  // Date pickers and lookup boxes closing up: refused with the mode warning in Browse
  // mode, otherwise the picked value is stored into the field.
  virtual void fieldCloseUp(const FieldBinding& binding);
  // One of the screen's extra buttons was clicked.
  virtual void extraButtonClick(const QString& name);
  // Whether Enter, in Add or Edit mode, moves the focus to the next control.
  virtual bool enterMovesFocus() const { return true; }

  // Prints the pages first..last of the screen's report.
  virtual void printPages(int64_t first, int64_t last) = 0;

  // --- helpers for the screens ---
  void bind(const std::vector<FieldBinding>& bindings);
  // Enables exactly the tool-bar buttons named, disables the others.
  void setButtonStates(const QSet<QString>& enabled);
  bool locked() const;  // the access lock is on and this run is browse-only
  void message(const QString& text);      // plain box with OK
  void information(const QString& text);  // information box with OK
  bool confirm(const QString& text);      // warning box, true on Yes
  bool check(const Status& status);       // false (and the error box) when status failed
  Table& dogdef() const;
  Shell& shell() const { return shell_; }

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void done(int result) override;

 private:
  void buildToolBar();
  QMenu* buildMenu(const QString& name, const std::vector<MenuEntry>& entries);
  void runMenuEntry(const MenuEntry& entry);
  void applyHints(bool on);
  void applyFlat(bool flat);
  QSet<QString> buttonsFor(ExtraButton::Use use) const;

  Shell& shell_;
  ScreenDefinition definition_;
  DataModule1& data_;
  Table* table_;
  QString mode_ = "Browse";
  std::string findfield_;
  int64_t savedrecno_ = 0;
  std::vector<Table*> opened_;

  QToolBar* toolbar_ = nullptr;
  QMap<QString, QToolButton*> buttons_;
  QMenu* helpmenu_ = nullptr;
  QMenu* printermenu_ = nullptr;
  QWidget* body_ = nullptr;
  StatusPanels* statusbar_ = nullptr;
  FindDialog* findDialog_ = nullptr;
  FieldBinder* binder_ = nullptr;
};

}  // namespace tobrin

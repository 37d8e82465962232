#pragma once
// RecordScreen: the record-screen pattern, written once. A screen on one main table with a
// tool bar, three modes (Browse, Add, Edit), a status bar with the record position,
// find, print by page range, delete with packing, and key preview. A concrete screen passes
// its ScreenDefinition (tables, texts, tool bar and menus, status bar, steps, layout, bound
// controls, rules, computed fields) and overrides the procedures and hooks only where it
// departs from the pattern; a screen that departs nowhere is a DefinedScreen. The tool bar, the status bar, the delete
// steps, the rules and the computed fields each live in their own file; this class keeps
// the flow between them.
//
// Every failure of the table layer, the picture loader or the report ends the handler at
// that step with an error box and leaves the screen as it was.

#include <memory>

#include <QDialog>
#include <QSet>

#include "reports/page_plan.h"
#include "screens/machine/screen_definition.h"

class QFormLayout;
class QKeyEvent;
class QMenu;
class QToolButton;

namespace tobrin {

class ControlRules;
class DataModule1;
class FieldBinder;
class FindDialog;
class RecordToolBar;
class Shell;
class Status;
class StatusPanels;
class Table;
struct ReportLayout;
struct ReportOrder;

class RecordScreen : public QDialog {
  Q_OBJECT
 public:
  RecordScreen(Shell& shell, ScreenDefinition definition, QWidget* parent = nullptr);
  ~RecordScreen() override;

  Mode mode() const { return mode_; }
  EditKind editmode() const { return editmode_; }
  const std::string& findfield() const { return findfield_; }
  int64_t savedrecno() const { return savedrecno_; }
  // The name mode read by setpreferences: true call names, false registered names, nullopt
  // when the screen does not apply it or the preference holds neither.
  std::optional<bool> callNames() const { return callNames_; }

  Table& mainTable() const { return *table_; }
  FieldBinder& binder() const { return *binder_; }
  QToolButton* button(const QString& name) const;
  StatusPanels* statusbar() const { return statusbar_; }
  FindDialog* findDialog();  // built on first use
  QWidget* body() const { return body_; }
  QMenu* helpmenu() const;
  QMenu* printermenu() const;
  QMenu* menu(const QString& name) const;  // a drop-down or the pop-up menu by object name
  const ScreenDefinition& definition() const { return definition_; }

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
  // The screen's last word on the record before Save posts it: everything typed is stored
  // and the record is still being added or edited. A failure stops the save, told.
  virtual Status beforePost() { return Status::Ok(); }
  virtual void erasebtnClick();
  virtual void abortbtnClick();
  virtual void deletebtnClick();
  virtual void firstbtnClick();
  virtual void nextbtnClick();
  virtual void previousbtnClick();
  virtual void lastbtnClick();
  virtual void findbtnClick();
  virtual void findDialogFind(const QString& text);
  virtual void memobtnClick();  // shows or hides the memo as the memo button's state says
  virtual void helpbtnClick();
  virtual void mailbtnClick();
  virtual void printbtnClick();
  virtual void exitbtnClick();

  // --- hooks ---
  // A date picker or a drop-down closed up (picked: the user chose an entry or a day):
  // refused with the mode warning in Browse mode, otherwise the pick is stored.
  virtual void fieldCloseUp(const FieldBinding& binding, bool picked);
  // A press in Browse mode on a control whose InBrowse is Sound or Refuse.
  virtual void browsePress(const FieldBinding& binding);
  // The user changed a field; the computed fields and the rules that follow it have run.
  virtual void fieldChanged(const std::string& field);
  // A Label control was clicked.
  virtual void controlClick(const QString& name);
  // One of the screen's own (Screen) tool buttons or menu entries.
  virtual void toolButtonClick(const QString& name);
  virtual void menuEntryClick(const QString& name);
  // A {key} of the status bar that the pattern does not fill.
  virtual QString statusValue(const QString& key) const;
  // Whether Enter, in Add or Edit mode, moves the focus to the next control.
  virtual bool enterMovesFocus() const { return true; }

  // Prints the pages first..last of the screen's report (ScreenDefinition::report).
  virtual void printPages(int64_t first, int64_t last);
  // A PrintDocument menu entry of that name: the screen builds the document and hands it
  // to printOrSave().
  virtual void printDocument(const QString& name);

  // --- helpers for the screens ---
  void setMode(Mode mode) { mode_ = mode; }
  void setEditmode(EditKind editmode) { editmode_ = editmode; }
  void setFindfield(const std::string& field) { findfield_ = field; }
  void bind(const std::vector<FieldBinding>& bindings);
  // Every action that reads the record (the screen's own buttons too) starts here: what is
  // still typed into a box is stored; false, told with one message naming the box, when a
  // text there is not a value, and the action stops.
  bool settleTyped();
  // The tool bar for the current mode and edit sub-mode, by the definition.
  void setButtonsForState();
  // Enables exactly the tool-bar buttons named (those whose screen the program lacks stay
  // disabled), disables the others.
  void setButtonStates(const QSet<QString>& enabled);
  void applyRules(ControlRule::Moment moment);
  // The rules that name this moment of the screen's own ("showcolumns").
  void applyRules(const QString& moment);
  bool locked() const;  // the access lock is on and this run is browse-only
  void message(const QString& text);      // plain box with OK
  void information(const QString& text);  // information box with OK
  bool confirm(const QString& text);      // warning box, true on Yes
  bool check(const Status& status);       // false (and the error box) when status failed
  // The sound and the message together, in the order the screen's steps give.
  void warn(const QString& text);
  // Prints the report's pages over the main table (or saves them as a PDF, when the print
  // came from a "Save as PDF..." menu) and tells where they went.
  void printReportPages(ReportLayout& report, int64_t first, int64_t last);
  // Prints any report source the same way: to the printer, or to a PDF the user chooses
  // when the print came from "Save as PDF...".
  void printOrSave(ReportLayout& report, ReportSource& source, PageRange range);
  // A bound control takes `text` as the user's own choice made in another window (a sire
  // picked from a ranking), with everything that follows a choice made in the control. In
  // Browse mode it is refused with the mode warning, as a pick in the control is. False
  // when refused (the user told).
  bool chooseFor(const QString& control, const QString& text);
  // Shows the screen of that form name, if the program has it.
  void openScreen(const QString& formName);
  bool offers(const QString& formName) const;
  Table& dogdef() const;
  Shell& shell() const { return shell_; }

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void done(int result) override;

 private:
  void buildPanels();
  void layOutPanels();
  void buildTabPage(QWidget* page, const TabPage& spec, const std::optional<PanelForm>& rows);
  void addFormRow(QFormLayout* form, const FieldBinding& binding);
  // Panels that reach the body's bottom follow its height.
  void stretchPanels();
  void openListTables();
  QMenu* buildMenu(const MenuSpec& menu);
  void addSavePdfMenu(QMenu* menu, const MenuSpec& spec);
  void runMenuEntry(const MenuEntry& entry);
  void runToolButton(const ToolButton& button);
  // Whether the action reads the record being added or edited, so what is typed goes first.
  static bool readsRecord(ToolAction action);
  static bool readsRecord(MenuEntry::Action action);
  void applyHints(bool on);
  // The fixed texts the screen works out from the record, read again.
  void showWorkedOutTexts();
  void userChangedField(const std::string& field);
  RuleInput ruleInput() const;
  ReportOrder reportOrder() const;
  bool isToolBarKey(QObject* watched) const;
  bool isOwnPushButton(QObject* watched) const;  // a push button that is no bound control
  // First and last: the end message when the table already stands there, else the move.
  void goToEnd(bool alreadyThere, void (Table::*move)(), const QString& text);
  // Next and previous: the move, then the end message when it ran onto that end.
  void step(void (Table::*move)(), bool (Table::*atEnd)() const, const QString& text);

  Shell& shell_;
  ScreenDefinition definition_;
  DataModule1& data_;
  Table* table_;
  std::unique_ptr<Table> noTable_;  // stands in for a main table the data module lacks
  std::string missingTable_;        // a table of the definition the data module lacks
  int64_t shownBeforeAdd_ = 0;
  Mode mode_ = Mode::Browse;
  EditKind editmode_;
  std::string findfield_;
  int64_t savedrecno_ = 0;
  std::optional<bool> callNames_;
  std::string keptTag_;
  std::string rangeKey_;  // the key of the definition's range, read as the screen opened
  std::vector<Table*> opened_;
  bool listsPending_ = false;  // opened, lookup lists not read until the first paint
  bool savingPdf_ = false;     // the print under way goes to a PDF the user chooses
  int64_t onlyRecNo_ = 0;      // the print under way is of this record alone (a list report)
  EditKind editKind_;          // the edit kind of the Edit button being clicked
  QSet<QString> boxesLater_;   // the boxes of tab pages not shown yet

  RecordToolBar* toolbar_ = nullptr;
  QMenu* popup_ = nullptr;
  QWidget* body_ = nullptr;
  StatusPanels* statusbar_ = nullptr;
  FindDialog* findDialog_ = nullptr;
  FieldBinder* binder_ = nullptr;
  std::unique_ptr<ControlRules> rules_;
};

// A screen without departures from the pattern: RecordScreen over the definition that
// `define` makes. Such a screen is a definition and a line of the registry.
template <ScreenDefinition (*define)()>
class DefinedScreen : public RecordScreen {
 public:
  explicit DefinedScreen(Shell& shell, QWidget* parent = nullptr) : RecordScreen(shell, define(), parent) {}
};

}  // namespace tobrin

#include "screens/record_screen.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFormLayout>
#include <QTimer>
#include <QWhatsThis>

#include "data/data_module.h"
#include "data/lock_state.h"
#include "data/table.h"
#include "reports/print_feedback.h"
#include "reports/table_report_source.h"
#include "screens/computed_fields.h"
#include "screens/control_rules.h"
#include "screens/delete_steps.h"
#include "screens/enter_moves_on.h"
#include "screens/field_binder.h"
#include "screens/find_dialog.h"
#include "screens/kinds/date_kind.h"
#include "ui/message_box.h"
#include "screens/shell.h"
#include "screens/status_panels.h"
#include "screens/tool_bar.h"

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

constexpr int kCaptionHeight = 16;  // a panel's caption, on its frame

// Every tab shows its whole caption, with no scroll arrows: where the captions do not fit the
// page control at the screen's font, the tab bar's font gets smaller until they do.
void fitTabCaptions(QTabWidget* tabs) {
  QTabBar* bar = tabs->tabBar();
  bar->setUsesScrollButtons(false);
  bar->setElideMode(Qt::ElideNone);
  QFont font = bar->font();
  constexpr double kSmallest = 6.0;
  while (bar->sizeHint().width() > tabs->width() && font.pointSizeF() > kSmallest) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    bar->setFont(font);
  }
}

// A flag of "dogdef": "y" true, "n" false, anything else neither.
std::optional<bool> flag(const Table& table, const char* field) {
  const std::string value = table.text(field);
  if (value == "y") return true;
  if (value == "n") return false;
  return std::nullopt;
}

}  // namespace

RecordScreen::RecordScreen(Shell& shell, ScreenDefinition definition, QWidget* parent)
    : QDialog(parent), shell_(shell), definition_(std::move(definition)), data_(shell.data()),
      table_(data_.table(definition_.mainTable)) {
  // A table the data module lacks is a fault of the screen's definition: the screen is
  // built over a table that never opens, and refuses to open with a message saying which.
  for (const auto* names : {&definition_.otherTables, &definition_.listTables})
    for (const std::string& name : *names)
      if (!data_.table(name) && missingTable_.empty()) missingTable_ = name;
  if (!table_) {
    missingTable_ = definition_.mainTable;
    noTable_ = std::make_unique<Table>(std::string());
    table_ = noTable_.get();
  }
  setObjectName(definition_.formName);
  setAccessibleName(definition_.statusName);
  setWindowTitle(QString());
  if (!definition_.titleBarButtons)
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, definition_.titleBarHelp && offers(definition_.helpForm));
  setFixedSize(definition_.width, definition_.height);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  toolbar_ = new RecordToolBar(definition_.toolBar, [this](const MenuSpec& menu) { return buildMenu(menu); }, this);
  connect(toolbar_, &RecordToolBar::clicked, this, &RecordScreen::runToolButton);
  // The memo follows the button's state however it changes: a click, the keyboard or an
  // assistive tool's toggle.
  for (const ToolButton& spec : definition_.toolBar)
    if (spec.action == ToolAction::Memo && spec.checkable)
      connect(toolbar_->button(spec.name), &QToolButton::toggled, this, [this] { memobtnClick(); });
  column->addWidget(toolbar_);
  body_ = new QWidget(this);
  body_->setObjectName("recordpanel");
  column->addWidget(body_, 1);
  statusbar_ = new StatusPanels(int(definition_.statusBar.panels.size()), this);
  column->addWidget(statusbar_);
  if (definition_.popupMenu) popup_ = buildMenu(*definition_.popupMenu);


  binder_ = new FieldBinder(data_, *table_, this);
  binder_->setHooks({
      .closedUp = [this](const FieldBinding& binding, bool picked) { fieldCloseUp(binding, picked); },
      .browsePress = [this](const FieldBinding& binding) { browsePress(binding); },
      .changed = [this](const std::string& field) { userChangedField(field); },
      .clicked = [this](const FieldBinding& binding) { controlClick(binding.objectName); },
  });
  buildPanels();
  bind(definition_.controls);
  layOutPanels();
  // A memo with a button of its own starts hidden: the button shows it.
  const bool memoButton = std::any_of(definition_.toolBar.begin(), definition_.toolBar.end(),
                                      [](const ToolButton& b) { return b.action == ToolAction::Memo; });
  if (QWidget* memo = binder_->widget(definition_.memoName); memo && memoButton) memo->hide();
  rules_ = std::make_unique<ControlRules>(definition_.rules, this, *binder_,
                                          [this](const QString& name) { return boxesLater_.contains(name); });

  qApp->installEventFilter(this);
}

RecordScreen::~RecordScreen() = default;

// --- construction ---

void RecordScreen::buildPanels() {
  for (const PanelSpec& spec : definition_.panels) {
    QWidget* parent = spec.parent.isEmpty() ? body_ : findChild<QWidget*>(spec.parent);
    auto* panel = new QFrame(parent);
    panel->setObjectName(spec.name);
    if (spec.framed) panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(spec.geometry);
  }
  for (const TabPages& spec : definition_.tabs) {
    QWidget* parent = spec.parent.isEmpty() ? body_ : findChild<QWidget*>(spec.parent);
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(spec.name);
    tabs->setDocumentMode(true);
    tabs->tabBar()->setExpanding(false);
    tabs->setGeometry(spec.geometry);
    int number = 0;
    for (const TabPage& page : spec.pages) {
      auto* widget = new QWidget(tabs);
      widget->setObjectName(QString("%1page%2").arg(spec.name).arg(++number));
      tabs->addTab(widget, page.caption);
      for (const FieldBinding& box : page.boxes) boxesLater_.insert(box.objectName);
    }
    fitTabCaptions(tabs);
    // A page's boxes are built when the page is first shown: the pages the opening does not
    // show cost it nothing.
    const auto show = [this, tabs, &spec](int index) {
      if (index >= 0) buildTabPage(tabs->widget(index), spec.pages[static_cast<size_t>(index)], spec.rows);
    };
    connect(tabs, &QTabWidget::currentChanged, this, show);
    show(tabs->currentIndex());
  }
}

// After the controls, as a screen laying itself out by hand would add them: the fixed texts,
// the panels' captions and the forms of the panels that set their boxes out in rows.
void RecordScreen::layOutPanels() {
  const auto addText = [this](const QString& name, const QString& text, const QString& parent, QRect where) {
    QWidget* place = parent.isEmpty() ? body_ : findChild<QWidget*>(parent);
    Q_ASSERT_X(place, "RecordScreen", "a fixed text's parent names no panel of the screen");
    auto* label = new QLabel(text, place);
    label->setObjectName(name);
    label->setAccessibleName(text.trimmed());
    label->setGeometry(where);
  };
  for (const FixedText& text : definition_.fixedTexts) addText(text.name, text.text, text.parent, text.geometry);
  for (const PanelSpec& spec : definition_.panels) {
    if (!spec.caption.isEmpty())
      addText(spec.captionName, spec.caption, spec.name, {6, 2, spec.geometry.width() - 12, kCaptionHeight});
    if (!spec.form) continue;
    auto* form = new QFormLayout(findChild<QWidget*>(spec.name));
    form->setContentsMargins(spec.form->margins);
    form->setVerticalSpacing(spec.form->rowSpacing);
    for (const FieldBinding& b : definition_.controls)
      if (b.parent == spec.name && !b.label.isEmpty()) form->addRow(binder_->label(b.objectName), binder_->widget(b.objectName));
  }
}

void RecordScreen::buildTabPage(QWidget* page, const TabPage& spec, const std::optional<PanelForm>& rows) {
  if (page->layout()) return;  // built already
  binder_->add(spec.boxes, page);
  auto* form = new QFormLayout(page);
  if (rows) {
    form->setContentsMargins(rows->margins);
    form->setVerticalSpacing(rows->rowSpacing);
  }
  for (const FieldBinding& box : spec.boxes) {
    form->addRow(binder_->label(box.objectName), binder_->widget(box.objectName));
    boxesLater_.remove(box.objectName);
  }
  if (!rules_) return;  // the screen is being built: its opening loads the boxes and applies the rules
  for (const FieldBinding& box : spec.boxes) (void)check(binder_->load(box));
  rules_->applyTo(spec.boxes, ruleInput());
}

QMenu* RecordScreen::buildMenu(const MenuSpec& spec) {
  auto* menu = new QMenu(this);
  menu->setObjectName(spec.name);
  for (const MenuEntry& entry : spec.entries) {
    if (entry.action == MenuEntry::Action::Separator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(entry.text);
    action->setObjectName(entry.name);
    if (entry.action == MenuEntry::Action::Open) action->setEnabled(offers(entry.target));
    connect(action, &QAction::triggered, this, [this, entry] { runMenuEntry(entry); });
  }
  addSavePdfMenu(menu, spec);
  return menu;
}

// A menu that prints also saves the same pages as a PDF, so a breeder can mail them.
void RecordScreen::addSavePdfMenu(QMenu* menu, const MenuSpec& spec) {
  QMenu* pdf = nullptr;
  for (const MenuEntry& entry : spec.entries) {
    if (entry.action != MenuEntry::Action::PrintCurrent && entry.action != MenuEntry::Action::PrintAll) continue;
    if (!pdf) {
      pdf = menu->addMenu(tr("Save as PDF..."));
      pdf->setObjectName(spec.name + "pdf");
    }
    QAction* action = pdf->addAction(entry.text);
    action->setObjectName(entry.name.isEmpty() ? QString() : entry.name + "Pdf");
    connect(action, &QAction::triggered, this, [this, entry] {
      savingPdf_ = true;
      runMenuEntry(entry);
      savingPdf_ = false;
    });
  }
}

bool RecordScreen::settleTyped() { return binder_->commitTyped().ok(); }

bool RecordScreen::readsRecord(MenuEntry::Action action) {
  switch (action) {
    case MenuEntry::Action::PrintCurrent:
    case MenuEntry::Action::PrintAll:
    case MenuEntry::Action::Screen:
      return true;
    default:
      return false;
  }
}

bool RecordScreen::readsRecord(ToolAction action) {
  switch (action) {
    case ToolAction::Print:
    case ToolAction::Open:
    case ToolAction::Screen:
      return true;
    default:
      return false;
  }
}

void RecordScreen::runMenuEntry(const MenuEntry& entry) {
  if (readsRecord(entry.action) && !settleTyped()) return;
  switch (entry.action) {
    case MenuEntry::Action::About:
      shell_.showAbout(this);
      break;
    case MenuEntry::Action::Open:
      openScreen(entry.target);
      break;
    case MenuEntry::Action::PrintCurrent:
      printbtnClick();
      break;
    case MenuEntry::Action::PrintAll:
      // A report over an empty table still prints its one page.
      printPages(1, std::max<int64_t>(1, table_->recordCount()));
      break;
    case MenuEntry::Action::FindByTag:
      if (!check(table_->selectTag(entry.target.toStdString()))) return;
      findbtnClick();
      break;
    case MenuEntry::Action::Find:
      findbtnClick();
      break;
    case MenuEntry::Action::Screen:
      menuEntryClick(entry.name);
      break;
    case MenuEntry::Action::None:
    case MenuEntry::Action::Separator:
      break;
  }
}

void RecordScreen::runToolButton(const ToolButton& button) {
  // Save settles what is typed itself, as part of its steps.
  if (readsRecord(button.action) && !settleTyped()) return;
  switch (button.action) {
    case ToolAction::Delete: deletebtnClick(); break;
    case ToolAction::First: firstbtnClick(); break;
    case ToolAction::Next: nextbtnClick(); break;
    case ToolAction::Previous: previousbtnClick(); break;
    case ToolAction::Last: lastbtnClick(); break;
    case ToolAction::Find: findbtnClick(); break;
    case ToolAction::Add: addbtnClick(); break;
    case ToolAction::Abort: abortbtnClick(); break;
    case ToolAction::Edit:
      editKind_ = button.editKind;
      editbtnClick();
      break;
    case ToolAction::Open: openScreen(button.target); break;
    case ToolAction::Erase: erasebtnClick(); break;
    case ToolAction::Memo:
      if (!button.checkable) memobtnClick();  // a check-style button answers its toggled state
      break;
    case ToolAction::Save: savebtnClick(); break;
    case ToolAction::Help: helpbtnClick(); break;
    case ToolAction::Mail: mailbtnClick(); break;
    case ToolAction::Print: printbtnClick(); break;
    case ToolAction::Exit: exitbtnClick(); break;
    case ToolAction::Screen: toolButtonClick(button.name); break;
    case ToolAction::None: break;
  }
}

void RecordScreen::bind(const std::vector<FieldBinding>& bindings) { binder_->add(bindings, body_); }

QToolButton* RecordScreen::button(const QString& name) const { return toolbar_->button(name); }
QMenu* RecordScreen::helpmenu() const { return toolbar_->menuOf(ToolAction::Help); }
QMenu* RecordScreen::printermenu() const { return toolbar_->menuOf(ToolAction::Print); }

QMenu* RecordScreen::menu(const QString& name) const {
  if (popup_ && popup_->objectName() == name) return popup_;
  for (const ToolButton& spec : toolbar_->specs())
    if (spec.menu && spec.menu->name == name) return toolbar_->button(spec.name)->menu();
  return nullptr;
}

Table& RecordScreen::dogdef() const { return data_.Dogdef; }

bool RecordScreen::offers(const QString& formName) const {
  return !formName.isEmpty() && static_cast<bool>(shell_.opener(formName));
}

void RecordScreen::openScreen(const QString& formName) {
  if (auto opener = shell_.opener(formName)) opener();
}

// --- boxes ---

void RecordScreen::message(const QString& text) { showBox(this, BoxKind::Message, text); }
void RecordScreen::information(const QString& text) { showBox(this, BoxKind::Information, text); }
bool RecordScreen::confirm(const QString& text) { return showBox(this, BoxKind::Warning, text); }

bool RecordScreen::check(const Status& status) { return !showFailure(this, status); }

void RecordScreen::warn(const QString& text) {
  if (definition_.navigation.soundFirst) playsound();
  message(text);
  if (!definition_.navigation.soundFirst) playsound();
}

// --- the seven procedures ---

void RecordScreen::playsound() {
  if (definition_.soundFollowsPreference && dogdef().text("SOUND") != "y") return;
  shell_.playSound(QString::fromStdString(dogdef().text("SOUND_NAME")));
}

bool RecordScreen::showstatus() {
  const bool shown = check(binder_->load());
  const QString position =
      recordPosition(definition_.statusBar, table_->recNo(), table_->recordCount(), mode_ == Mode::Add);
  statusbar_->show(definition_.statusBar, [&](const QString& key) -> QString {
    if (key == "name") return definition_.statusName;
    if (key == "mode") return modeText(mode_);
    if (key == "editmode") return editmode_.text();
    if (key == "position") return position;
    return statusValue(key);
  });
  applyRules(ControlRule::Showstatus);
  return shown;
}

void RecordScreen::setpreferences() {
  mode_ = Mode::Browse;
  editmode_ = {};
  findfield_ = definition_.findField;
  const Table& prefs = dogdef();
  const AppliedPreferences& applied = definition_.preferences;
  if (applied.photo) {
    if (auto photo = flag(prefs, "PHOTO"))
      if (auto* panel = findChild<QWidget*>("imagepanel")) panel->setVisible(*photo);
  }
  if (applied.flat) {
    if (auto flat = flag(prefs, "FLAT")) toolbar_->setFlat(*flat);
  }
  // A screen that does not apply HINTS always shows its hints.
  if (!applied.hints)
    applyHints(true);
  else if (auto hints = flag(prefs, "HINTS"))
    applyHints(*hints);
  if (applied.statusBar) {
    std::optional<bool> visible = flag(prefs, "STATUSBAR");
    if (!visible && !applied.statusBarStrict) visible = true;
    if (visible) {
      statusbar_->setVisible(*visible);
      setFixedSize(definition_.width, *visible ? definition_.height : definition_.heightWithoutStatusBar);
    }
  }
  if (applied.nameMode) {
    callNames_ = flag(prefs, "REG_NAME");
    if (callNames_.value_or(false) && !definition_.callNameFindField.empty())
      findfield_ = definition_.callNameFindField;
  }
  applyRules(ControlRule::Opening);
}

void RecordScreen::applyHints(bool on) {
  for (const auto& [name, hint] : definition_.hints) {
    if (auto* widget = findChild<QWidget*>(name)) widget->setToolTip(on ? hint : QString());
  }
}

void RecordScreen::setButtonStates(const QSet<QString>& enabled) {
  QSet<QString> usable = enabled;
  // A help or mail button whose form the shell does not offer would do nothing.
  for (const ToolButton& spec : toolbar_->specs()) {
    if (spec.action == ToolAction::Help && !offers(definition_.helpForm)) usable.remove(spec.name);
    if (spec.action == ToolAction::Mail && !offers(definition_.mailForm)) usable.remove(spec.name);
    if (spec.action == ToolAction::Open && !offers(spec.target)) usable.remove(spec.name);
    if (spec.offWhen && spec.offWhen->states.contains(mode_, editmode_) &&
        dogdef().text(spec.offWhen->preference) == spec.offWhen->value)
      usable.remove(spec.name);
  }
  toolbar_->enableOnly(usable);
}

void RecordScreen::setButtonsForState() {
  setButtonStates(toolbar_->usable(mode_, editmode_, table_->recordCount() == 0, locked(),
                                   definition_.disabledWhenEmpty, definition_.disabledWhenLocked));
  binder_->setEditable(mode_, editmode_);
}

bool RecordScreen::locked() const { return editingLocked(data_.Dogsec); }

void RecordScreen::browsebuttons() { setButtonsForState(); }
void RecordScreen::addbuttons() { setButtonsForState(); }
void RecordScreen::editbuttons() { setButtonsForState(); }

bool RecordScreen::deletecurrent() {
  return check(deleteCurrentRecord(*table_, definition_.deleteSteps, this, savedrecno_, [this] {
    mode_ = Mode::Browse;
    editmode_ = {};
    showstatus();
  }));
}

// --- rules and computed fields ---

RuleInput RecordScreen::ruleInput() const { return {*table_, dogdef(), mode_, editmode_, callNames_}; }

void RecordScreen::applyRules(ControlRule::Moment moment) { rules_->apply(moment, ruleInput()); }

void RecordScreen::applyRules(const QString& moment) { rules_->apply(moment, ruleInput()); }

void RecordScreen::userChangedField(const std::string& field) {
  std::vector<std::string> written;
  const RuleInput input = ruleInput();
  const Status computed = runComputedRules(definition_.computed, field, *table_, input, written);
  for (const std::string& target : written) check(binder_->loadField(target));
  check(computed);
  rules_->applyAfterChangeOf(field, input);
  for (const std::string& target : written) rules_->applyAfterChangeOf(target, input);
  fieldChanged(field);
}

// --- opening and closing ---

void RecordScreen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show is the window system restoring the window; only a show by the
  // program opens the screen.
  if (!event->spontaneous()) FormActivate();
}

void RecordScreen::FormActivate() {
  if (!missingTable_.empty()) {
    showBox(this, BoxKind::Error,
            tr("The screen %1 cannot be opened: the program has no table named \"%2\".")
                .arg(definition_.formName, QString::fromStdString(missingTable_)));
    QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
    return;
  }
  std::vector<std::string> names{definition_.mainTable};
  names.insert(names.end(), definition_.otherTables.begin(), definition_.otherTables.end());
  for (const std::string& name : names) {
    Table* table = data_.table(name);
    if (!table || !check(table->open())) return;
    opened_.push_back(table);
  }
  // The order the user chose (a find order) stays for the rest of the run.
  if (!keptTag_.empty() && check(table_->selectTag(keptTag_))) table_->first();
  // The lists are read once the screen has painted (or when a drop-down first needs one),
  // so a list of many thousands of dogs does not hold up the opening.
  binder_->fillListsLater([this] { openListTables(); });
  binder_->forgetLinks();
  listsPending_ = true;
  setpreferences();
  browsebuttons();
  showstatus();
}

void RecordScreen::openListTables() {
  // Not once the screen has closed: nothing would close them again.
  if (opened_.empty()) return;
  for (const std::string& name : definition_.listTables) {
    Table* table = data_.table(name);
    if (!table || std::find(opened_.begin(), opened_.end(), table) != opened_.end()) continue;
    if (!check(table->open())) continue;
    opened_.push_back(table);
  }
}

void RecordScreen::done(int result) {
  FormClose();
  QDialog::done(result);
}

void RecordScreen::FormClose() {
  if (findDialog_) findDialog_->hide();
  if (table_->isOpen()) keptTag_ = table_->selectedTag();
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->close();
  opened_.clear();
}

// --- keys, help and the pop-up menu ---

bool RecordScreen::isToolBarKey(QObject* watched) const {
  for (QObject* o = watched; o; o = o->parent())
    if (o == toolbar_) return true;
  return false;
}

bool RecordScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible() &&
      static_cast<QWidget*>(watched)->window() == this) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
      if (offers(definition_.helpForm)) openScreen(definition_.helpForm);
      return true;
    }
    // The tool bar's own keys (Space on a focused button) work the tool bar in any mode.
    if (!isToolBarKey(watched) && isTypedCharacter(key) && FormKeyPress(key)) return true;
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

// --- handlers ---

void RecordScreen::addbtnClick() {
  if (findDialog_) findDialog_->hide();
  shownBeforeAdd_ = table_->recNo();
  mode_ = Mode::Add;
  showstatus();
  if (!check(table_->append())) {
    mode_ = Mode::Browse;
    showstatus();
    return;
  }
  for (const ValueOnAdd& value : definition_.valuesOnAdd) {
    Status written;
    switch (value.from) {
      case ValueOnAdd::From::Text: written = table_->setText(value.field, value.value); break;
      case ValueOnAdd::From::Preference: written = table_->setText(value.field, dogdef().text(value.value)); break;
      case ValueOnAdd::From::Today: written = table_->setDate(value.field, toDate(QDate::currentDate())); break;
    }
    if (!check(written)) break;
  }
  check(binder_->load());
  addbuttons();
}

void RecordScreen::editbtnClick() {
  const EditKind kind = std::exchange(editKind_, EditKind());
  if (findDialog_) findDialog_->hide();
  if (!check(table_->edit())) return;
  mode_ = Mode::Edit;
  editmode_ = kind;
  showstatus();
  editbuttons();
}

void RecordScreen::savebtnClick() {
  // What is still typed into a box is part of the record being saved; a text that cannot
  // be stored stops the save (the binder has said why).
  if (!settleTyped()) return;
  const Table::State state = table_->state();
  if (state != Table::State::Edit && state != Table::State::Insert) {
    check(Status::Error("The record was not saved: it was no longer being added or edited, so its changes are lost."));
    mode_ = Mode::Browse;
    editmode_ = {};
    browsebuttons();
    showstatus();
    return;
  }
  if (!check(beforePost()) || !check(table_->post())) return;
  if (definition_.refreshAfterSave) check(table_->refresh());
  mode_ = Mode::Browse;
  editmode_ = {};
  browsebuttons();
  showstatus();
}

void RecordScreen::erasebtnClick() {
  table_->cancel();
  mode_ = Mode::Browse;
  editmode_ = {};
  applyRules(ControlRule::Erase);
  showstatus();
  browsebuttons();
}

void RecordScreen::abortbtnClick() {
  mode_ = Mode::Browse;
  editmode_ = {};
  if (!deletecurrent()) return;
  // Back on the record shown before Add, as if the add had not happened.
  if (shownBeforeAdd_ > 0) table_->moveToRecNo(shownBeforeAdd_);
  showstatus();
  browsebuttons();
}

void RecordScreen::deletebtnClick() {
  if (definition_.deleteSteps.confirm && !confirm(definition_.texts.deleteConfirm)) return;
  if (!deletecurrent()) return;
  mode_ = Mode::Browse;
  editmode_ = {};
  showstatus();
  browsebuttons();
}

void RecordScreen::goToEnd(bool alreadyThere, void (Table::*move)(), const QString& text) {
  if (alreadyThere && definition_.navigation.endMessages) {
    warn(text);
    return;
  }
  (table_->*move)();
  showstatus();
}

void RecordScreen::firstbtnClick() { goToEnd(table_->bof(), &Table::first, definition_.texts.firstRecord); }
void RecordScreen::lastbtnClick() { goToEnd(table_->eof(), &Table::last, definition_.texts.lastRecord); }

void RecordScreen::step(void (Table::*move)(), bool (Table::*atEnd)() const, const QString& text) {
  (table_->*move)();
  showstatus();
  if ((table_->*atEnd)() && definition_.navigation.endMessages) warn(text);
}

void RecordScreen::nextbtnClick() {
  const ScreenTexts& texts = definition_.texts;
  step(&Table::next, &Table::eof, texts.nextReachedLast.isEmpty() ? texts.lastRecord : texts.nextReachedLast);
}

void RecordScreen::previousbtnClick() {
  const ScreenTexts& texts = definition_.texts;
  step(&Table::prior, &Table::bof,
       texts.previousReachedFirst.isEmpty() ? texts.firstRecord : texts.previousReachedFirst);
}

void RecordScreen::findbtnClick() {
  if (mode_ != Mode::Browse) return;
  if (!definition_.findTag.empty() && !check(table_->selectTag(definition_.findTag))) return;
  if (table_->recordCount() == 0) {
    playsound();
    information(definition_.texts.noRecordsToFind);
    return;
  }
  findDialog()->show();
  findDialog_->raise();
}

// Most openings never search, and the dialog costs as much to build as a page of boxes.
FindDialog* RecordScreen::findDialog() {
  if (!findDialog_) {
    findDialog_ = new FindDialog(this);
    connect(findDialog_, &FindDialog::findRequested, this, [this](const QString& text) { findDialogFind(text); });
  }
  return findDialog_;
}

void RecordScreen::findDialogFind(const QString& text) {
  if (findDialog_) findDialog_->hide();
  // Find moves to another record, which would drop a record being added or edited.
  if (mode_ != Mode::Browse) return;
  const bool found = table_->locate(findfield_, text.toStdString(), {.caseInsensitive = true, .partialKey = true});
  showstatus();
  if (!found) {
    playsound();
    information(definition_.texts.noMatch);
  }
  if (definition_.findClearsTag && !table_->selectedTag().empty()) check(table_->selectTag({}));
}

void RecordScreen::memobtnClick() {
  QWidget* memo = binder_->widget(definition_.memoName);
  if (!memo) return;
  QToolButton* memobtn = nullptr;
  for (const ToolButton& spec : definition_.toolBar)
    if (spec.action == ToolAction::Memo) memobtn = toolbar_->button(spec.name);
  bool show = memobtn && memobtn->isCheckable() ? memobtn->isChecked() : !memo->isVisible();
  if (definition_.memoStaysShown) {
    // Once shown the memo stays, and its button stays pressed.
    show = true;
    if (memobtn && memobtn->isCheckable()) {
      const QSignalBlocker quiet(memobtn);
      memobtn->setChecked(true);
    }
  }
  memo->setVisible(show);
  if (show) memo->raise();
}

void RecordScreen::helpbtnClick() { openScreen(definition_.helpForm); }
void RecordScreen::mailbtnClick() { openScreen(definition_.mailForm); }

void RecordScreen::printbtnClick() {
  // A list report prints the record shown alone; a one-record-per-page report prints the
  // page at its place in the report's order (its record number only in file order).
  if (definition_.report.list && table_->recNo() > 0) {
    onlyRecNo_ = table_->recNo();
    printPages(1, 1);
    onlyRecNo_ = 0;
    return;
  }
  TableReportSource source(*table_, reportOrder());
  const int64_t page = std::max(1, source.indexOf(table_->recNo()) + 1);
  printPages(page, page);
}

ReportOrder RecordScreen::reportOrder() const {
  return {.tag = definition_.report.tag, .sortField = definition_.report.sortField, .onlyRecNo = onlyRecNo_};
}

void RecordScreen::printPages(int64_t first, int64_t last) {
  if (!definition_.report.layout) return;
  ReportLayout report = definition_.report.layout(dogdef());
  printReportPages(report, first, last);
}

void RecordScreen::exitbtnClick() { close(); }

void RecordScreen::printReportPages(ReportLayout& report, int64_t first, int64_t last) {
  TableReportSource source(*table_, reportOrder());
  const PageRange range{int(first), int(last)};
  if (savingPdf_)
    savePdfAndTell(report, source, range, this);
  else
    printAndTell(report, source, range, this);
}

// --- hooks ---

void RecordScreen::fieldCloseUp(const FieldBinding& binding, bool picked) {
  if (mode_ == Mode::Browse) {
    playsound();
    message(definition_.texts.modeWarning);
    check(binder_->load(binding));
    return;
  }
  // A lookup pick is stored by the binder; a date only when a day was picked.
  if (picked && (binding.kind == ControlKind::Date || binding.kind == ControlKind::DayPicker)) {
    // The calendar took the focus as a pop-up, which leaves a text typed elsewhere as it
    // was: it goes first, or stops the pick.
    if (!settleTyped() || !check(binder_->storeFromUser(binding))) check(binder_->load(binding));
  }
}

void RecordScreen::browsePress(const FieldBinding& binding) {
  playsound();
  if (binding.inBrowse != InBrowse::Refuse) return;
  message(definition_.texts.modeWarning);
  if (QWidget* control = binder_->widget(binding.objectName)) control->nextInFocusChain()->setFocus();
}

void RecordScreen::fieldChanged(const std::string&) {}
void RecordScreen::controlClick(const QString&) {}
void RecordScreen::toolButtonClick(const QString&) {}
void RecordScreen::menuEntryClick(const QString&) {}
QString RecordScreen::statusValue(const QString&) const { return {}; }

}  // namespace tobrin

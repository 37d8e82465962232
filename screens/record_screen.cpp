#include "screens/record_screen.h"

#include <optional>

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/table.h"
#include "screens/delete_animation.h"
#include "screens/field_binder.h"
#include "screens/find_dialog.h"
#include "screens/message_box.h"
#include "screens/shell.h"
#include "screens/status_panels.h"

namespace tobrin {
namespace {

struct SharedButton {
  const char* name;
  const char* label;  // readable name, also the accessible name
  const char* icon;   // name in the tool-bar icon set
};

// The shared buttons in tool-bar order, in their separated groups; the screen's extra
// buttons form a group of their own before the memo button.
const std::vector<std::vector<SharedButton>> kGroupsBeforeExtras = {
    {{"deletebtn", "Delete", "delete"}},
    {{"firstbtn", "First", "first"},
     {"nextbtn", "Next", "next"},
     {"previousbtn", "Previous", "previous"},
     {"lastbtn", "Last", "last"},
     {"findbtn", "Find", "find"}},
    {{"addbtn", "Add", "add"}, {"abortbtn", "Abort", "abort"}},
    {{"editbtn", "Edit", "edit"}, {"erasebtn", "Erase", "erase"}},
};
const std::vector<std::vector<SharedButton>> kGroupsAfterExtras = {
    {{"memobtn", "Memo", "memo"}},   {{"savebtn", "Save", "save"}},    {{"helpbtn", "Help", "help"}},
    {{"mailbtn", "Mail", "mail"}},   {{"printbtn", "Print", "print"}}, {{"exitbtn", "Exit", "exit"}},
};

// The tool-bar icon set (assets/icons/toolbar, drawn by tools/make_assets.py) holds each
// icon at 16 pixels, the tool bar's size, and at 24 and 48 for denser screens; Qt picks the
// one that suits the screen and greys it itself for a disabled button.
QIcon toolBarIcon(const QString& name) {
  QIcon icon;
  for (int size : {16, 24, 48})
    icon.addFile(QStringLiteral(":/icons/toolbar/%1_%2.png").arg(name).arg(size), QSize(size, size));
  return icon;
}

// What each mode leaves usable, besides the screen's extra buttons.
const QSet<QString> kBrowseEnabled = {"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn",
                                      "findbtn",   "addbtn",   "editbtn", "memobtn",     "helpbtn",
                                      "mailbtn",   "printbtn", "exitbtn"};
const QSet<QString> kAddEnabled = {"abortbtn", "memobtn", "savebtn", "helpbtn", "mailbtn"};
const QSet<QString> kEditEnabled = {"erasebtn", "memobtn", "savebtn", "helpbtn", "mailbtn"};
// A browse-only run (the access lock) may not change records.
const QSet<QString> kLockDisabled = {"deletebtn", "addbtn", "editbtn", "abortbtn", "erasebtn"};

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

bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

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
  Q_ASSERT_X(table_, "RecordScreen", "the main table is not a table of the data module");
  setObjectName(definition_.formName);
  setAccessibleName(definition_.statusName);
  setWindowTitle(QString());
  if (!definition_.titleBarButtons)
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(definition_.width, definition_.height);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  buildToolBar();
  column->addWidget(toolbar_);
  body_ = new QWidget(this);
  body_->setObjectName("recordpanel");
  column->addWidget(body_, 1);
  statusbar_ = new StatusPanels(this);
  column->addWidget(statusbar_);

  findDialog_ = new FindDialog(this);
  connect(findDialog_, &FindDialog::findRequested, this, [this](const QString& text) { findDialogFind(text); });

  binder_ = new FieldBinder(data_, *table_, this);
  binder_->setCloseUpHandler([this](const FieldBinding& binding) { fieldCloseUp(binding); });

  qApp->installEventFilter(this);
}

RecordScreen::~RecordScreen() = default;

// --- construction ---

void RecordScreen::buildToolBar() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("ToolBar1");
  toolbar_->setAccessibleName(tr("Tool bar"));
  toolbar_->setIconSize(QSize(16, 16));

  auto addButton = [this](const QString& name, const QString& label, const QString& icon) {
    auto* button = new QToolButton(toolbar_);
    button->setObjectName(name);
    button->setAccessibleName(label);
    button->setText(label);
    button->setIcon(toolBarIcon(icon));
    button->setAutoRaise(true);
    toolbar_->addWidget(button);
    buttons_.insert(name, button);
    return button;
  };
  // Groups are separated, so each group but the first starts with a separator.
  auto startGroup = [this] {
    if (!toolbar_->actions().isEmpty()) toolbar_->addSeparator();
  };
  auto addGroups = [&](const std::vector<std::vector<SharedButton>>& groups) {
    for (const auto& group : groups) {
      startGroup();
      for (const SharedButton& row : group) addButton(row.name, tr(row.label), QString::fromLatin1(row.icon));
    }
  };

  addGroups(kGroupsBeforeExtras);
  if (!definition_.extraButtons.empty()) startGroup();
  for (const ExtraButton& extra : definition_.extraButtons) {
    QToolButton* button = addButton(extra.name, extra.label, extra.icon);
    connect(button, &QToolButton::clicked, this, [this, name = extra.name] { extraButtonClick(name); });
  }
  addGroups(kGroupsAfterExtras);

  using Handler = void (RecordScreen::*)();
  static const std::map<QString, Handler> kClickHandlers = {
      {"deletebtn", &RecordScreen::deletebtnClick}, {"firstbtn", &RecordScreen::firstbtnClick},
      {"nextbtn", &RecordScreen::nextbtnClick},     {"previousbtn", &RecordScreen::previousbtnClick},
      {"lastbtn", &RecordScreen::lastbtnClick},     {"findbtn", &RecordScreen::findbtnClick},
      {"addbtn", &RecordScreen::addbtnClick},       {"abortbtn", &RecordScreen::abortbtnClick},
      {"editbtn", &RecordScreen::editbtnClick},     {"erasebtn", &RecordScreen::erasebtnClick},
      {"memobtn", &RecordScreen::memobtnClick},     {"savebtn", &RecordScreen::savebtnClick},
      {"helpbtn", &RecordScreen::helpbtnClick},     {"mailbtn", &RecordScreen::mailbtnClick},
      {"printbtn", &RecordScreen::printbtnClick},   {"exitbtn", &RecordScreen::exitbtnClick},
  };
  for (const auto& [name, handler] : kClickHandlers)
    connect(buttons_.value(name), &QToolButton::clicked, this, [this, h = handler] { (this->*h)(); });

  buttons_.value("memobtn")->setCheckable(true);
  helpmenu_ = buildMenu("helpmenu", definition_.helpMenu);
  printermenu_ = buildMenu("printermenu", definition_.printMenu);
  for (auto [name, menu] : {std::pair{"helpbtn", helpmenu_}, std::pair{"printbtn", printermenu_}}) {
    buttons_.value(name)->setMenu(menu);
    buttons_.value(name)->setPopupMode(QToolButton::MenuButtonPopup);
  }
}

QMenu* RecordScreen::buildMenu(const QString& name, const std::vector<MenuEntry>& entries) {
  auto* menu = new QMenu(this);
  menu->setObjectName(name);
  for (const MenuEntry& entry : entries) {
    if (entry.action == MenuEntry::Action::Separator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(entry.text);
    connect(action, &QAction::triggered, this, [this, entry] { runMenuEntry(entry); });
  }
  return menu;
}

void RecordScreen::runMenuEntry(const MenuEntry& entry) {
  switch (entry.action) {
    case MenuEntry::Action::About:
      shell_.showAbout(this);
      break;
    case MenuEntry::Action::HelpScreen:
      shell_.showHelp(entry.helpForm, this);
      break;
    case MenuEntry::Action::PrintCurrent:
      printPages(table_->recNo(), table_->recNo());
      break;
    case MenuEntry::Action::PrintAll:
      printPages(1, table_->recordCount());
      break;
    case MenuEntry::Action::Separator:
      break;
  }
}

void RecordScreen::bind(const std::vector<FieldBinding>& bindings) { binder_->add(bindings, body_); }

QToolButton* RecordScreen::button(const QString& name) const { return buttons_.value(name); }

Table& RecordScreen::dogdef() const { return data_.Dogdef; }

// --- boxes ---

void RecordScreen::message(const QString& text) { showBox(this, BoxKind::Message, text); }
void RecordScreen::information(const QString& text) { showBox(this, BoxKind::Information, text); }
bool RecordScreen::confirm(const QString& text) { return showBox(this, BoxKind::Warning, text); }

bool RecordScreen::check(const Status& status) {
  if (status.ok()) return true;
  showBox(this, BoxKind::Error, QString::fromStdString(status.message()));
  return false;
}

// --- the seven procedures ---

void RecordScreen::playsound() {
  if (definition_.soundFollowsPreference && dogdef().text("SOUND") != "y") return;
  shell_.playSound(QString::fromStdString(dogdef().text("SOUND_NAME")));
}

bool RecordScreen::showstatus() {
  if (!check(binder_->load())) return false;
  statusbar_->setPanel(0, definition_.statusName);
  statusbar_->setPanel(1, mode_);
  const int64_t count = table_->recordCount();
  statusbar_->setPanel(2, count > 0 ? QString("Record %1 of %2").arg(table_->recNo()).arg(count)
                                    : QString("Record 0 of 0"));
  statusbar_->setPanel(3, QString());
  return true;
}

void RecordScreen::setpreferences() {
  mode_ = "Browse";
  findfield_ = definition_.findField;
  const Table& prefs = dogdef();
  const AppliedPreferences& applied = definition_.preferences;
  if (applied.photo) {
    if (auto photo = flag(prefs, "PHOTO"))
      if (auto* panel = findChild<QWidget*>("imagepanel")) panel->setVisible(*photo);
  }
  if (applied.flat) {
    if (auto flat = flag(prefs, "FLAT")) applyFlat(*flat);
  }
  if (applied.hints) {
    if (auto hints = flag(prefs, "HINTS")) applyHints(*hints);
  }
  if (applied.statusBar) {
    std::optional<bool> visible = flag(prefs, "STATUSBAR");
    if (!visible && !applied.statusBarStrict) visible = true;
    if (visible) {
      statusbar_->setVisible(*visible);
      setFixedSize(definition_.width, *visible ? definition_.height : definition_.heightWithoutStatusBar);
    }
  }
}

void RecordScreen::applyFlat(bool flat) {
  for (QToolButton* button : std::as_const(buttons_)) button->setAutoRaise(flat);
}

void RecordScreen::applyHints(bool on) {
  for (const auto& [name, hint] : definition_.hints) {
    if (auto* widget = findChild<QWidget*>(name)) widget->setToolTip(on ? hint : QString());
  }
}

QSet<QString> RecordScreen::buttonsFor(ExtraButton::Use use) const {
  QSet<QString> names;
  for (const ExtraButton& extra : definition_.extraButtons)
    if (extra.use == use) names.insert(extra.name);
  return names;
}

void RecordScreen::setButtonStates(const QSet<QString>& enabled) {
  for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) it.value()->setEnabled(enabled.contains(it.key()));
}

bool RecordScreen::locked() const { return data_.Dogsec.text("SEC") == "y" && data_.Dogsec.text("AUTH") == "b"; }

void RecordScreen::browsebuttons() {
  QSet<QString> enabled = kBrowseEnabled | buttonsFor(ExtraButton::Use::SavedRecord);
  if (table_->recordCount() == 0) enabled -= QSet<QString>(definition_.disabledWhenEmpty.begin(), definition_.disabledWhenEmpty.end());
  if (locked()) enabled -= kLockDisabled;
  setButtonStates(enabled);
  binder_->setEditable(false);
}

void RecordScreen::addbuttons() {
  setButtonStates(kAddEnabled | buttonsFor(ExtraButton::Use::WhileEditing));
  binder_->setEditable(true);
}

void RecordScreen::editbuttons() {
  setButtonStates(kEditEnabled | buttonsFor(ExtraButton::Use::WhileEditing));
  binder_->setEditable(true);
}

bool RecordScreen::deletecurrent() {
  savedrecno_ = table_->recNo();
  Tdeletearecord_form animation(this);
  animation.play();
  if (table_->state() == Table::State::Insert) {
    table_->cancel();  // a record being appended is only dropped
  } else if (!check(table_->deleteRecord())) {
    return false;
  }
  if (!check(table_->pack())) return false;
  table_->first();
  while (table_->recNo() != savedrecno_ && !table_->eof()) table_->next();
  return true;
}

// --- opening and closing ---

void RecordScreen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show is the window system restoring the window; only a show by the
  // program opens the screen.
  if (!event->spontaneous()) FormActivate();
}

void RecordScreen::FormActivate() {
  std::vector<std::string> names{definition_.mainTable};
  names.insert(names.end(), definition_.otherTables.begin(), definition_.otherTables.end());
  for (const std::string& name : names) {
    Table* table = data_.table(name);
    if (!table || !check(table->open())) return;
    opened_.push_back(table);
  }
  setpreferences();
  browsebuttons();
  showstatus();
}

void RecordScreen::done(int result) {
  FormClose();
  QDialog::done(result);
}

void RecordScreen::FormClose() {
  findDialog_->hide();
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->close();
  opened_.clear();
}

// --- key preview ---

bool RecordScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible() &&
      static_cast<QWidget*>(watched)->window() == this) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isTypedCharacter(key) && FormKeyPress(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool RecordScreen::FormKeyPress(QKeyEvent* key) {
  if (mode_ == "Browse") {
    playsound();
    message(definition_.texts.modeWarning);
    return true;
  }
  if (isEnter(key) && enterMovesFocus()) {
    focusNextChild();
    return true;
  }
  return false;
}

void RecordScreen::keyPressEvent(QKeyEvent* event) {
  // Escape does not close a record screen: it is left through Exit.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// --- handlers ---

void RecordScreen::addbtnClick() {
  mode_ = "Add";
  showstatus();
  if (!check(table_->append())) {
    mode_ = "Browse";
    showstatus();
    return;
  }
  check(binder_->load());
  addbuttons();
}

void RecordScreen::editbtnClick() {
  if (!check(table_->edit())) return;
  mode_ = "Edit";
  showstatus();
  editbuttons();
}

void RecordScreen::savebtnClick() {
  if (!check(table_->post())) return;
  mode_ = "Browse";
  browsebuttons();
  showstatus();
}

void RecordScreen::erasebtnClick() {
  table_->cancel();
  mode_ = "Browse";
  showstatus();
  browsebuttons();
}

void RecordScreen::abortbtnClick() {
  mode_ = "Browse";
  if (!deletecurrent()) return;
  showstatus();
  browsebuttons();
}

void RecordScreen::deletebtnClick() {
  if (!confirm(definition_.texts.deleteConfirm)) return;
  if (!deletecurrent()) return;
  mode_ = "Browse";
  showstatus();
  browsebuttons();
}

void RecordScreen::firstbtnClick() {
  if (table_->bof()) {
    playsound();
    message(definition_.texts.firstRecord);
    return;
  }
  table_->first();
  showstatus();
}

void RecordScreen::lastbtnClick() {
  if (table_->eof()) {
    playsound();
    message(definition_.texts.lastRecord);
    return;
  }
  table_->last();
  showstatus();
}

void RecordScreen::nextbtnClick() {
  table_->next();
  showstatus();
  if (table_->eof()) {
    playsound();
    message(definition_.texts.lastRecord);
  }
}

void RecordScreen::previousbtnClick() {
  table_->prior();
  showstatus();
  if (table_->bof()) {
    playsound();
    message(definition_.texts.firstRecord);
  }
}

void RecordScreen::findbtnClick() {
  if (table_->recordCount() == 0) {
    playsound();
    information(definition_.texts.noRecordsToFind);
    return;
  }
  findDialog_->show();
  findDialog_->raise();
}

void RecordScreen::findDialogFind(const QString& text) {
  findDialog_->hide();
  const bool found = table_->locate(findfield_, text.toStdString(), {.caseInsensitive = true, .partialKey = true});
  showstatus();
  if (!found) {
    playsound();
    information(definition_.texts.noMatch);
  }
}

void RecordScreen::memobtnClick() {
  QWidget* memo = binder_->widget(definition_.memoName);
  if (!memo) return;
  memo->setVisible(!memo->isVisible());
  if (memo->isVisible()) memo->raise();
  buttons_.value("memobtn")->setChecked(memo->isVisible());
}

void RecordScreen::helpbtnClick() { shell_.showHelp(definition_.helpForm, this); }
void RecordScreen::mailbtnClick() { shell_.showMail(this); }
void RecordScreen::printbtnClick() { printPages(table_->recNo(), table_->recNo()); }
void RecordScreen::exitbtnClick() { close(); }

void RecordScreen::fieldCloseUp(const FieldBinding& binding) {
  if (mode_ == "Browse") {
    playsound();
    message(definition_.texts.modeWarning);
    check(binder_->load(binding));
    return;
  }
  if (!check(binder_->store(binding))) check(binder_->load(binding));
}

void RecordScreen::extraButtonClick(const QString&) {}

}  // namespace tobrin

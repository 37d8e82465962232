#include "screens/machine/record_screen.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFormLayout>

#include "data/data_module.h"
#include "data/table.h"
#include "data/schema.h"
#include "ui/named.h"
#include "screens/machine/box_width.h"
#include "screens/machine/control_rules.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/find_dialog.h"
#include "ui/message_box.h"
#include "screens/machine/shell.h"
#include "screens/machine/status_panels.h"
#include "screens/machine/tool_bar.h"

namespace tobrin {
namespace {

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
void RecordScreen::stretchPanels() {
  constexpr int kAlongTheBottom = 12;  // a child whose bottom edge lies this close to the panel's
  for (const PanelSpec& spec : definition_.panels) {
    if (spec.bottomGap < 0 || !spec.parent.isEmpty()) continue;
    auto* panel = findChild<QWidget*>(spec.name);
    // Never shorter than the definition draws it (the body is small until first laid out).
    const int height = std::max(spec.geometry.height(), body_->height() - spec.geometry.top() - spec.bottomGap);
    if (!panel || height == panel->height()) continue;
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const bool laidOut = panel->layout() && panel->layout()->indexOf(child) >= 0;
      if (!laidOut && child->geometry().bottom() >= panel->height() - kAlongTheBottom)
        child->resize(child->width(), child->height() + height - panel->height());
    }
    panel->resize(panel->width(), height);
  }
}

void RecordScreen::layOutPanels() {
  const auto addText = [this](const QString& name, const QString& text, const QString& parent, QRect where) {
    QWidget* place = parent.isEmpty() ? body_ : findChild<QWidget*>(parent);
    Q_ASSERT_X(place, "RecordScreen", "a fixed text's parent names no panel of the screen");
    auto* label = new QLabel(text, place);
    label->setObjectName(name);
    label->setAccessibleName(text.trimmed());
    label->setGeometry(where);
    return label;
  };
  for (const FixedText& text : definition_.fixedTexts) {
    QLabel* label = addText(text.name, text.text, text.parent, text.geometry);
    if (!text.value) continue;
    label->clear();
    setValuePurpose(label, text.text.trimmed());
  }
  for (const PanelSpec& spec : definition_.panels) {
    if (!spec.caption.isEmpty())
      addText(spec.captionName, spec.caption, spec.name, {6, 2, spec.geometry.width() - 12, kCaptionHeight});
    if (!spec.form) continue;
    auto* form = new QFormLayout(findChild<QWidget*>(spec.name));
    form->setContentsMargins(spec.form->margins);
    form->setVerticalSpacing(spec.form->rowSpacing);
    for (const FieldBinding& b : definition_.controls)
      if (b.parent == spec.name && !b.label.isEmpty()) addFormRow(form, b);
  }
}

// A row of a panel's form or a tab page: the label, and the box as wide as what it holds.
void RecordScreen::addFormRow(QFormLayout* form, const FieldBinding& binding) {
  QWidget* box = binder_->widget(binding.objectName);
  fitToContent(box, table_->spec() ? table_->spec()->field(binding.field) : nullptr);
  form->addRow(binder_->label(binding.objectName), box);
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
    addFormRow(form, box);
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
    if (entry.action != MenuEntry::Action::PrintCurrent && entry.action != MenuEntry::Action::PrintAll &&
        entry.action != MenuEntry::Action::PrintDocument)
      continue;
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
  auto opener = shell_.opener(formName);
  if (!opener) return;
  opener();
  // What the other screen changed may show here.
  showWorkedOutTexts();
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
  if (definition_.range) {
    rangeKey_ = definition_.range->key(data_);
    check(table_->setRange(definition_.range->tag, rangeKey_));
  }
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
  // The table may stay open for another holder, which must see all of its records.
  if (definition_.range) table_->clearRange();
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->close();
  opened_.clear();
}

// --- hooks ---

bool RecordScreen::chooseFor(const QString& control, const QString& text) {
  if (mode_ == Mode::Browse) {
    playsound();
    message(definition_.texts.modeWarning);
    return false;
  }
  return binder_->choose(control, text).ok();
}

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

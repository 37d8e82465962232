/*
 * Assembles the rows of the standard record tool bar around a screen's own buttons, and turns such
 * rows into live tool buttons. RecordToolBar keeps its own copy of the rows beside a map from name
 * to widget, and a press is sent on as clicked together with its row. Enabling takes two steps:
 * usable works out a set of names without touching a widget, and enableOnly applies such a set.
 * The button name ties rows, widgets and the disabling lists together, so it must be unique within
 * a bar.
 */
#include "screens/machine/tool_bar.h"

#include <QIcon>
#include <QMenu>
#include <QToolButton>

#include "screens/machine/program_png.h"

namespace tobrin {
namespace {

// The tool-bar icon set (assets/icons/toolbar, drawn by tools/make_assets.py) holds each
// icon at 16 pixels, the tool bar's size, and at 24 and 48 for denser screens; Qt picks the
// one that suits the screen and greys it itself for a disabled button.
QIcon toolBarIcon(const QString& name) {
  QIcon icon;
  for (int size : {16, 24, 48}) addProgramPng(icon, QStringLiteral(":/icons/toolbar/%1_%2.png").arg(name).arg(size));
  return icon;
}

}  // namespace

std::vector<ToolButton> standardToolBar(std::vector<ToolButton> extras) {
  // None of these states names an edit kind, so the standard buttons behave alike in every kind of
  // editing.
  const States browse{Mode::Browse}, editing{Mode::Add, Mode::Edit}, always{Mode::Browse, Mode::Add, Mode::Edit};
  auto make = [](const char* name, const char* label, ToolAction action, States usableIn, bool newGroup) {
    ToolButton button;
    button.name = QString::fromLatin1(name);
    button.label = QString::fromLatin1(label);
    // The icon follows from the label: "Delete" gives "delete", which toolBarIcon loads as
    // delete_16.png and its larger sizes. A new label therefore needs icons of that name, or its
    // own icon set afterwards.
    button.icon = button.label.toLower();
    button.action = action;
    button.usableIn = std::move(usableIn);
    button.newGroup = newGroup;
    return button;
  };
  std::vector<ToolButton> bar = {
      make("deletebtn", "Delete", ToolAction::Delete, browse, true),
      make("firstbtn", "First", ToolAction::First, browse, true),
      make("nextbtn", "Next", ToolAction::Next, browse, false),
      make("previousbtn", "Previous", ToolAction::Previous, browse, false),
      make("lastbtn", "Last", ToolAction::Last, browse, false),
      make("findbtn", "Find", ToolAction::Find, browse, false),
      make("addbtn", "Add", ToolAction::Add, browse, true),
      make("abortbtn", "Abort", ToolAction::Abort, {Mode::Add}, false),
      make("editbtn", "Edit", ToolAction::Edit, browse, true),
      make("erasebtn", "Erase", ToolAction::Erase, {Mode::Edit}, false),
  };
  for (std::size_t i = 0; i < extras.size(); ++i) {
    // The first extra opens a group even if its row does not ask for one, which sets the screen's
    // own buttons apart from Erase; later extras keep their own choice.
    extras[i].newGroup = extras[i].newGroup || i == 0;
    bar.push_back(std::move(extras[i]));
  }
  // Memo, Help and Print are built apart from the list because they need fields that make leaves
  // alone. Their place on the bar comes from the order of the push_back calls below.
  ToolButton memo = make("memobtn", "Memo", ToolAction::Memo, always, true);
  memo.checkable = true;
  ToolButton help = make("helpbtn", "Help", ToolAction::Help, always, true);
  help.menu = MenuSpec{"helpmenu", {}};
  ToolButton print = make("printbtn", "Print", ToolAction::Print, browse, true);
  print.menu = MenuSpec{"printermenu", {}};
  bar.push_back(memo);
  bar.push_back(make("savebtn", "Save", ToolAction::Save, editing, true));
  bar.push_back(help);
  bar.push_back(make("mailbtn", "Mail", ToolAction::Mail, always, true));
  bar.push_back(print);
  bar.push_back(make("exitbtn", "Exit", ToolAction::Exit, browse, true));
  return bar;
}

// The entry's name is the text's letters and digits with a 1 added: "by Call Name" becomes
// "byCallName1". Texts that differ only in spaces or punctuation get the same name.
MenuEntry namedEntry(MenuEntry::Action action, const QString& text, QString target) {
  QString name;
  for (const QChar c : text)
    if (c.isLetterOrNumber()) name += c;
  return {action, text, std::move(target), name + "1"};
}

std::vector<MenuEntry> printEntries(const QString& current, const QString& all) {
  return {namedEntry(MenuEntry::Action::PrintCurrent, current), namedEntry(MenuEntry::Action::PrintAll, all)};
}

std::vector<MenuEntry> aboutAndHelpEntries(const QString& help) {
  return {namedEntry(MenuEntry::Action::About, "About"),
          namedEntry(MenuEntry::Action::Open, help, "tobrinhelpmenu_form")};
}

// The reference points into toolBar, so use it before rows are added or removed. An unknown name
// ends the program in qFatal, which is why no return follows.
ToolButton& ScreenDefinition::button(const QString& name) {
  for (ToolButton& button : toolBar)
    if (button.name == name) return button;
  qFatal("the screen definition has no tool button %s", qPrintable(name));
}

RecordToolBar::RecordToolBar(const std::vector<ToolButton>& buttons,
                             const std::function<QMenu*(const MenuSpec&)>& makeMenu, QWidget* parent)
    : QToolBar(parent), specs_(buttons) {
  setObjectName("ToolBar1");
  setAccessibleName(tr("Tool bar"));
  setIconSize(QSize(16, 16));
  for (const ToolButton& spec : specs_) {
    // No action exists before the first button, so a first row that opens a group, as Delete does,
    // puts no separator at the bar's edge.
    if (spec.newGroup && !actions().isEmpty()) addSeparator();
    auto* button = new QToolButton(this);
    button->setObjectName(spec.name);
    button->setAccessibleName(spec.label);
    button->setText(spec.label);
    button->setIcon(toolBarIcon(spec.icon));
    button->setAutoRaise(true);
    button->setCheckable(spec.checkable);
    if (spec.menu) {
      button->setMenu(makeMenu(*spec.menu));
      // Only the arrow beside the button opens the menu; pressing the button itself still emits
      // clicked.
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    addWidget(button);
    buttons_.insert(spec.name, button);
    // Captures the name and finds the row at each press, so the signal carries the row held in
    // specs_. The this-> is needed because the loop variable hides the method spec.
    connect(button, &QToolButton::clicked, this, [this, name = spec.name] {
      if (const ToolButton* pressed = this->spec(name)) emit clicked(*pressed);
    });
  }
}

const ToolButton* RecordToolBar::spec(const QString& name) const {
  for (const ToolButton& button : specs_)
    if (button.name == name) return &button;
  return nullptr;
}

QMenu* RecordToolBar::menuOf(ToolAction action) const {
  // The constructor enters a button for every row, so the lookup by spec.name finds one without a
  // null test.
  for (const ToolButton& spec : specs_)
    if (spec.action == action && spec.menu) return buttons_.value(spec.name)->menu();
  return nullptr;
}

// Both lists count in Browse mode only: with "editbtn" in disabledWhenEmpty, an empty table takes
// Edit away, while in Add or Edit mode usableIn alone decides, whatever empty and locked say.
QSet<QString> RecordToolBar::usable(Mode mode, EditKind editmode, bool empty, bool locked,
                                    const QStringList& disabledWhenEmpty,
                                    const QStringList& disabledWhenLocked) const {
  QSet<QString> names;
  for (const ToolButton& spec : specs_) {
    if (!spec.usableIn.contains(mode, editmode)) continue;
    if (mode == Mode::Browse && empty && disabledWhenEmpty.contains(spec.name)) continue;
    if (mode == Mode::Browse && locked && disabledWhenLocked.contains(spec.name)) continue;
    names.insert(spec.name);
  }
  return names;
}

void RecordToolBar::enableOnly(const QSet<QString>& enabled) {
  // Names in the set that have no button here are ignored, and an empty set disables the whole
  // bar.
  for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) it.value()->setEnabled(enabled.contains(it.key()));
}

void RecordToolBar::setFlat(bool flat) {
  for (QToolButton* button : std::as_const(buttons_)) button->setAutoRaise(flat);
}

}  // namespace tobrin

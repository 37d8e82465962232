/*
 * Turns menu entries and tool buttons into table operations and keeps the screen's mode in step
 * with them. An action that reads the record first commits what is still typed, and is dropped if
 * that fails. Handlers that change the mode set `mode_` and `editmode_` before calling the button
 * procedures, because those work out the usable buttons from these two fields. Moves and searches
 * end in showstatus, which loads the controls again from the table. Printing runs from
 * printbtnClick or PrintAll through printPages and printReportPages to printOrSave, with
 * `onlyRecNo_` carrying the single-record restriction along the way.
 */
#include "screens/machine/record_screen.h"

#include <algorithm>

#include <QSignalBlocker>
#include <QToolButton>

#include "data/table.h"
#include "reports/print_feedback.h"
#include "reports/table_report_source.h"
#include "screens/machine/control_rules.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/find_dialog.h"
#include "screens/machine/kinds/date_kind.h"
#include "screens/machine/shell.h"
#include "screens/machine/tool_bar.h"

namespace tobrin {

bool RecordScreen::settleTyped() { return binder_->commitTyped().ok(); }

bool RecordScreen::readsRecord(MenuEntry::Action action) {
  switch (action) {
    case MenuEntry::Action::PrintCurrent:
    case MenuEntry::Action::PrintAll:
    case MenuEntry::Action::PrintDocument:
    case MenuEntry::Action::Screen:
      return true;
    default:
      return false;
  }
}

// Open counts here but not among the menu actions: a tool button that opens a screen commits the
// typed text first, while a menu entry that opens one does not.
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
      // The tag has to be current before the dialog opens; if it cannot be selected, no dialog is
      // shown.
      if (!check(table_->selectTag(entry.target.toStdString()))) return;
      findbtnClick();
      break;
    case MenuEntry::Action::Find:
      findbtnClick();
      break;
    case MenuEntry::Action::Screen:
      menuEntryClick(entry.name);
      break;
    case MenuEntry::Action::PrintDocument:
      printDocument(entry.name);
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
      // editbtnClick takes its kind from this field and clears it, so it must be set immediately
      // before the call.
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

// --- handlers ---

void RecordScreen::addbtnClick() {
  if (findDialog_) findDialog_->hide();
  // Read before append moves the table off this record; abortbtnClick uses it to find the way
  // back.
  shownBeforeAdd_ = table_->recNo();
  // Add is set before the append so that the status bar already counts and names the new state; a
  // refused append puts Browse back and shows the status again.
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
    // Leaves the loop, not just the switch: the first value that cannot be written ends the
    // filling, but the new record stays open for the user.
    if (!check(written)) break;
  }
  // Written after the starting values, so the range's key wins if one of them names the same
  // field. Without the key the new record would not belong to the records this screen shows.
  if (definition_.range) check(table_->setText(definition_.range->field, rangeKey_));
  // showstatus ran before the append, so the controls need this second load to show the values
  // just written.
  check(binder_->load());
  addbuttons();
}

void RecordScreen::editbtnClick() {
  // Takes the kind and resets it in one step, so an edit started later without a kind of its own
  // does not inherit this one. It is used up even when the table refuses the edit.
  const EditKind kind = std::exchange(editKind_, EditKind());
  if (findDialog_) findDialog_->hide();
  // The mode changes only once the table has accepted the edit; on failure the screen stays as it
  // was.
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
  // `mode_` is only the screen's view, so the table's own state decides whether there is anything
  // to post. If the table has already left Edit and Insert, the screen returns to Browse to match
  // it.
  if (state != Table::State::Edit && state != Table::State::Insert) {
    check(Status::Error("The record was not saved: it was no longer being added or edited, so its changes are lost."));
    mode_ = Mode::Browse;
    editmode_ = {};
    browsebuttons();
    showstatus();
    return;
  }
  // The definition's check runs first, then beforePost, then the post itself. A failure at any of
  // them returns with mode and buttons untouched, so the user can correct the record and save
  // again.
  if (definition_.saveCheck && !check(definition_.saveCheck(*table_))) return;
  if (!check(beforePost()) || !check(table_->post())) return;
  // The record is already posted here, so a failed refresh is reported but does not keep the
  // screen in Add or Edit.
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
  // The Erase rules run after the cancel and with the mode already Browse, so their tests see the
  // restored record rather than the dropped changes.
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
  // Only the delete button asks; abortbtnClick reaches deletecurrent without this question.
  if (definition_.deleteSteps.confirm && !confirm(definition_.texts.deleteConfirm)) return;
  if (!deletecurrent()) return;
  mode_ = Mode::Browse;
  editmode_ = {};
  showstatus();
  browsebuttons();
}

// Tests for the end before moving, unlike step, which tests after. With end messages off the move
// is made even when the table is already there, and nothing is said.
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
  // The message comes after the move and the new status, so the user is told about the record now
  // shown.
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
  // A search moves to another record, so it is not offered while one is being added or edited.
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
  // Built at the first search and then kept. Until then the pointer is null, which is why the
  // other handlers test it before hiding the dialog. The screen is its parent, so Qt deletes it
  // with the screen.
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
  // Case is ignored and the beginning of a value is enough, so "ro" can find "Rover". The field
  // searched is the one setpreferences chose.
  const bool found = table_->locate(findfield_, text.toStdString(), {.caseInsensitive = true, .partialKey = true});
  showstatus();
  if (!found) {
    playsound();
    information(definition_.texts.noMatch);
  }
  // The tag is dropped only after the search has used it, and whether or not a match was found.
  if (definition_.findClearsTag && !table_->selectedTag().empty()) check(table_->selectTag({}));
}

void RecordScreen::memobtnClick() {
  QWidget* memo = binder_->widget(definition_.memoName);
  if (!memo) return;
  QToolButton* memobtn = nullptr;
  for (const ToolButton& spec : definition_.toolBar)
    if (spec.action == ToolAction::Memo) memobtn = toolbar_->button(spec.name);
  // A checkable button has already changed its state by the time this runs, so that state is what
  // the user wants. With a plain button, or none, the memo's present visibility is reversed
  // instead.
  bool show = memobtn && memobtn->isCheckable() ? memobtn->isChecked() : !memo->isVisible();
  if (definition_.memoStaysShown) {
    // Once shown the memo stays, and its button stays pressed.
    show = true;
    if (memobtn && memobtn->isCheckable()) {
      // Without the blocker, setChecked would emit the button's toggled signal and could start
      // this handler again.
      const QSignalBlocker quiet(memobtn);
      memobtn->setChecked(true);
    }
  }
  memo->setVisible(show);
  if (show) memo->raise();
  // The focus moves only when the memo is hidden, and only if the definition names a control that
  // exists.
  if (QWidget* next = show ? nullptr : binder_->widget(definition_.memoHiddenFocus)) next->setFocus();
}

void RecordScreen::helpbtnClick() { openScreen(definition_.helpForm); }
void RecordScreen::mailbtnClick() { openScreen(definition_.mailForm); }

void RecordScreen::printbtnClick() {
  // A list report prints the record shown alone; a one-record-per-page report prints the
  // page at its place in the report's order (its record number only in file order).
  if (definition_.report.list && table_->recNo() > 0) {
    // reportOrder reads this field while the pages are printed. It must be back at 0 afterwards,
    // or the next report would also be limited to this record.
    onlyRecNo_ = table_->recNo();
    printPages(1, 1);
    onlyRecNo_ = 0;
    return;
  }
  TableReportSource source(*table_, reportOrder());
  // indexOf counts from 0 and pages from 1: index 4 gives page 5. A result of -1 gives 0, which is
  // raised to page 1.
  const int64_t page = std::max(1, source.indexOf(table_->recNo()) + 1);
  printPages(page, page);
}

ReportOrder RecordScreen::reportOrder() const {
  return {.tag = definition_.report.tag, .sortField = definition_.report.sortField, .onlyRecNo = onlyRecNo_};
}

void RecordScreen::printPages(int64_t first, int64_t last) {
  // A screen without a report layout prints nothing, silently.
  if (!definition_.report.layout) return;
  ReportLayout report = definition_.report.layout(dogdef());
  printReportPages(report, first, last);
}

void RecordScreen::exitbtnClick() { close(); }

void RecordScreen::printDocument(const QString&) {}

void RecordScreen::printReportPages(ReportLayout& report, int64_t first, int64_t last) {
  // A new source is built for each print, so it takes the order and the `onlyRecNo_` in force at
  // that moment.
  TableReportSource source(*table_, reportOrder());
  printOrSave(report, source, PageRange{int(first), int(last)});
}

void RecordScreen::printOrSave(ReportLayout& report, ReportSource& source, PageRange range) {
  if (savingPdf_)
    savePdfAndTell(report, source, range, this);
  else
    printAndTell(report, source, range, this);
}

}  // namespace tobrin

/*
 * Holds the shared procedures that bring the screen into line with its table, mode and
 * preferences. showstatus reloads the controls, fills the status bar, applies the rules and
 * refreshes the worked-out texts, in that order. setButtonsForState derives both the usable
 * buttons and the editable controls from `mode_` and `editmode_`, so callers set those first.
 * setpreferences puts the screen into its opening state, and userChangedField runs the
 * computations and rules that depend on a field.
 */
#include "screens/machine/record_screen.h"

#include <optional>

#include <QLabel>

#include "data/data_module.h"
#include "data/lock_state.h"
#include "data/table.h"
#include "screens/machine/computed_fields.h"
#include "screens/machine/control_rules.h"
#include "screens/machine/delete_steps.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/shell.h"
#include "screens/machine/status_panels.h"
#include "screens/machine/tool_bar.h"
#include "ui/named.h"

namespace tobrin {
namespace {

// A flag of "dogdef": "y" true, "n" false, anything else neither.
std::optional<bool> flag(const Table& table, const char* field) {
  // The comparison is exact: "Y" or an empty value counts as neither, and the caller then applies
  // its own default.
  const std::string value = table.text(field);
  if (value == "y") return true;
  if (value == "n") return false;
  return std::nullopt;
}

}  // namespace

// --- the seven procedures ---

void RecordScreen::playsound() {
  // The SOUND preference is consulted only on screens that follow it; the others always ask for
  // the sound.
  if (definition_.soundFollowsPreference && dogdef().text("SOUND") != "y") return;
  shell_.playSound(QString::fromStdString(dogdef().text("SOUND_NAME")));
}

bool RecordScreen::showstatus() {
  // A failed load is reported and becomes the return value, but the status bar, rules and texts
  // are still brought up to date.
  const bool shown = check(binder_->load());
  // Within a range the record numbers of the file would skip about; the records count from 1.
  const int64_t number = definition_.range ? table_->position() + 1 : table_->recNo();
  const QString position = recordPosition(definition_.statusBar, number, table_->recordCount(), mode_ == Mode::Add);
  statusbar_->show(definition_.statusBar, [&](const QString& key) -> QString {
    if (key == "name") return definition_.statusName;
    if (key == "mode") return modeText(mode_);
    if (key == "editmode") return editmode_.text();
    if (key == "position") return position;
    return statusValue(key);
  });
  applyRules(ControlRule::Showstatus);
  showWorkedOutTexts();
  return shown;
}

void RecordScreen::showWorkedOutTexts() {
  for (const FixedText& text : definition_.fixedTexts)
    if (text.value)
      if (auto* label = findChild<QLabel*>(text.name)) setValueText(label, text.value(*table_, data_));
}

void RecordScreen::setpreferences() {
  mode_ = Mode::Browse;
  editmode_ = {};
  // The default comes first; the name mode below may replace it with the call-name field.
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
    // For a value that is neither "y" nor "n", a screen that is not strict shows the bar. A strict
    // one leaves `visible` empty, so both the bar and the window size stay as they are.
    if (!visible && !applied.statusBarStrict) visible = true;
    if (visible) {
      statusbar_->setVisible(*visible);
      // The height follows the bar, so hiding it leaves no empty strip: with the default sizes the
      // window goes from 377 to 358.
      setFixedSize(definition_.width, *visible ? definition_.height : definition_.heightWithoutStatusBar);
    }
  }
  if (applied.nameMode) {
    // Kept as an optional because the rules receive it too: empty means that the preference gave
    // no answer, which Find treats like registered names.
    callNames_ = flag(prefs, "REG_NAME");
    if (callNames_.value_or(false) && !definition_.callNameFindField.empty())
      findfield_ = definition_.callNameFindField;
  }
  // Comes last because the rules read `callNames_`, the mode and the edit kind set above.
  applyRules(ControlRule::Opening);
}

void RecordScreen::applyHints(bool on) {
  for (const auto& [name, hint] : definition_.hints) {
    // An empty tool tip switches the hint off; names without a widget are skipped.
    if (auto* widget = findChild<QWidget*>(name)) widget->setToolTip(on ? hint : QString());
  }
}

void RecordScreen::setButtonStates(const QSet<QString>& enabled) {
  // The copy is only ever narrowed, so nothing here can enable a button the caller left out.
  QSet<QString> usable = enabled;
  // A help or mail button whose form the shell does not offer would do nothing.
  for (const ToolButton& spec : toolbar_->specs()) {
    if (spec.action == ToolAction::Help && !offers(definition_.helpForm)) usable.remove(spec.name);
    if (spec.action == ToolAction::Mail && !offers(definition_.mailForm)) usable.remove(spec.name);
    if (spec.action == ToolAction::Open && !offers(spec.target)) usable.remove(spec.name);
    // Both conditions must hold: the screen is in one of the listed states and the preference has
    // exactly the given value.
    if (spec.offWhen && spec.offWhen->states.contains(mode_, editmode_) &&
        dogdef().text(spec.offWhen->preference) == spec.offWhen->value)
      usable.remove(spec.name);
  }
  toolbar_->enableOnly(usable);
}

void RecordScreen::setButtonsForState() {
  QSet<QString> usable = toolbar_->usable(mode_, editmode_, table_->recordCount() == 0, locked(),
                                          definition_.disabledWhenEmpty, definition_.disabledWhenLocked);
  // With an empty key a new record could not be tied to the range, so every Add button is taken
  // out, whatever its name.
  if (definition_.range && rangeKey_.empty())
    for (const ToolButton& spec : definition_.toolBar)
      if (spec.action == ToolAction::Add) usable.remove(spec.name);
  setButtonStates(usable);
  // The controls follow the same mode as the buttons, so what can be typed into always matches
  // what can be saved or erased.
  binder_->setEditable(mode_, editmode_);
}

bool RecordScreen::locked() const { return editingLocked(data_.Dogsec); }

void RecordScreen::browsebuttons() { setButtonsForState(); }
void RecordScreen::addbuttons() { setButtonsForState(); }
void RecordScreen::editbuttons() { setButtonsForState(); }

bool RecordScreen::deletecurrent() {
  // The callback lets the delete steps return the screen to Browse and redraw it while the
  // deletion is still under way.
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
  // Fields are reloaded before the outcome is checked, so anything written ahead of a failure
  // still appears in its control.
  for (const std::string& target : written) check(binder_->loadField(target));
  check(computed);
  rules_->applyAfterChangeOf(field, input);
  // Computed fields count as changed too, so rules waiting on them run as if the user had typed
  // the value. They come after the load, when the controls already show it.
  for (const std::string& target : written) rules_->applyAfterChangeOf(target, input);
  fieldChanged(field);
}

}  // namespace tobrin

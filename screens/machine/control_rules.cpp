/*
 * Shows, enables or rewords a screen's controls according to rules tested against the caller's
 * input. The public methods differ only in how they pick rules: by moment, by name, by changed
 * field or by newly built controls. Each picked rule then goes through the same private step, in
 * listed order.
 */
#include "screens/machine/control_rules.h"

#include <algorithm>

#include <QLabel>
#include <QWidget>

#include "screens/machine/field_binder.h"
#include "ui/named.h"

namespace tobrin {

ControlRules::ControlRules(const std::vector<ControlRule>& rules, QWidget* owner, const FieldBinder& binder,
                           std::function<bool(const QString&)> builtLater)
    : rules_(rules), owner_(owner), binder_(binder), builtLater_(std::move(builtLater)) {}

// Moments are bit flags, so one rule can serve several of them.
void ControlRules::apply(ControlRule::Moment moment, const RuleInput& input) const {
  for (const ControlRule& rule : rules_)
    if (rule.moments & moment) applyRule(rule, input);
}

void ControlRules::apply(const QString& named, const RuleInput& input) const {
  for (const ControlRule& rule : rules_)
    if ((rule.moments & ControlRule::Named) && rule.named.contains(named)) applyRule(rule, input);
}

void ControlRules::applyAfterChangeOf(const std::string& field, const RuleInput& input) const {
  for (const ControlRule& rule : rules_) {
    const bool follows = std::any_of(rule.afterChangeOf.begin(), rule.afterChangeOf.end(), [&](const std::string& f) {
      return QString::fromStdString(f).compare(QString::fromStdString(field), Qt::CaseInsensitive) == 0;
    });
    if (follows) applyRule(rule, input);
  }
}

// Catches up controls built after the opening rules ran. A matching rule is applied to all its
// controls, not just the new ones.
void ControlRules::applyTo(const std::vector<FieldBinding>& built, const RuleInput& input) const {
  for (const ControlRule& rule : rules_) {
    const bool names = std::any_of(built.begin(), built.end(),
                                   [&](const FieldBinding& b) { return rule.controls.contains(b.objectName); });
    if (names && (rule.moments & (ControlRule::Opening | ControlRule::Showstatus))) applyRule(rule, input);
  }
}

void ControlRules::applyRule(const ControlRule& rule, const RuleInput& input) const {
  const std::optional<bool> on = rule.test(input);
  // No answer differs from false: the controls stay as they are.
  if (!on) return;
  for (const QString& name : rule.controls) {
    QWidget* control = binder_.widget(name);
    // Lets a rule name widgets that are not bound to a field, found by object name under the
    // owner.
    if (!control) control = owner_->findChild<QWidget*>(name);
    // A control still to be built is passed over quietly; applyTo covers it later.
    if (!control && builtLater_ && builtLater_(name)) continue;
    Q_ASSERT_X(control, "ControlRules", "a rule names no control of the screen");
    if (!control) continue;
    if (rule.sets == ControlRule::Sets::Text) {
      // The first text stands for true, the second for false.
      if (auto* label = qobject_cast<QLabel*>(control)) setValueText(label, rule.texts.value(*on ? 0 : 1));
      continue;
    }
    // The box's own label follows it, so hiding a box leaves no stray caption.
    for (QWidget* widget : {control, binder_.label(name)}) {
      if (!widget) continue;
      if (rule.sets == ControlRule::Sets::Visible)
        widget->setVisible(*on);
      else
        widget->setEnabled(*on);
    }
  }
}

}  // namespace tobrin

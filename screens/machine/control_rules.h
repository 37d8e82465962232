#pragma once
// Applies a screen's ControlRules: shows, hides, enables or disables the controls a rule
// names (a bound control's label follows it) at the moments the rule lists.

#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "screens/machine/screen_definition.h"

class QWidget;

namespace tobrin {

class FieldBinder;

class ControlRules {
 public:
  // builtLater names the controls the screen builds later (the boxes of a tab page not
  // shown yet): a rule passes over them until applyTo() is given them.
  ControlRules(const std::vector<ControlRule>& rules, QWidget* owner, const FieldBinder& binder,
               std::function<bool(const QString&)> builtLater = {});

  void apply(ControlRule::Moment moment, const RuleInput& input) const;
  void apply(const QString& named, const RuleInput& input) const;
  void applyAfterChangeOf(const std::string& field, const RuleInput& input) const;
  // The rules of the opening and of showstatus that name any of these controls, just built.
  void applyTo(const std::vector<FieldBinding>& built, const RuleInput& input) const;

 private:
  void applyRule(const ControlRule& rule, const RuleInput& input) const;

  const std::vector<ControlRule>& rules_;
  QWidget* owner_;
  const FieldBinder& binder_;
  std::function<bool(const QString&)> builtLater_;
};

}  // namespace tobrin

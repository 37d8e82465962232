#pragma once
// Applies a screen's ControlRules: shows, hides, enables or disables the controls a rule
// names (a bound control's label follows it) at the moments the rule lists.

#include <string>
#include <vector>

#include "screens/screen_definition.h"

class QWidget;

namespace tobrin {

class FieldBinder;

class ControlRules {
 public:
  ControlRules(const std::vector<ControlRule>& rules, QWidget* owner, const FieldBinder& binder);

  void apply(ControlRule::Moment moment, const RuleInput& input) const;
  void apply(const QString& named, const RuleInput& input) const;
  void applyAfterChangeOf(const std::string& field, const RuleInput& input) const;

 private:
  void applyRule(const ControlRule& rule, const RuleInput& input) const;

  const std::vector<ControlRule>& rules_;
  QWidget* owner_;
  const FieldBinder& binder_;
};

}  // namespace tobrin

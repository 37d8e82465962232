#pragma once
// The one place that picks a control's kind from its binding (and, for text boxes, from the
// field: a box over a number field is a number box).

#include <memory>

#include "screens/machine/kinds/bound_control.h"

namespace tobrin {

struct FieldSpec;

// field may be null (a field the schema does not declare); text boxes then have no length
// limit.
std::unique_ptr<BoundControl> makeControl(const FieldBinding& binding, const FieldSpec* field, BindingHost& host,
                                          QWidget* parent);

}  // namespace tobrin

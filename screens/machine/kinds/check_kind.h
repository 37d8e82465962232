#pragma once
// A check box over a flag field: checked "y", unchecked "n". Outside editing a click is
// undone (and, by the binding, sounds or refuses).

#include "screens/machine/kinds/bound_control.h"

namespace tobrin {

class CheckControl : public BoundControl {
 public:
  CheckControl(FieldBinding binding, BindingHost& host, QWidget* parent);

  Status load() override;
  Status store(bool naming) override;
};

}  // namespace tobrin

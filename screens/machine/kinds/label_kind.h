#pragma once
// The text of a field shown as a label that reports clicks (RecordScreen::controlClick).

#include <QLabel>

#include "screens/machine/kinds/bound_control.h"

namespace tobrin {

class LabelControl : public BoundControl {
 public:
  LabelControl(FieldBinding binding, BindingHost& host, QWidget* parent);
  Status load() override;
};

}  // namespace tobrin

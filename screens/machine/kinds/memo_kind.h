#pragma once
// A multi-line text bound to a memo (or text) field; stores as the user types.

#include "screens/machine/kinds/bound_control.h"

namespace tobrin {

class MemoControl : public BoundControl {
 public:
  MemoControl(FieldBinding binding, BindingHost& host, QWidget* parent);

  Status load() override;
  Status store(bool naming) override;
  void setEditable(bool editable) override;

 private:
  bool loading_ = false;
};

}  // namespace tobrin

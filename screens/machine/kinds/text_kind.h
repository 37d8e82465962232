#pragma once
// One-line text boxes: an edit box as wide as its field that stores as the user types, and
// the read-only display of a field, out of the tab order.

#include "screens/machine/kinds/bound_control.h"

namespace tobrin {

struct FieldSpec;

class TextControl : public BoundControl {
 public:
  // display: read-only, unframed, out of the tab order, never stored.
  TextControl(FieldBinding binding, BindingHost& host, const FieldSpec* field, bool display, QWidget* parent);

  Status load() override;
  Status store(bool naming) override;
  void setEditable(bool editable) override;

 private:
  bool display_;
};

}  // namespace tobrin

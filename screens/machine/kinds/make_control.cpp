/*
 * Builds the control for a binding and hands it to the caller, who owns it. Kinds that name a
 * class map straight to it, while Edit and Display also weigh the field's declared type to choose
 * between a number box and a text box. The binding is copied into the new control, but the host is
 * held by reference and a number control keeps the field pointer, so both must outlive the
 * control.
 */
#include "screens/machine/kinds/make_control.h"

#include "data/schema.h"
#include "screens/machine/kinds/check_kind.h"
#include "screens/machine/kinds/date_kind.h"
#include "screens/machine/kinds/fixed_kind.h"
#include "screens/machine/kinds/label_kind.h"
#include "screens/machine/kinds/lookup_kind.h"
#include "screens/machine/kinds/memo_kind.h"
#include "screens/machine/kinds/number_kind.h"
#include "screens/machine/kinds/picture_kind.h"
#include "screens/machine/kinds/text_kind.h"

namespace tobrin {
namespace {

// A null field counts as not numeric, so an Edit or Display binding on an undeclared field gets a
// text box.
bool numericField(const FieldSpec* field) {
  return field && (field->type == FieldType::SmallInt || field->type == FieldType::Float ||
                   field->type == FieldType::Currency);
}

bool currencyField(const FieldSpec* field) { return field && field->type == FieldType::Currency; }

}  // namespace

std::unique_ptr<BoundControl> makeControl(const FieldBinding& binding, const FieldSpec* field, BindingHost& host,
                                          QWidget* parent) {
  using Values = NumberControl::Values;
  switch (binding.kind) {
    case ControlKind::Edit:
      // A number typed through its intermediate forms ("-", "1,") is read only when whole.
      if (numericField(field))
        return std::make_unique<NumberControl>(binding, host, field, currencyField(field), Values::Any, false, parent);
      return std::make_unique<TextControl>(binding, host, field, false, parent);
    case ControlKind::Number:
      // Money stays off here even over a Currency field, so the value is read and written as a
      // plain number, not as cents.
      return std::make_unique<NumberControl>(binding, host, field, false, Values::Any, false, parent);
    case ControlKind::Whole:
      return std::make_unique<NumberControl>(binding, host, field, false, Values::Count, false, parent);
    case ControlKind::Money:
      // Money is on whatever the field's type: over a field that is not Currency the control
      // converts, so a stored 12.5 is handled as 1250 cents.
      return std::make_unique<NumberControl>(binding, host, field, true, Values::Any, false, parent);
    case ControlKind::Display:
      // A binding with a link goes to TextControl, which loads through fieldText(); NumberControl
      // reads the field straight from table().
      if (numericField(field) && !binding.link)
        return std::make_unique<NumberControl>(binding, host, field, currencyField(field), Values::Any, true, parent);
      return std::make_unique<TextControl>(binding, host, field, true, parent);
    case ControlKind::Memo:
      return std::make_unique<MemoControl>(binding, host, parent);
    case ControlKind::Check:
      return std::make_unique<CheckControl>(binding, host, parent);
    case ControlKind::Lookup:
      return std::make_unique<LookupControl>(binding, host, parent);
    case ControlKind::Fixed:
      return std::make_unique<FixedControl>(binding, host, parent);
    case ControlKind::Date:
      return std::make_unique<DateControl>(binding, host, field, false, parent);
    case ControlKind::DayPicker:
      return std::make_unique<DateControl>(binding, host, field, true, parent);
    case ControlKind::Picture:
      return std::make_unique<PictureControl>(binding, host, parent);
    case ControlKind::Label:
      return std::make_unique<LabelControl>(binding, host, parent);
  }
  // Reached only when kind holds a value that no case names.
  return nullptr;
}

}  // namespace tobrin

#pragma once
// One bound control of one kind. A kind knows how to build its control, show the field of
// the current record in it, write what the user chose back into the field, tell whether the
// user has typed something not stored yet, and follow the screen's editability. The binder
// (field_binder.h) holds the controls of a screen and drives them through this interface;
// make_control.h is the one place that picks the kind of a binding.

#include <string>

#include <QString>

#include "data/status.h"
#include "screens/machine/field_binding.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace tobrin {

class BoundControl;
class DataModule1;
class LookupList;
class Table;

// What a control asks of the binder that holds it.
class BindingHost {
 public:
  virtual Table& table() = 0;
  virtual DataModule1& data() = 0;
  // The table is being added to or edited, so a change may be stored.
  virtual bool editing() const = 0;
  // The user finished a change: the binder stores it, or refuses it with a message (a typed
  // text stays in its box).
  virtual bool userChanged(BoundControl& control) = 0;  // true when stored
  // The user typed into a box that stores when left: the record follows a text that is a
  // whole value at once, so nothing reads a value other than what the box shows; a text
  // that is not one yet is pending, told when the box is left or an action needs the record.
  virtual void typing(BoundControl& control) = 0;
  // A date picker or a drop-down closed up; picked is false when the user chose nothing.
  virtual void closedUp(BoundControl& control, bool picked) = 0;
  // A press in Browse mode on a control whose InBrowse is Sound or Refuse.
  virtual void browsePress(BoundControl& control) = 0;
  virtual void clicked(BoundControl& control) = 0;
  // The shared list of a lookup drop-down (one per listed table and field).
  virtual LookupList* list(const std::string& table, const std::string& field) = 0;
  // The binding's field of the record its link finds in another table (FieldBinding::link),
  // "" when no record has the key.
  virtual std::string linkedText(const FieldBinding& binding) = 0;

 protected:
  ~BindingHost() = default;
};

class BoundControl {
 public:
  BoundControl(FieldBinding binding, BindingHost& host) : binding_(std::move(binding)), host_(host) {}
  virtual ~BoundControl() = default;
  BoundControl(const BoundControl&) = delete;
  BoundControl& operator=(const BoundControl&) = delete;

  const FieldBinding& binding() const { return binding_; }
  QWidget* widget() const { return widget_; }
  QLabel* label() const { return label_; }
  void setLabel(QLabel* label) { label_ = label; }
  // How messages name the control: its caption, else its object name.
  QString caption() const { return binding_.caption.isEmpty() ? binding_.objectName : binding_.caption; }

  // Shows the field of the current record (empty on a closed or empty table).
  virtual Status load() = 0;
  // Writes the control's value into the field; the table is being added to or edited. A
  // value that cannot be stored is refused with a message that `naming` prefixes with the
  // control's caption, and nothing is written.
  virtual Status store(bool naming) {
    (void)naming;
    return Status::Ok();
  }
  // The user has typed a text the control has not stored yet (it stores on leaving).
  virtual bool hasTyped() const { return false; }
  // Whether a typed text refused on leaving stays for the user to mend (a date), rather than
  // the control showing the record again (a drop-down, which shows only what its list holds).
  // Before a save a refused text always stays.
  virtual bool keepsRefusedText() const { return true; }
  // After a refusal: the focus in the control, the refused text selected.
  virtual void focusRefused();
  // Read-only outside editing, editable inside it.
  virtual void setEditable(bool editable) { (void)editable; }
  // Whether the control shows that field of the record (a day picker never does).
  virtual bool shows(const std::string& field) const { return binding_.field == field; }
  // Puts `text` into the control as the user's own choice, not stored yet (the binder then
  // stores it as it stores what the user chose); false for a kind that offers no choice
  // and for a control closed to the user's changes in this mode.
  virtual bool choose(const QString& text) {
    (void)text;
    return false;
  }

 protected:
  // Names the control from the binding and places it; every kind calls this once.
  void setWidget(QWidget* widget);
  // A press of the left mouse button on the widget calls the host's clicked().
  void reportClicks();
  // A display of a value the user does not type: read-only, out of the tab order, without a
  // frame and on the window's colour, so it reads as a value and not as a box to type in;
  // red when the binding asks for it.
  void showAsDisplay(QLineEdit* edit) const;
  // "Born: 'soon' is not a date; ..." when naming, else the detail alone.
  Status refusal(const QString& detail, bool naming) const;
  Table& table() const;
  BindingHost& host() const { return host_; }
  // The text of the field shown: of the main record, or of the linked record.
  std::string fieldText() const;

 private:
  FieldBinding binding_;
  BindingHost& host_;
  QWidget* widget_ = nullptr;
  QLabel* label_ = nullptr;
};

}  // namespace tobrin

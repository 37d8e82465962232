#pragma once
// Number, money and whole-number boxes (and a number field shown read-only): the text is
// the user's until they leave the box or press Enter, when it is stored; an amount shows in
// the locale's currency form while the box is not being typed into.

#include <optional>

#include <QLineEdit>

#include "screens/machine/kinds/bound_control.h"

namespace tobrin {

struct FieldSpec;

// Box for a number or an amount of money. The text is the user's until they leave the box
// or press Enter (committed()).
class NumberBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumberBox(bool money, QWidget* parent = nullptr);
  bool isMoney() const { return money_; }
  // The stored value: a number, or for money a whole count of cents; nullopt: empty.
  void showNumber(std::optional<double> value);
  // The typed text read as a number (money: in cents, rounded); the outer nullopt means the
  // text is neither empty nor a number.
  std::optional<std::optional<double>> typedValue() const;
  bool isTyped() const { return typed_; }

 signals:
  void committed();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void showValue(bool editing);

  bool money_;
  bool typed_ = false;
  std::optional<double> value_;
};

class NumberControl : public BoundControl {
 public:
  enum class Values {
    Any,    // any number (a small integer field still refuses fractions)
    Count,  // whole numbers of 0 or more: refuses fractions and negative numbers
  };
  // display: read-only, out of the tab order, never stored.
  NumberControl(FieldBinding binding, BindingHost& host, const FieldSpec* field, bool money, Values values,
                bool display, QWidget* parent);

  Status load() override;
  Status store(bool naming) override;
  bool hasTyped() const override;
  void focusRefused() override;
  void setEditable(bool editable) override;

 private:
  NumberBox* box() const;
  bool currencyField() const;

  const FieldSpec* field_;
  Values values_;
  bool display_;
  bool wholeField_;
};

}  // namespace tobrin

#pragma once
// A drop-down with a fixed list of entries. A stored value that is not among them still
// shows, marked, and stays as it is unless the user picks an entry.

#include <QComboBox>

#include "screens/machine/kinds/bound_control.h"
#include "screens/machine/kinds/not_in_list.h"

namespace tobrin {

// A fixed list that, while refusing, does not drop down and tells refused() instead.
class FixedBox : public QComboBox {
  Q_OBJECT
 public:
  explicit FixedBox(QWidget* parent = nullptr);
  void setRefusing(bool refusing) { refusing_ = refusing; }
  void showPopup() override;

 signals:
  void refused();

 private:
  bool refusing_ = false;
};

class FixedControl : public BoundControl {
 public:
  FixedControl(FieldBinding binding, BindingHost& host, QWidget* parent);

  Status load() override;
  Status store(bool naming) override;
  void setEditable(bool editable) override;

 private:
  FixedBox* box() const { return static_cast<FixedBox*>(widget()); }
  NotInListMark mark_;
};

}  // namespace tobrin

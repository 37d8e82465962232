#pragma once
// FieldBinder: the one place where bound controls meet the table. A screen hands it a
// table of FieldBinding rows; it creates each control through createFieldWidget, loads
// every control from the current record on load(), and writes a control's value back into
// its field when the user changes it, but only while the table is being edited or appended
// to. Outside editing the controls are read-only and a change the user makes anyway (a
// check box click, a drop-down pick) is undone from the record.
//
// Date boxes and lookup drop-downs report their close-up through the close-up handler,
// which decides whether the picked value is stored (see RecordScreen).

#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "data/status.h"
#include "screens/field_binding.h"

class QWidget;

namespace tobrin {

class DataModule1;
class Table;

class FieldBinder : public QObject {
  Q_OBJECT
 public:
  // Errors of a write (a value the table refuses, a date that is not one) are shown in an
  // error box parented to owner.
  FieldBinder(DataModule1& data, Table& table, QWidget* owner);
  ~FieldBinder() override;

  // Creates the controls of the rows as children of parent and binds them.
  void add(const std::vector<FieldBinding>& bindings, QWidget* parent);

  QWidget* widget(const QString& objectName) const;
  const FieldBinding* binding(const QString& objectName) const;

  // Every control from the current record (empty values on a closed or empty table). A
  // picture that cannot be shown stops the loading and returns the reason.
  Status load();
  Status load(const FieldBinding& binding);

  // Read-only outside editing, editable inside it.
  void setEditable(bool editable);

  // The control's value into its field; refused (nothing written) when the table is not
  // being edited or appended to. A lookup store also moves the listed table onto the
  // chosen entry.
  Status store(const FieldBinding& binding);

  using CloseUpHandler = std::function<void(const FieldBinding&)>;
  void setCloseUpHandler(CloseUpHandler handler) { closeUp_ = std::move(handler); }

 private:
  struct Bound;
  void connectControl(Bound& bound);
  void userChanged(Bound& bound);
  void fillLookup(Bound& bound);
  bool tableEditing() const;

  DataModule1& data_;
  Table& table_;
  QWidget* owner_;
  std::vector<std::unique_ptr<Bound>> bound_;
  CloseUpHandler closeUp_;
  bool editable_ = false;
  bool loading_ = false;
};

}  // namespace tobrin

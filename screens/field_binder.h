#pragma once
// FieldBinder: the one place where bound controls meet the table. A screen hands it a
// table of FieldBinding rows; it creates each control through createFieldWidget (with its
// label, on the panel or tab page named), loads every control from the current record on
// load(), and writes a control's value back into its field when the user changes it, but
// only while the table is being edited or appended to. Outside editing the controls are
// read-only and a change the user makes anyway (a check box click, a pick) is undone.
//
// Text boxes store as the user types; number and money boxes when the user leaves them or
// presses Enter, and commitTyped() reads what is still being typed before a save. Lookup
// drop-downs list a LookupList filled once by fillLists(); date boxes and drop-downs report
// their close-up through the hooks, which decide whether the pick is stored (RecordScreen).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "data/status.h"
#include "screens/field_binding.h"

class QWidget;

namespace tobrin {

class DataModule1;
class LookupList;
class Table;

class FieldBinder : public QObject {
  Q_OBJECT
 public:
  // What the binder asks of its screen. Every hook may be left empty.
  struct Hooks {
    // A date picker or a drop-down closed up; picked is false when the user chose nothing.
    std::function<void(const FieldBinding&, bool picked)> closedUp;
    // A press in Browse mode on a control whose InBrowse is Sound or Refuse.
    std::function<void(const FieldBinding&)> browsePress;
    // The user changed the field through a control (after it was stored).
    std::function<void(const std::string& field)> changed;
    // A Label control was clicked.
    std::function<void(const FieldBinding&)> clicked;
  };

  // Errors of a write (a value the table refuses, a date that is not one) are shown in an
  // error box parented to owner.
  FieldBinder(DataModule1& data, Table& table, QWidget* owner);
  ~FieldBinder() override;

  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // Creates the controls of the rows and binds them: on the widget that a row's parent
  // names (looked up in the owner window), otherwise on parent.
  void add(const std::vector<FieldBinding>& bindings, QWidget* parent);

  QWidget* widget(const QString& objectName) const;
  QWidget* label(const QString& objectName) const;  // the label created beside it, or null
  const FieldBinding* binding(const QString& objectName) const;
  // The controls bound to a field (several controls may show one field).
  std::vector<const FieldBinding*> bindingsOf(const std::string& field) const;

  // Reads the lists of every lookup drop-down from their (open) list tables, and shows
  // the record's values against them again.
  void fillLists();
  // Empties the lists and leaves their reading to fillLists() or to the first drop-down
  // that needs its list (opened, typed into, stored from); until then the drop-downs show
  // the record's values as they are, unmarked. `openTables` runs first when they are read.
  void fillListsLater(std::function<void()> openTables = {});
  // Reads the lists left for later, if none needed them yet.
  void ensureListsFilled();
  LookupList* list(const std::string& table, const std::string& field) const;

  // Every control from the current record (empty values on a closed or empty table). A
  // picture that cannot be shown does not stop the others; the first failure is returned.
  Status load();
  Status load(const FieldBinding& binding);
  Status loadField(const std::string& field);

  // Read-only outside editing; inside it, editable where the state (the mode, or the mode
  // and its edit kind: "Edit Desc") is one of a control's FieldBinding::editableIn.
  void setEditable(bool editable, const QString& state = {});

  // The control's value into its field; refused (nothing written) when the table is not
  // being edited or appended to. A lookup store also moves the listed table onto the entry.
  Status store(const FieldBinding& binding);
  // As store, as the user's own change: the field's other controls show the new value and
  // the changed hook runs.
  Status storeFromUser(const FieldBinding& binding);

  // Stores what is still being typed into number and money boxes. A text that is not a
  // number returns the message naming the box and leaves the focus in it.
  Status commitTyped();

 private:
  struct Bound;
  Bound* find(const QString& objectName) const;
  // Loads every one of them; the first failure is returned, the others still load.
  Status loadEach(const std::vector<const FieldBinding*>& bindings);
  void connectControl(Bound& bound);
  void userChanged(Bound& bound);
  void pickedFromList(Bound& bound, int row);
  void numberCommitted(Bound& bound);
  Status storeNumber(Bound& bound);
  void afterStore(Bound& bound);
  // The fields the binding copies from the record its list stands on, after a pick.
  Status copyPicked(const FieldBinding& binding);
  bool tableEditing() const;

  DataModule1& data_;
  Table& table_;
  QWidget* owner_;
  std::vector<std::unique_ptr<Bound>> bound_;
  std::map<std::pair<std::string, std::string>, LookupList*> lists_;
  Hooks hooks_;
  bool editable_ = false;
  QString state_;
  bool loading_ = false;
  bool committing_ = false;
};

}  // namespace tobrin

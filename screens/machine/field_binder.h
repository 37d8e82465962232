#pragma once
// FieldBinder: the one place where bound controls meet the table. A screen hands it a
// table of FieldBinding rows; it creates each control through makeControl (with its label,
// on the panel or tab page named), loads every control from the current record on load(),
// and writes a control's value back into its field when the user changes it, but only while
// the table is being edited or appended to. Outside editing the controls are read-only and
// a change the user makes anyway (a check box click, a pick) is undone.
//
// The record follows every box as it is typed into: text boxes store each change; number,
// date and drop-down boxes store a text as soon as it is a whole value and hold one that is
// not yet (a pending text) until the user leaves them. Every action that reads the record
// (a change through another control, a click on a label, the screen's tool buttons and
// menus) first settles what is still typed, so none reads a value other than what its box
// shows: a pending text stops it with one message naming the box, and stays in its box, the
// focus there, until the user mends it. Lookup drop-downs list a LookupList filled once by
// fillLists(); date boxes and drop-downs report their close-up through the hooks, which
// decide whether a picked day is stored (RecordScreen). Controls over a linked record find
// it through a map of its keys.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "data/status.h"
#include "screens/machine/field_binding.h"
#include "screens/machine/kinds/bound_control.h"

class QWidget;

namespace tobrin {

class DataModule1;
class LookupList;
class Table;

class FieldBinder : public QObject, private BindingHost {
  Q_OBJECT
 public:
  // What the binder asks of its screen. Every hook may be left empty.
  struct Hooks {
    // A date picker or a drop-down closed up; picked is false when the user chose nothing
    // (or the pick was refused).
    std::function<void(const FieldBinding&, bool picked)> closedUp;
    // A press in Browse mode on a control whose InBrowse is Sound or Refuse.
    std::function<void(const FieldBinding&)> browsePress;
    // The user changed the field through a control (after it was stored); also for each
    // field a pick copied.
    std::function<void(const std::string& field)> changed;
    // A Label control, or a Display that reports clicks, was clicked.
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

  // Reads the lists of every lookup drop-down from their (open) list tables, and shows
  // the record's values against them again.
  void fillLists();
  // Empties the lists and leaves their reading to fillLists() or to the first drop-down
  // that needs its list (opened, typed into, stored from); until then the drop-downs show
  // the record's values as they are, unmarked. `openTables` runs first when they are read.
  void fillListsLater(std::function<void()> openTables = {});
  // Reads the lists left for later, if none needed them yet.
  void ensureListsFilled();
  LookupList* list(const std::string& table, const std::string& field) override;

  // The maps of linked records are read again when next needed (the screen was opened).
  void forgetLinks() { links_.clear(); }

  // Every control from the current record (empty values on a closed or empty table). A
  // picture that cannot be shown does not stop the others; the first failure is returned.
  Status load();
  Status load(const FieldBinding& binding);
  Status loadField(const std::string& field);

  // Read-only outside editing, editable inside it, where the mode and edit kind are among a
  // control's FieldBinding::editableIn.
  void setEditable(Mode mode, EditKind kind = {});

  // The control's value into its field; refused (nothing written) when the table is not
  // being edited or appended to. A lookup store also moves the listed table onto the entry.
  Status store(const FieldBinding& binding);
  // As store, as the user's own change: the field's other controls show the new value and
  // the changed hook runs.
  Status storeFromUser(const FieldBinding& binding);
  // The control takes `text` as if the user had chosen it there (a name picked in another
  // window for a drop-down): stored as the user's change, with what follows one (copies,
  // other controls, the changed hook), or refused with the message the user would see (a
  // name not in the list), the control showing the record again. Refused without a word
  // when the table is not being edited or the control offers no choice (or is read-only).
  Status choose(const QString& objectName, const QString& text);

  // Stores what is still typed into number, date and drop-down boxes (but `except`). A text
  // that cannot be stored is refused with one message naming the box (shown here), the
  // focus and the text left in the box, and the refusal returned.
  Status commitTyped(const BoundControl* except = nullptr);

 private:
  // BindingHost
  Table& table() override { return table_; }
  DataModule1& data() override { return data_; }
  bool editing() const override;
  bool userChanged(BoundControl& control) override;
  void typing(BoundControl& control) override;
  void closedUp(BoundControl& control, bool picked) override;
  void browsePress(BoundControl& control) override;
  void clicked(BoundControl& control) override;
  std::string linkedText(const FieldBinding& binding) override;

  BoundControl* find(const QString& objectName) const;
  // Loads every one of them; the first failure is returned, the others still load.
  Status loadEach(const std::vector<BoundControl*>& controls);
  std::vector<BoundControl*> controlsOf(const std::string& field) const;
  void afterStore(BoundControl& control);
  void refuse(BoundControl& control, const Status& status);

  // The record numbers of a linked table by key, and the record count they were read at;
  // the keys found in no record when the table was last read, so that a record whose key
  // links to nothing does not send the table to be read again at each move.
  struct LinkMap {
    std::unordered_map<std::string, int64_t> recNoByKey;
    std::unordered_set<std::string> missing;
    int64_t count = -1;
  };
  LinkMap& linkMap(Table& linked, const std::string& key, bool reread);

  DataModule1& data_;
  Table& table_;
  QWidget* owner_;
  std::vector<std::unique_ptr<BoundControl>> controls_;
  std::map<std::pair<std::string, std::string>, LookupList*> lists_;
  std::map<std::pair<std::string, std::string>, LinkMap> links_;
  Hooks hooks_;
  std::function<void()> listFiller_;  // what fillListsLater() left each list to do
  Mode mode_ = Mode::Browse;
  EditKind kind_;
  // What the fields a box being typed into stores held before the typing began, while the
  // box is typed into, and whether a whole value typed there has changed them since.
  struct TypedFrom {
    std::vector<std::pair<std::string, std::string>> fields;
    bool changed = false;
  };
  std::map<const BoundControl*, TypedFrom> typedFrom_;
  bool loading_ = false;
  bool refusing_ = false;  // a refusal is being shown: the focus leaving its box is no change
};

}  // namespace tobrin

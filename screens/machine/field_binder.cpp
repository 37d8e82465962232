/*
 * Moves values between the bound controls and the current record of one table. Controls report
 * user actions through the BindingHost overrides; a change is stored, the other controls that
 * depend on the field are loaded again, and then the screen's hooks run. Loading goes through
 * loadEach(), whose loading_ flag keeps the controls' own signals from coming back as user
 * changes. Lookup lists are shared by table and field, and linked records are found through cached
 * key maps.
 */
#include "screens/machine/field_binder.h"

#include <QLabel>

#include "data/data_module.h"
#include "data/table.h"
#include "screens/machine/kinds/make_control.h"
#include "screens/machine/lookup_list.h"
#include "ui/message_box.h"

namespace tobrin {

FieldBinder::FieldBinder(DataModule1& data, Table& table, QWidget* owner)
    : QObject(owner), data_(data), table_(table), owner_(owner) {}

FieldBinder::~FieldBinder() = default;

// The binder owns each BoundControl through controls_, while a label belongs to the widget it is
// placed on. Rows may be added at different times, but a panel or page named as parent must exist
// under the owner before its rows are added.
void FieldBinder::add(const std::vector<FieldBinding>& bindings, QWidget* parent) {
  for (const FieldBinding& binding : bindings) {
    QWidget* place = parent;
    if (!binding.parent.isEmpty()) {
      place = owner_->findChild<QWidget*>(binding.parent);
      Q_ASSERT_X(place, "FieldBinder::add", "a control's parent names no panel or page of the screen");
    }
    const FieldSpec* field = table_.spec() ? table_.spec()->field(binding.field) : nullptr;
    std::unique_ptr<BoundControl> control = makeControl(binding, field, *this, place);
    if (!binding.label.isEmpty()) {
      auto* label = new QLabel(binding.label, place);
      label->setObjectName(binding.objectName + "label");
      label->setBuddy(control->widget());
      if (!binding.labelGeometry.isEmpty()) {
        label->setAlignment(binding.labelAlignment);
        label->setGeometry(binding.labelGeometry);
      }
      control->setLabel(label);
    }
    controls_.push_back(std::move(control));
  }
  // Controls added after the screen entered a mode take on that mode too, from the values the last
  // setEditable() call remembered.
  setEditable(mode_, kind_);
}

BoundControl* FieldBinder::find(const QString& objectName) const {
  for (const auto& control : controls_)
    if (control->binding().objectName == objectName) return control.get();
  return nullptr;
}

QWidget* FieldBinder::widget(const QString& objectName) const {
  const BoundControl* control = find(objectName);
  return control ? control->widget() : nullptr;
}

QWidget* FieldBinder::label(const QString& objectName) const {
  const BoundControl* control = find(objectName);
  return control ? control->label() : nullptr;
}

const FieldBinding* FieldBinder::binding(const QString& objectName) const {
  const BoundControl* control = find(objectName);
  return control ? &control->binding() : nullptr;
}

// A linked control's field belongs to another table, so an equal field name does not make it a
// view of the main record's field.
std::vector<BoundControl*> FieldBinder::controlsOf(const std::string& field) const {
  std::vector<BoundControl*> result;
  for (const auto& control : controls_)
    if (control->shows(field) && !control->binding().link) result.push_back(control.get());
  return result;
}

LookupList* FieldBinder::list(const std::string& table, const std::string& field) {
  // The reference is to the map's own slot, null on first request, so assigning through it
  // registers the new list. Later requests for the same table and field share that list.
  LookupList*& list = lists_[{table, field}];
  if (!list) {
    list = new LookupList(this);
    // A box added after the opening (on a tab page first shown) with a list of its own.
    if (listFiller_) list->setFiller(listFiller_);
  }
  return list;
}

void FieldBinder::fillLists() {
  for (const auto& [key, list] : lists_) {
    Table* table = data_.table(key.first);
    if (table) list->fill(*table, key.second);
  }
  // Lookup values are matched against the lists, so they are loaded again only after every list
  // has been filled.
  for (const auto& control : controls_)
    if (control->binding().kind == ControlKind::Lookup) (void)load(control->binding());
}

void FieldBinder::ensureListsFilled() {
  for (const auto& entry : lists_) entry.second->ensureFilled();
}

void FieldBinder::fillListsLater(std::function<void()> openTables) {
  // One filler serves all the lists: whichever is needed first opens the tables and has every list
  // read, not just itself.
  listFiller_ = [this, openTables] {
    if (openTables) openTables();
    fillLists();
  };
  for (const auto& entry : lists_) entry.second->setFiller(listFiller_);
}

bool FieldBinder::editing() const {
  return table_.state() == Table::State::Edit || table_.state() == Table::State::Insert;
}

// Answers true only when the control's value was stored. Signals raised while controls are being
// loaded, or while a refusal is shown, are not user changes and stop at the first test.
bool FieldBinder::userChanged(BoundControl& control) {
  if (loading_ || refusing_) return false;
  const FieldBinding& binding = control.binding();
  // Outside editing, loading the record again undoes what the user did to the control; the hook
  // then runs only for controls that do more than undo.
  if (!editing()) {
    (void)loadEach({&control});
    if (binding.inBrowse != InBrowse::Undo && hooks_.browsePress) hooks_.browsePress(binding);
    return false;
  }
  // The change is an action that reads the record (a check box's rule, a computed field): a
  // text still pending in another box stops it, and the control shows the record again.
  if (!commitTyped(&control).ok()) {
    (void)loadEach({&control});
    return false;
  }
  // A box that stores on leaving keeps a refused text for the user to mend; one that
  // stores as the user types shows what the record holds (the table reads a value it
  // refused back as typed, and refuses it again on posting).
  // The refusal names the box, on leaving it as at Save.
  const bool typed = control.hasTyped();
  const Status status = control.store(true);
  if (!status.ok()) {
    refuse(control, status);
    if (!typed || !control.keepsRefusedText()) (void)loadEach({&control});
    return false;
  }
  // Replaces the text as typed with its stored form and drops the values kept in typedFrom_ for
  // this typing.
  if (typed) (void)loadEach({&control});
  afterStore(control);
  return true;
}

void FieldBinder::typing(BoundControl& control) {
  if (loading_ || refusing_ || !editing() || !control.hasTyped()) return;
  // The values from before the typing are taken once, ahead of the first store, and kept until the
  // control is loaded. With "5" in the record, typing "7" stores 7, going on to "7x" puts "5"
  // back, and returning to "7" stores 7 again. Fields filled by copyOnPick are kept too, because a
  // stored pick overwrites them.
  const auto [entry, first] = typedFrom_.try_emplace(&control);
  TypedFrom& from = entry->second;
  if (first) {
    from.fields.emplace_back(control.binding().field, table_.text(control.binding().field));
    for (const CopyOnPick& copy : control.binding().copyOnPick) from.fields.emplace_back(copy.to, table_.text(copy.to));
  }
  // The box keeps the text as typed; it shows the stored form when the user leaves it.
  if (control.store(false).ok()) {
    from.changed = true;
  } else if (from.changed) {
    // Not a value yet ("7" became "7x"): the record holds again what it held before the
    // typing, so a refusal leaves it as it was.
    for (const auto& [field, text] : from.fields) (void)table_.setText(field, text);
    // Further text that is still no value, such as "7xy", then takes the branch below: the record
    // already holds its old values, so no other control needs loading.
    from.changed = false;
  } else {
    return;
  }
  afterStore(control);
}

// Does not load the control again, so the text can stay for mending; userChanged() decides whether
// to load it afterwards.
void FieldBinder::refuse(BoundControl& control, const Status& status) {
  // The box takes the focus from the control, which must not count as leaving it.
  refusing_ = true;
  showBox(owner_, BoxKind::Error, QString::fromStdString(status.message()));
  control.focusRefused();
  refusing_ = false;
}

void FieldBinder::afterStore(BoundControl& control) {
  const FieldBinding& binding = control.binding();
  std::vector<BoundControl*> followers;
  auto follow = [&](const std::string& field) {
    for (const auto& other : controls_) {
      const FieldBinding& b = other->binding();
      // Two kinds of control depend on a field: those showing it directly, and linked ones that
      // use it to find their record. A new LIT_NUMBER thus also reloads a picture linked from
      // LIT_NUMBER. The control that made the change is left out, so text being typed there is not
      // replaced.
      const bool shows = !b.link && other->shows(field);
      const bool linkedBy = b.link && b.link->from == field;
      if (other.get() != &control && (shows || linkedBy)) followers.push_back(other.get());
    }
  };
  follow(binding.field);
  for (const CopyOnPick& copy : binding.copyOnPick) follow(copy.to);
  // A copied picture that cannot be shown is told; the change stands.
  showFailure(owner_, loadEach(followers));
  if (!hooks_.changed) return;
  // The hooks run after the dependent controls have loaded, so a handler that reads them finds the
  // new values.
  hooks_.changed(binding.field);
  for (const CopyOnPick& copy : binding.copyOnPick) hooks_.changed(copy.to);
}

void FieldBinder::closedUp(BoundControl& control, bool picked) {
  if (hooks_.closedUp) hooks_.closedUp(control.binding(), picked);
}

void FieldBinder::browsePress(BoundControl& control) {
  if (hooks_.browsePress) hooks_.browsePress(control.binding());
}

void FieldBinder::clicked(BoundControl& control) {
  // A click may lead to an action that reads the record, so a pending text that is refused stops
  // the click from being reported.
  if (!commitTyped(&control).ok()) return;
  if (hooks_.clicked) hooks_.clicked(control.binding());
}

Status FieldBinder::storeFromUser(const FieldBinding& binding) {
  BoundControl* control = find(binding.objectName);
  if (!control) return Status::Ok();
  // A refusal here is returned to the caller without a message box, unlike one met in
  // userChanged() or commitTyped().
  if (Status status = store(binding); !status.ok()) return status;
  afterStore(*control);
  return Status::Ok();
}

Status FieldBinder::choose(const QString& objectName, const QString& text) {
  BoundControl* control = find(objectName);
  if (!control || !editing()) return Status::Error(table_.name() + ": the record is not being added or edited.");
  if (!control->choose(text)) return Status::Error(control->caption().toStdString() + ": no choice can be made here now.");
  // A false answer can also come from a pending text in another box that stopped the choice before
  // it was stored.
  if (!userChanged(*control)) return Status::Error(control->caption().toStdString() + ": the choice was refused.");
  return Status::Ok();
}

// Stops at the first refusal; boxes settled before it stay stored. The control passed as except is
// the one whose change is under way, which userChanged() stores itself.
Status FieldBinder::commitTyped(const BoundControl* except) {
  for (const auto& control : controls_) {
    if (control.get() == except || !control->hasTyped()) continue;
    const Status status = control->store(true);
    if (!status.ok()) {
      refuse(*control, status);
      return status;
    }
    (void)loadEach({control.get()});
    afterStore(*control);
  }
  return Status::Ok();
}

void FieldBinder::setEditable(Mode mode, EditKind kind) {
  mode_ = mode;
  kind_ = kind;
  for (const auto& control : controls_) {
    const States& in = control->binding().editableIn;
    // Browse overrides a control's own states, and an empty editableIn admits every other mode.
    control->setEditable(mode != Mode::Browse && (in.empty() || in.contains(mode, kind)));
  }
}

Status FieldBinder::loadEach(const std::vector<BoundControl*>& controls) {
  Status first = Status::Ok();
  // Setting a control's value may make it signal a change; with this flag up, userChanged() and
  // typing() ignore it instead of storing the value back.
  loading_ = true;
  for (BoundControl* control : controls) {
    typedFrom_.erase(control);  // showing the record ends the typing
    Status status = control->load();
    if (first.ok() && !status.ok()) first = status;
  }
  loading_ = false;
  return first;
}

Status FieldBinder::load() {
  std::vector<BoundControl*> all;
  for (const auto& control : controls_) all.push_back(control.get());
  return loadEach(all);
}

Status FieldBinder::loadField(const std::string& field) { return loadEach(controlsOf(field)); }

Status FieldBinder::load(const FieldBinding& binding) {
  BoundControl* control = find(binding.objectName);
  if (!control) return Status::Ok();
  return loadEach({control});
}

Status FieldBinder::store(const FieldBinding& binding) {
  if (!editing()) return Status::Error(table_.name() + ": the record is not being added or edited.");
  BoundControl* control = find(binding.objectName);
  if (!control) return Status::Ok();
  return control->store(false);
}

FieldBinder::LinkMap& FieldBinder::linkMap(Table& linked, const std::string& key, bool reread) {
  LinkMap& map = links_[{linked.name(), key}];
  // An unchanged record count lets the map be reused. It starts at -1, so the first use reads the
  // table. An edited key leaves the count as it was, which is why linkedText() can ask for a
  // reread.
  if (!reread && map.count == linked.recordCount()) return map;
  map.recNoByKey.clear();
  map.missing.clear();
  map.count = linked.recordCount();
  const int keyIndex = linked.fieldIndex(key);
  if (keyIndex < 0) return map;
  std::string text;
  (void)linked.forEachRecord([&](int64_t recNo, std::string_view record) {
    text.clear();
    // try_emplace keeps the first record of a repeated key: if records 3 and 9 share one, the link
    // finds 3.
    if (linked.appendText(keyIndex, recNo, record, text).ok()) map.recNoByKey.try_emplace(text, recNo);
    return Status::Ok();
  });
  return map;
}

// Finding the record moves the linked table onto it, so that table's position changes whenever a
// linked control loads.
std::string FieldBinder::linkedText(const FieldBinding& binding) {
  const FieldLink& link = *binding.link;
  Table* linked = data_.table(link.table);
  const std::string key = table_.text(link.from);
  if (!linked || !linked->isOpen() || key.empty()) return {};
  // The first pass trusts the cached map but checks the key in the record it lands on. A miss or a
  // mismatch leads to one fresh reading, and a second failure ends the search with an empty text.
  for (bool reread : {false, true}) {
    LinkMap& map = linkMap(*linked, link.key, reread);
    if (map.missing.contains(key)) return {};
    const auto found = map.recNoByKey.find(key);
    // A key changed since the map was read sends it to be read again once.
    if (found != map.recNoByKey.end() && linked->moveToRecNo(found->second) && linked->text(link.key) == key)
      return linked->text(binding.field);
    // Recorded after the reread, which empties this set. The entry spares later lookups a full
    // reading until the map is read again or forgetLinks() drops it.
    if (reread) map.missing.insert(key);
  }
  return {};
}

}  // namespace tobrin

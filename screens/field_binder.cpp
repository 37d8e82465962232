/*
 * Carries values both ways between the current record of one table and the widgets built from
 * binding rows. Outward, load() turns a field into what its widget shows, with loading_ set so
 * that the widget's own change signals are not taken for typing. Inward, connectControl() leads
 * edits to userChanged(), numberCommitted() or pickedFromList(), which write only while the table
 * is in Edit or Insert state. After a write, afterStore() brings the field's other controls into
 * line and then tells the screen. Controls must be added first; lookup boxes also depend on lists
 * shared through lists_.
 */
#include "screens/field_binder.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "data/data_module.h"
#include "data/table.h"
#include "screens/field_widgets.h"
#include "screens/lookup_list.h"
#include "screens/message_box.h"

namespace tobrin {
namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// A missing date and an impossible one, such as 31 February, both come out empty, so the date box
// shows blank.
std::optional<QDate> toQDate(const std::optional<Date>& date) {
  if (!date || !date->ok()) return std::nullopt;
  return QDate(int(date->year()), unsigned(date->month()), unsigned(date->day()));
}

// The way back for store(): a box without a valid day hands the table an empty date.
std::optional<Date> toDate(const std::optional<QDate>& date) {
  if (!date || !date->isValid()) return std::nullopt;
  return Date{std::chrono::year{date->year()}, std::chrono::month{unsigned(date->month())},
              std::chrono::day{unsigned(date->day())}};
}

// Tells which unit a money field is kept in: a Currency field is read and written in cents,
// another number field as the amount itself. Without a spec the answer is false; load() and
// storeNumber() both ask here, so they agree on the unit.
bool isCurrency(const Table& table, const std::string& field) {
  const FieldSpec* spec = table.spec() ? table.spec()->field(field) : nullptr;
  return spec && spec->type == FieldType::Currency;
}

}  // namespace

// One control as built, with its own copy of the row. Each Bound sits behind a unique_ptr so that
// its address holds while bound_ grows: signal handlers keep pointers to it, and binding() and
// bindingsOf() hand out pointers into it.
struct FieldBinder::Bound {
  FieldBinding binding;
  QWidget* widget;
  QLabel* label;
};

// Becomes a child of owner, which therefore deletes it; the data module and the table are held by
// reference and must outlive it.
FieldBinder::FieldBinder(DataModule1& data, Table& table, QWidget* owner)
    : QObject(owner), data_(data), table_(table), owner_(owner) {}

// Defined here because deleting the unique_ptrs needs the complete Bound, which the header only
// declares.
FieldBinder::~FieldBinder() = default;

void FieldBinder::add(const std::vector<FieldBinding>& bindings, QWidget* parent) {
  for (const FieldBinding& binding : bindings) {
    QWidget* place = parent;
    // The named panel or page must already exist under owner_ when its rows are added.
    if (!binding.parent.isEmpty()) {
      place = owner_->findChild<QWidget*>(binding.parent);
      Q_ASSERT_X(place, "FieldBinder::add", "a control's parent names no panel or page of the screen");
    }
    // The field's spec helps choose the widget: an Edit row on a Float field becomes a NumberBox,
    // not a plain line edit. Code further down therefore tests for a NumberBox before it goes by
    // the kind.
    const FieldSpec* field = table_.spec() ? table_.spec()->field(binding.field) : nullptr;
    QWidget* widget = createFieldWidget(binding, field, place);
    QLabel* label = nullptr;
    if (!binding.label.isEmpty()) {
      label = new QLabel(binding.label, place);
      label->setObjectName(binding.objectName + "label");
      label->setBuddy(widget);
    }
    if (binding.kind == ControlKind::Lookup) {
      // Boxes that list the same table and field share one LookupList. The map lookup creates a
      // null entry the first time, and the reference lets the next line fill it in.
      LookupList*& list = lists_[{binding.listTable, binding.listField}];
      if (!list) list = new LookupList(this);
      static_cast<LookupBox*>(widget)->setList(list);
    }
    bound_.push_back(std::make_unique<Bound>(Bound{binding, widget, label}));
    connectControl(*bound_.back());
  }
  // New controls take on the mode set last, so rows may be added before or after setEditable().
  setEditable(editable_, state_);
}

// Object names should be unique within a binder: with duplicates the first one added is found. An
// unknown name gives null.
FieldBinder::Bound* FieldBinder::find(const QString& objectName) const {
  for (const auto& bound : bound_)
    if (bound->binding.objectName == objectName) return bound.get();
  return nullptr;
}

QWidget* FieldBinder::widget(const QString& objectName) const {
  const Bound* bound = find(objectName);
  return bound ? bound->widget : nullptr;
}

QWidget* FieldBinder::label(const QString& objectName) const {
  const Bound* bound = find(objectName);
  return bound ? bound->label : nullptr;
}

const FieldBinding* FieldBinder::binding(const QString& objectName) const {
  const Bound* bound = find(objectName);
  return bound ? &bound->binding : nullptr;
}

// Day pickers are left out because they show a day of their own, not the field's value.
std::vector<const FieldBinding*> FieldBinder::bindingsOf(const std::string& field) const {
  std::vector<const FieldBinding*> result;
  for (const auto& bound : bound_)
    if (bound->binding.kind != ControlKind::DayPicker && bound->binding.field == field)
      result.push_back(&bound->binding);
  return result;
}

// Looks up with find(), since operator[] would add a null list for an unknown pair, and
// fillLists() uses every entry without a check.
LookupList* FieldBinder::list(const std::string& table, const std::string& field) const {
  const auto it = lists_.find({table, field});
  return it == lists_.end() ? nullptr : it->second;
}

void FieldBinder::fillLists() {
  for (const auto& [key, list] : lists_) {
    Table* table = data_.table(key.first);
    if (table) list->fill(*table, key.second);
  }
  // The boxes were last matched against the old contents of their lists, so each looks its value
  // up again and is marked if the list lacks it.
  for (const auto& bound : bound_)
    if (bound->binding.kind == ControlKind::Lookup) (void)load(bound->binding);
}

void FieldBinder::ensureListsFilled() {
  for (const auto& entry : lists_) entry.second->ensureFilled();
}

// Every list gets the same filler, and that filler reads all of them: the first drop-down that
// needs its list fills the others too.
void FieldBinder::fillListsLater(std::function<void()> openTables) {
  for (const auto& entry : lists_)
    entry.second->setFiller([this, openTables] {
      if (openTables) openTables();
      fillLists();
    });
}

// The casts rely on createFieldWidget() having built the widget type that belongs to each kind.
// Signals that fire only for the user's own actions are preferred, so that load() does not set off
// a store.
void FieldBinder::connectControl(Bound& bound) {
  Bound* b = &bound;
  auto changed = [this, b] { userChanged(*b); };
  switch (bound.binding.kind) {
    case ControlKind::Edit:
      // A number box stores on commit, not on each key, because a half-typed "-" is not yet a
      // number.
      if (auto* number = qobject_cast<NumberBox*>(b->widget))
        connect(number, &NumberBox::committed, this, [this, b] { numberCommitted(*b); });
      else
        connect(static_cast<QLineEdit*>(b->widget), &QLineEdit::textEdited, this, changed);
      break;
    case ControlKind::Number:
    case ControlKind::Money:
      connect(static_cast<NumberBox*>(b->widget), &NumberBox::committed, this, [this, b] { numberCommitted(*b); });
      if (b->binding.reportsClicks)
        connect(static_cast<NumberBox*>(b->widget), &NumberBox::clicked, this, [this, b] {
          if (hooks_.clicked) hooks_.clicked(b->binding);
        });
      break;
    case ControlKind::Memo:
      // textChanged also fires when load() sets the text, hence the check of loading_.
      connect(static_cast<QPlainTextEdit*>(b->widget), &QPlainTextEdit::textChanged, this, [this, b] {
        if (!loading_) userChanged(*b);
      });
      break;
    case ControlKind::Check:
      connect(static_cast<QCheckBox*>(b->widget), &QCheckBox::clicked, this, changed);
      break;
    case ControlKind::Fixed: {
      auto* box = static_cast<FixedBox*>(b->widget);
      connect(box, &QComboBox::activated, this, changed);
      connect(box, &FixedBox::refused, this, [this, b] {
        if (hooks_.browsePress) hooks_.browsePress(b->binding);
      });
      break;
    }
    case ControlKind::Lookup:
      // The row is -1 when the list closed without a pick or the typed text matches no entry.
      connect(static_cast<LookupBox*>(b->widget), &LookupBox::closedUp, this,
              [this, b](int row) { pickedFromList(*b, row); });
      break;
    case ControlKind::Date: {
      auto* box = static_cast<DateBox*>(b->widget);
      connect(box, &DateBox::typed, this, [this, b, box](const QString& text) {
        // Two levels of optional: the outer one is empty when the text is no date, the inner one
        // when the box was blanked, which goes on to clear the field.
        const auto parsed = DateBox::parse(text);
        if (!parsed) {
          showBox(owner_, BoxKind::Error, QString("'%1' is not a valid date.").arg(text.trimmed()));
          (void)load(b->binding);
          return;
        }
        if (!tableEditing()) {
          (void)load(b->binding);
          return;
        }
        // The date must be in the box before userChanged(), because store() reads it from there
        // and not from the typed text.
        box->setDate(*parsed);
        userChanged(*b);
      });
      connect(box, &DateBox::closedUp, this, [this, b, box](const QDate& picked) {
        // The picked day is shown but not written here. It goes into the box before the hook runs,
        // so that a hook calling storeFromUser() stores the new day. An invalid day means the
        // calendar closed without a pick.
        if (picked.isValid() && tableEditing()) box->setDate(picked);
        if (hooks_.closedUp) hooks_.closedUp(b->binding, picked.isValid());
      });
      break;
    }
    case ControlKind::DayPicker: {
      // Unlike a date box, it accepts a day in any table state, and nothing is written unless the
      // screen asks for it.
      auto* box = static_cast<DateBox*>(b->widget);
      connect(box, &DateBox::closedUp, this, [this, b, box](const QDate& picked) {
        // The picker keeps the last day chosen in it, as a calendar on the desk would.
        if (picked.isValid()) box->setDate(picked);
        if (hooks_.closedUp) hooks_.closedUp(b->binding, picked.isValid());
      });
      break;
    }
    case ControlKind::Label:
      connect(static_cast<ClickLabel*>(b->widget), &ClickLabel::clicked, this, [this, b] {
        if (hooks_.clicked) hooks_.clicked(b->binding);
      });
      break;
    // These only show the record, so there is no user change to listen for.
    case ControlKind::Picture:
    case ControlKind::Display:
      break;
  }
}

bool FieldBinder::tableEditing() const {
  return table_.state() == Table::State::Edit || table_.state() == Table::State::Insert;
}

// Common path of the controls that store at once: undo outside editing, store inside it, and put
// the record's value back if the table refuses the new one.
void FieldBinder::userChanged(Bound& bound) {
  if (loading_) return;
  if (!tableEditing()) {
    (void)load(bound.binding);
    if (bound.binding.inBrowse != InBrowse::Undo && hooks_.browsePress) hooks_.browsePress(bound.binding);
    return;
  }
  const Status status = store(bound.binding);
  if (!status.ok()) {
    showBox(owner_, BoxKind::Error, qtext(status.message()));
    (void)load(bound.binding);
    return;
  }
  afterStore(bound);
}

// The control that made the change is skipped: reloading it would send the cursor to the start of
// the text after each letter typed. The hook runs last, when the field's other controls already
// show the new value.
void FieldBinder::afterStore(Bound& bound) {
  for (const auto& other : bound_)
    if (other.get() != &bound && other->binding.field == bound.binding.field) (void)load(other->binding);
  if (hooks_.changed) hooks_.changed(bound.binding.field);
}

void FieldBinder::pickedFromList(Bound& bound, int row) {
  auto* box = static_cast<LookupBox*>(bound.widget);
  const bool picked = row >= 0;
  if (picked && tableEditing()) {
    LookupList* list = box->list();
    // The listed table has to stand on the picked record before copyPicked() reads the other
    // fields from it.
    if (Table* listed = data_.table(bound.binding.listTable)) listed->moveToRecNo(list->recNo(row));
    Status status = table_.setText(bound.binding.field, list->text(row).toStdString());
    if (status.ok()) status = copyPicked(bound.binding);
    if (!status.ok()) showBox(owner_, BoxKind::Error, qtext(status.message()));
  }
  (void)load(bound.binding);
  if (picked && tableEditing()) afterStore(bound);
  // Reported in every case, also outside editing and when nothing was picked.
  if (hooks_.closedUp) hooks_.closedUp(bound.binding, picked);
}

// Reads from whatever record the listed table stands on, so the caller moves it first. Stops at
// the first field the table refuses; fields copied before that keep their new values. Copied
// fields are reloaded without running the changed hook.
Status FieldBinder::copyPicked(const FieldBinding& binding) {
  Table* listed = data_.table(binding.listTable);
  for (const CopyOnPick& copy : binding.copyOnPick) {
    if (Status status = table_.setText(copy.to, listed ? listed->text(copy.from) : std::string()); !status.ok())
      return status;
    (void)loadField(copy.to);
  }
  return Status::Ok();
}

void FieldBinder::numberCommitted(Bound& bound) {
  // The error box below takes the focus from the number box, which would commit the same text
  // again and raise a second box; committing_ stops that.
  if (committing_ || loading_) return;
  if (!tableEditing()) {
    (void)load(bound.binding);
    return;
  }
  // After a successful store, load() shows the number in its usual format and clears the box's
  // typed mark, so leaving the box does not store it a second time. After a failure the text
  // stays, selected, for correction.
  const Status status = storeNumber(bound);
  if (!status.ok()) {
    committing_ = true;
    showBox(owner_, BoxKind::Error, qtext(status.message()));
    bound.widget->setFocus();
    static_cast<NumberBox*>(bound.widget)->selectAll();
    committing_ = false;
    return;
  }
  (void)load(bound.binding);
  afterStore(bound);
}

Status FieldBinder::storeNumber(Bound& bound) {
  auto* box = static_cast<NumberBox*>(bound.widget);
  const std::string& field = bound.binding.field;
  const QString caption = bound.binding.caption.isEmpty() ? bound.binding.objectName : bound.binding.caption;
  const auto value = box->typedValue();
  // No outer value means unreadable text, and the message names the box. A readable but blank box
  // has an inner empty value and clears the field below.
  if (!value) {
    const QString what = box->isMoney() ? QString("an amount of money, such as %1").arg(QLocale().toString(12.5, 'f', 2))
                                        : QString("a number, such as %1").arg(QLocale().toString(2.5));
    return Status::Error(
        QString("%1: '%2' is not %3.").arg(caption, box->text().trimmed(), what).toStdString());
  }
  if (!*value) return table_.clear(field);
  // A money box gives its value in cents: 12.50 typed arrives as 1250. A Currency field takes 1250
  // as it is, another number field takes 12.5.
  if (box->isMoney()) {
    const auto cents = static_cast<int64_t>(**value);
    return isCurrency(table_, field) ? table_.setCents(field, cents) : table_.setNumber(field, double(cents) / 100.0);
  }
  return table_.setNumber(field, **value);
}

// Returns a refusal to the caller instead of showing it, and the box keeps what the user entered.
// A name the binder does not know returns Ok with nothing written.
Status FieldBinder::storeFromUser(const FieldBinding& binding) {
  Bound* bound = find(binding.objectName);
  if (!bound) return Status::Ok();
  if (Status status = store(binding); !status.ok()) return status;
  afterStore(*bound);
  return Status::Ok();
}

// Goes through the boxes in the order they were added and stops at the first bad one; boxes before
// it are already stored in the record. No message is shown here, that is left to the caller.
Status FieldBinder::commitTyped() {
  for (const auto& bound : bound_) {
    auto* box = qobject_cast<NumberBox*>(bound->widget);
    if (!box || !box->isTyped() || box->isReadOnly()) continue;
    const Status status = storeNumber(*bound);
    if (!status.ok()) {
      box->setFocus();
      box->selectAll();
      return status;
    }
    (void)load(bound->binding);
    afterStore(*bound);
  }
  return Status::Ok();
}

void FieldBinder::setEditable(bool editable, const QString& state) {
  editable_ = editable;
  state_ = state;
  // The first word is the mode: "Edit Desc" gives "Edit". A row listing "Edit" is thus editable in
  // both states, a row listing "Edit Desc" only in that one, and a row listing nothing in every
  // state that allows editing.
  const QString mode = state.section(' ', 0, 0);
  for (const auto& bound : bound_) {
    QWidget* w = bound->widget;
    const QStringList& in = bound->binding.editableIn;
    const bool editableHere = editable && (in.isEmpty() || in.contains(state) || in.contains(mode));
    switch (bound->binding.kind) {
      case ControlKind::Edit:
      case ControlKind::Number:
      case ControlKind::Money:
      case ControlKind::Memo:
      case ControlKind::Date:
      case ControlKind::Lookup:
        // Set by property name because these widgets have no common base class with a
        // setReadOnly().
        w->setProperty("readOnly", !editableHere);
        break;
      case ControlKind::Fixed:
        // Only a row marked Refuse keeps its drop-down shut. Others still open, and userChanged()
        // takes the pick back.
        static_cast<FixedBox*>(w)->setRefusing(!editableHere && bound->binding.inBrowse == InBrowse::Refuse);
        break;
      case ControlKind::Check:
      case ControlKind::DayPicker:
      case ControlKind::Picture:
      case ControlKind::Display:
      case ControlKind::Label:
        break;  // a change outside editing is undone or refused by the close-up handler
    }
  }
}

Status FieldBinder::loadEach(const std::vector<const FieldBinding*>& bindings) {
  Status first = Status::Ok();
  for (const FieldBinding* binding : bindings) {
    Status status = load(*binding);
    if (first.ok() && !status.ok()) first = status;
  }
  return first;
}

Status FieldBinder::load() {
  std::vector<const FieldBinding*> all;
  for (const auto& bound : bound_) all.push_back(&bound->binding);
  return loadEach(all);
}

Status FieldBinder::loadField(const std::string& field) { return loadEach(bindingsOf(field)); }

Status FieldBinder::load(const FieldBinding& binding) {
  Bound* bound = find(binding.objectName);
  if (!bound) return Status::Ok();

  const QString value = qtext(table_.text(binding.field));
  // A plain flag, not a counter: every way out of this method has to reset it, or later edits
  // would be ignored.
  loading_ = true;
  Status status;
  QWidget* w = bound->widget;
  // Comes before the switch because Edit and Display rows on numeric fields also hold a NumberBox,
  // which needs the number itself and not its text.
  if (auto* number = qobject_cast<NumberBox*>(w)) {
    std::optional<double> shown;
    if (number->isMoney()) {
      if (isCurrency(table_, binding.field)) {
        if (auto cents = table_.cents(binding.field)) shown = double(*cents);
      } else if (auto amount = table_.number(binding.field)) {
        // The box expects cents. Rounding matters since 0.29 * 100 gives 28.999999999999996 in
        // floating point, which must become 29.
        shown = std::round(*amount * 100.0);
      }
    } else {
      shown = table_.number(binding.field);
    }
    number->showNumber(shown);
    loading_ = false;
    return status;
  }
  switch (binding.kind) {
    case ControlKind::Edit:
    case ControlKind::Display:
    case ControlKind::Number:
    case ControlKind::Money: {
      auto* edit = static_cast<QLineEdit*>(w);
      edit->setText(value);
      // Shows the beginning of a text too long for the box, where setText() would leave the cursor
      // at its end.
      edit->setCursorPosition(0);
      break;
    }
    case ControlKind::Memo:
      static_cast<QPlainTextEdit*>(w)->setPlainText(value);
      break;
    case ControlKind::Check:
      // Anything other than "y", an empty field included, shows as unchecked.
      static_cast<QCheckBox*>(w)->setChecked(value == "y");
      break;
    case ControlKind::Label:
      static_cast<QLabel*>(w)->setText(value);
      break;
    case ControlKind::Fixed: {
      auto* box = static_cast<QComboBox*>(w);
      // A value not among the entries gives index -1, which leaves the box without a selection.
      box->setCurrentIndex(box->findText(value));
      break;
    }
    case ControlKind::Lookup:
      static_cast<LookupBox*>(w)->showValue(value);
      break;
    case ControlKind::Date:
      static_cast<DateBox*>(w)->setDate(toQDate(table_.date(binding.field)));
      break;
    case ControlKind::DayPicker:
      break;  // shows its own day, never the record's
    case ControlKind::Picture: {
      QString path = value;
      // An empty field falls back to the picture named by the placeholder table's current record.
      if (path.isEmpty() && !binding.placeholderTable.empty()) {
        if (Table* placeholder = data_.table(binding.placeholderTable))
          path = qtext(placeholder->text(binding.placeholderField));
      }
      status = static_cast<PictureBox*>(w)->showFile(path);
      break;
    }
  }
  loading_ = false;
  return status;
}

Status FieldBinder::store(const FieldBinding& binding) {
  if (!tableEditing())
    return Status::Error(table_.name() + ": the record is not being added or edited.");
  Bound* bound = find(binding.objectName);
  if (!bound) return Status::Ok();
  QWidget* w = bound->widget;
  const std::string& field = binding.field;
  // Same test as in load(): the widget, not the kind, tells whether this is a number.
  if (qobject_cast<NumberBox*>(w)) return storeNumber(*bound);
  switch (binding.kind) {
    case ControlKind::Edit:
      return table_.setText(field, static_cast<QLineEdit*>(w)->text().toStdString());
    case ControlKind::Memo:
      return table_.setText(field, static_cast<QPlainTextEdit*>(w)->toPlainText().toStdString());
    case ControlKind::Check:
      return table_.setText(field, static_cast<QCheckBox*>(w)->isChecked() ? "y" : "n");
    case ControlKind::Fixed:
      return table_.setText(field, static_cast<QComboBox*>(w)->currentText().toStdString());
    case ControlKind::Lookup: {
      auto* box = static_cast<LookupBox*>(w);
      // Taken before ensureFilled(), because filling the list reloads the box with the record's
      // value and would lose what the user entered.
      const QString text = box->currentText();
      box->list()->ensureFilled();
      const int row = box->list()->row(text);
      // Text without an entry in the list clears the field, and the fields copied on a pick are
      // left as they are.
      if (row < 0) return table_.clear(field);
      // Puts the listed table on the entry, from which copyPicked() then reads.
      if (Table* list = data_.table(binding.listTable)) list->moveToRecNo(box->list()->recNo(row));
      if (Status status = table_.setText(field, box->list()->text(row).toStdString()); !status.ok()) return status;
      return copyPicked(binding);
    }
    case ControlKind::Date:
    case ControlKind::DayPicker:
      return table_.setDate(field, toDate(static_cast<DateBox*>(w)->date()));
    // Number and money boxes were handled above; the other kinds have nothing to write, so the
    // result is Ok.
    case ControlKind::Number:
    case ControlKind::Money:
    case ControlKind::Picture:
    case ControlKind::Display:
    case ControlKind::Label:
      break;
  }
  return Status::Ok();
}

}  // namespace tobrin

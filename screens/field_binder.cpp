#include "screens/field_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "data/data_module.h"
#include "data/table.h"
#include "screens/field_widgets.h"
#include "screens/message_box.h"

namespace tobrin {
namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

std::optional<QDate> toQDate(const std::optional<Date>& date) {
  if (!date || !date->ok()) return std::nullopt;
  return QDate(int(date->year()), unsigned(date->month()), unsigned(date->day()));
}

std::optional<Date> toDate(const std::optional<QDate>& date) {
  if (!date || !date->isValid()) return std::nullopt;
  return Date{std::chrono::year{date->year()}, std::chrono::month{unsigned(date->month())},
              std::chrono::day{unsigned(date->day())}};
}

}  // namespace

struct FieldBinder::Bound {
  FieldBinding binding;
  QWidget* widget;
};

FieldBinder::FieldBinder(DataModule1& data, Table& table, QWidget* owner)
    : QObject(owner), data_(data), table_(table), owner_(owner) {}

FieldBinder::~FieldBinder() = default;

void FieldBinder::add(const std::vector<FieldBinding>& bindings, QWidget* parent) {
  for (const FieldBinding& binding : bindings) {
    const FieldSpec* field = table_.spec() ? table_.spec()->field(binding.field) : nullptr;
    QWidget* widget = createFieldWidget(binding, field, parent);
    bound_.push_back(std::make_unique<Bound>(Bound{binding, widget}));
    connectControl(*bound_.back());
  }
  setEditable(editable_);
}

QWidget* FieldBinder::widget(const QString& objectName) const {
  for (const auto& bound : bound_)
    if (bound->binding.objectName == objectName) return bound->widget;
  return nullptr;
}

const FieldBinding* FieldBinder::binding(const QString& objectName) const {
  for (const auto& bound : bound_)
    if (bound->binding.objectName == objectName) return &bound->binding;
  return nullptr;
}

void FieldBinder::connectControl(Bound& bound) {
  Bound* b = &bound;
  auto changed = [this, b] { userChanged(*b); };
  auto closedUp = [this, b] {
    if (closeUp_) closeUp_(b->binding);
  };
  switch (bound.binding.kind) {
    case ControlKind::Edit:
      connect(static_cast<QLineEdit*>(b->widget), &QLineEdit::textEdited, this, changed);
      break;
    case ControlKind::Memo:
      connect(static_cast<QPlainTextEdit*>(b->widget), &QPlainTextEdit::textChanged, this, [this, b] {
        if (!loading_) userChanged(*b);
      });
      break;
    case ControlKind::Check:
      connect(static_cast<QCheckBox*>(b->widget), &QCheckBox::clicked, this, changed);
      break;
    case ControlKind::Fixed:
      connect(static_cast<QComboBox*>(b->widget), &QComboBox::activated, this, changed);
      break;
    case ControlKind::Lookup:
      connect(static_cast<LookupBox*>(b->widget), &LookupBox::closedUp, this, closedUp);
      break;
    case ControlKind::Date: {
      auto* box = static_cast<DateBox*>(b->widget);
      connect(box, &DateBox::typed, this, [this, b, box](const QString& text) {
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
        box->setDate(*parsed);
        userChanged(*b);
      });
      connect(box, &DateBox::closedUp, this, [this, b, box](const QDate& picked) {
        if (picked.isValid()) box->setDate(picked);
        if (closeUp_) closeUp_(b->binding);
      });
      break;
    }
    case ControlKind::Picture:
      break;
  }
}

bool FieldBinder::tableEditing() const {
  return table_.state() == Table::State::Edit || table_.state() == Table::State::Insert;
}

void FieldBinder::userChanged(Bound& bound) {
  if (loading_) return;
  if (!tableEditing()) {
    (void)load(bound.binding);
    return;
  }
  const Status status = store(bound.binding);
  if (!status.ok()) {
    showBox(owner_, BoxKind::Error, qtext(status.message()));
    (void)load(bound.binding);
  }
}

void FieldBinder::setEditable(bool editable) {
  editable_ = editable;
  for (const auto& bound : bound_) {
    switch (bound->binding.kind) {
      case ControlKind::Edit:
        static_cast<QLineEdit*>(bound->widget)->setReadOnly(!editable);
        break;
      case ControlKind::Memo:
        static_cast<QPlainTextEdit*>(bound->widget)->setReadOnly(!editable);
        break;
      case ControlKind::Date:
        static_cast<DateBox*>(bound->widget)->setReadOnly(!editable);
        break;
      case ControlKind::Check:
      case ControlKind::Lookup:
      case ControlKind::Fixed:
      case ControlKind::Picture:
        break;  // a change outside editing is undone in userChanged / the close-up handler
    }
  }
}

void FieldBinder::fillLookup(Bound& bound) {
  auto* box = static_cast<QComboBox*>(bound.widget);
  box->clear();
  Table* list = data_.table(bound.binding.listTable);
  if (!list || !list->isOpen()) return;
  const int64_t keep = list->recNo();
  for (list->first(); !list->eof(); list->next()) {
    box->addItem(qtext(list->text(bound.binding.listField)));
  }
  if (keep > 0) list->moveToRecNo(keep);
}

Status FieldBinder::load() {
  for (const auto& bound : bound_) {
    Status status = load(bound->binding);
    if (!status.ok()) return status;
  }
  return Status::Ok();
}

Status FieldBinder::load(const FieldBinding& binding) {
  Bound* bound = nullptr;
  for (const auto& b : bound_)
    if (b->binding.objectName == binding.objectName) bound = b.get();
  if (!bound) return Status::Ok();

  const QString value = qtext(table_.text(binding.field));
  loading_ = true;
  Status status;
  switch (binding.kind) {
    case ControlKind::Edit: {
      auto* edit = static_cast<QLineEdit*>(bound->widget);
      edit->setText(value);
      edit->setCursorPosition(0);
      break;
    }
    case ControlKind::Memo:
      static_cast<QPlainTextEdit*>(bound->widget)->setPlainText(value);
      break;
    case ControlKind::Check:
      static_cast<QCheckBox*>(bound->widget)->setChecked(value == "y");
      break;
    case ControlKind::Fixed: {
      auto* box = static_cast<QComboBox*>(bound->widget);
      box->setCurrentIndex(box->findText(value));
      break;
    }
    case ControlKind::Lookup: {
      fillLookup(*bound);
      auto* box = static_cast<QComboBox*>(bound->widget);
      box->setCurrentIndex(box->findText(value));
      break;
    }
    case ControlKind::Date:
      static_cast<DateBox*>(bound->widget)->setDate(toQDate(table_.date(binding.field)));
      break;
    case ControlKind::Picture: {
      QString path = value;
      if (path.isEmpty() && !binding.placeholderTable.empty()) {
        if (Table* placeholder = data_.table(binding.placeholderTable))
          path = qtext(placeholder->text(binding.placeholderField));
      }
      status = static_cast<PictureBox*>(bound->widget)->showFile(path);
      break;
    }
  }
  loading_ = false;
  return status;
}

Status FieldBinder::store(const FieldBinding& binding) {
  if (!tableEditing())
    return Status::Error(table_.name() + ": the record is not being added or edited.");
  QWidget* w = widget(binding.objectName);
  const std::string& field = binding.field;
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
      const std::string chosen = static_cast<QComboBox*>(w)->currentText().toStdString();
      if (Table* list = data_.table(binding.listTable)) list->locate(binding.listField, chosen);
      return table_.setText(field, chosen);
    }
    case ControlKind::Date:
      return table_.setDate(field, toDate(static_cast<DateBox*>(w)->date()));
    case ControlKind::Picture:
      break;
  }
  return Status::Ok();
}

}  // namespace tobrin

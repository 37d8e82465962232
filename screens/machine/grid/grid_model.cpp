/*
 * Maps a table's records to view rows by position and passes cell edits back to the table. reload
 * has to run once the table is open, because it resolves the columns to the field indexes used for
 * reading. startEdit or startInsert begins an edit, setData then writes typed text into the table,
 * and post or cancel ends it inside a model reset. The table's own state decides which row is
 * current, editable and marked in the row header; the model adds a modified flag, a count of
 * refused values and a cache of one row's texts.
 */
#include "screens/machine/grid/grid_model.h"

#include <algorithm>

#include "data/table.h"

namespace tobrin {
namespace {

// The row indicator beside the current row: browsing, editing, a new row.
const QString kCurrentIndicator = QStringLiteral("\u25B6");
const QString kEditIndicator = QStringLiteral("I");
const QString kInsertIndicator = QStringLiteral("*");

const char* const kLocked = "The list cannot be changed while editing is locked.";

}  // namespace

const QString TableGridModel::kMemoMarker = QStringLiteral("(MEMO)");

TableGridModel::TableGridModel(Table& table, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), declared_(std::move(columns)) {}

// declared_ stays as it was given and shown_ is rebuilt from it, so an empty declaration picks up
// the table's fields afresh on each reload.
void TableGridModel::reload() {
  beginResetModel();
  shown_ = declared_;
  if (shown_.empty())
    for (const FileField& f : table_.fields()) shown_.push_back({f.name, QString::fromStdString(f.name)});
  fieldIndexes_.clear();
  memoColumns_.clear();
  for (const GridColumn& c : shown_) {
    // A column whose field the table lacks keeps its place with a negative index, so fieldIndexes_
    // and memoColumns_ stay parallel to shown_. Such a column reads as empty text.
    const int index = table_.fieldIndex(c.field);
    fieldIndexes_.push_back(index);
    memoColumns_.push_back(index >= 0 && table_.fields()[size_t(index)].type == 'M');
  }
  forgetCache();
  endResetModel();
}

void TableGridModel::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  // Locking drops an edit in progress: its changes are cancelled, not posted.
  if (readOnly_ && editing()) cancel();
}

bool TableGridModel::isMemoColumn(int column) const {
  return column >= 0 && size_t(column) < memoColumns_.size() && memoColumns_[size_t(column)];
}

int TableGridModel::fieldIndex(int column) const {
  return column >= 0 && size_t(column) < fieldIndexes_.size() ? fieldIndexes_[size_t(column)] : -1;
}

void TableGridModel::forgetCache() const {
  cachedRow_ = -1;
  cached_.clear();
}

// --- the current row ---

int TableGridModel::currentRow() const {
  // The new row is not yet counted in recordCount: with 5 records in rows 0 to 4, it is row 5, and
  // rowCount gives 6.
  if (inserting()) return int(table_.recordCount());
  return int(table_.position());
}

bool TableGridModel::moveTo(int row) {
  // While editing, the cursor stays where it is; asking for the row it is already on still counts
  // as success.
  if (editing()) return row == currentRow();
  const int was = currentRow();
  if (!table_.moveToPosition(row)) return false;
  // The indicator is header data, so the row left behind and the row reached both have to be
  // repainted.
  if (was >= 0 && was != row) emit headerDataChanged(Qt::Vertical, was, was);
  emit headerDataChanged(Qt::Vertical, row, row);
  return true;
}

bool TableGridModel::editing() const {
  const Table::State state = table_.state();
  return state == Table::State::Edit || state == Table::State::Insert;
}

bool TableGridModel::inserting() const { return table_.state() == Table::State::Insert; }

bool TableGridModel::newRowIsEmpty() const {
  if (!inserting()) return false;
  // Columns without a field count as empty, so they cannot keep a blank new row from being
  // dropped.
  return std::all_of(fieldIndexes_.begin(), fieldIndexes_.end(),
                     [this](int index) { return index < 0 || table_.text(index).empty(); });
}

// --- changes ---

Status TableGridModel::startEdit() {
  if (readOnly_) return Status::Error(kLocked);
  if (editing()) return Status::Ok();
  if (table_.recordCount() == 0) return Status::Error(table_.path() + ": there is no record to edit");
  if (Status s = table_.edit(); !s.ok()) return s;
  modified_ = false;
  const int row = currentRow();
  emit headerDataChanged(Qt::Vertical, row, row);
  return Status::Ok();
}

Status TableGridModel::startInsert() {
  if (readOnly_) return Status::Error(kLocked);
  if (editing()) return Status::Ok();
  const int row = int(table_.recordCount());
  // The old row is read before the append, because in insert state currentRow already gives the
  // new row. Its header then needs a repaint to lose the indicator.
  const int was = currentRow();
  beginInsertRows({}, row, row);
  const Status s = table_.append();
  endInsertRows();
  modified_ = false;
  if (was >= 0) emit headerDataChanged(Qt::Vertical, was, was);
  return s;
}

// A change after which rows may have come, gone or moved (a posted record takes its place
// in tag order): the view reads every row again.
Status TableGridModel::rebuilt(const std::function<Status()>& change) {
  beginResetModel();
  const Status s = change();
  // A change that fails and leaves the table editing keeps the flag, so a refused post is still
  // seen as unsaved work. Once editing has ended the flag is cleared.
  modified_ = modified_ && editing();
  forgetCache();
  endResetModel();
  return s;
}

Status TableGridModel::post() {
  if (!editing()) return Status::Ok();
  return rebuilt([this] { return table_.post(); });
}

void TableGridModel::cancel() {
  if (!editing()) return;
  (void)rebuilt([this] {
    table_.cancel();
    return Status::Ok();
  });
}

Status TableGridModel::deleteCurrent() {
  if (readOnly_) return Status::Error(kLocked);
  return rebuilt([this] { return table_.deleteRecord(); });
}

Status TableGridModel::refresh() {
  return rebuilt([this] { return table_.refresh(); });
}

QString TableGridModel::memoText(int row) {
  for (int column = 0; column < columnCount(); ++column)
    if (isMemoColumn(column)) return cellText(row, column);
  return {};
}

Status TableGridModel::setMemoText(const QString& text) {
  if (!editing()) return Status::Error(table_.path() + ": the table is not in edit or insert mode");
  for (int column = 0; column < columnCount(); ++column) {
    if (!isMemoColumn(column)) continue;
    if (Status s = table_.setText(shown_[size_t(column)].field, text.toStdString()); !s.ok()) return s;
    modified_ = true;
    const int row = currentRow();
    emit dataChanged(index(row, column), index(row, column));
  }
  return Status::Ok();
}

// --- QAbstractTableModel ---

int TableGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return int(table_.recordCount()) + (inserting() ? 1 : 0);
}

int TableGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(shown_.size());
}

// The row being edited shows what is typed; every other row its saved text.
QString TableGridModel::cellText(int row, int column) const {
  const int field = fieldIndex(column);
  if (field < 0) return {};
  // The edited row bypasses the cache, so half-typed values never enter it. The cache is dropped
  // in rebuilt, when a post or cancel may have changed saved texts.
  if (editing() && row == currentRow()) return QString::fromStdString(table_.text(field));
  // A miss reads the whole row. Columns without a field add an empty string, which keeps list
  // positions equal to column numbers.
  if (row != cachedRow_) {
    cached_.clear();
    for (int c = 0; c < columnCount(); ++c)
      cached_ << (fieldIndex(c) < 0 ? QString() : QString::fromStdString(table_.textAt(row, fieldIndex(c))));
    cachedRow_ = row;
  }
  return cached_.value(column);
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      if (isMemoColumn(column)) return cellText(index.row(), column).isEmpty() ? QString() : kMemoMarker;
      return cellText(index.row(), column);
    case Qt::EditRole:
      // A memo cell gives no edit value, so the marker cannot be taken for the memo's text.
      return isMemoColumn(column) ? QVariant() : QVariant(cellText(index.row(), column));
    case Qt::TextAlignmentRole:
      return isMemoColumn(column) ? QVariant(Qt::AlignCenter) : QVariant();
    default:
      return {};
  }
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const QString text = value.toString();
  const QString before = cellText(index.row(), index.column());
  // Opening an editor and leaving the text alone succeeds without setting modified_, so
  // GridScreen::leaveRow can cancel the row instead of posting it.
  if (text == before) return true;
  const std::string& field = shown_[size_t(index.column())].field;
  const Status s = table_.setText(field, text.toStdString());
  if (!s.ok()) {
    // The cell goes back to the value it had, so the row can still be posted.
    (void)table_.setText(field, before.toStdString());
    // GridView::finishEditing compares this count before and after a commit, since the view's
    // commit call returns no result.
    ++refusals_;
    if (reportError_) reportError_(s);
    emit dataChanged(index, index);
    return false;
  }
  modified_ = true;
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!readOnly_ && editing() && index.row() == currentRow() && !isMemoColumn(index.column()))
    f |= Qt::ItemIsEditable;
  return f;
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || size_t(section) >= shown_.size()) return {};
    if (role == Qt::DisplayRole) return shown_[size_t(section)].title;
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    return {};
  }
  // Just the current row has a header text; the table's state selects which of the three
  // indicators it is.
  if (role != Qt::DisplayRole || section != currentRow()) return {};
  if (inserting()) return kInsertIndicator;
  return editing() ? kEditIndicator : kCurrentIndicator;
}

}  // namespace tobrin

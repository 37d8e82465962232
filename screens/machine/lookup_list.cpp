#include "screens/machine/lookup_list.h"

#include <string>

#include "data/table.h"

namespace tobrin {

LookupList::LookupList(QObject* parent) : QAbstractListModel(parent) {}
LookupList::~LookupList() = default;

void LookupList::fill(Table& list, const std::string& field) {
  beginResetModel();
  clearEntries();
  filled_ = true;
  filler_ = nullptr;
  if (list.isOpen()) {
    const int index = list.fieldIndex(field);
    const auto count = list.recordCount();
    entries_.reserve(int(count));
    recNos_.reserve(size_t(count));
    rows_.reserve(qsizetype(count));
    const auto add = [this](const QString& entry, int64_t recNo) {
      // A value held by several records is listed once, for the first of them in the
      // list's order: the entries look alike, and picking one stores the same value.
      if (rows_.contains(entry)) return;
      rows_.insert(entry, int(entries_.size()));
      entries_.append(entry);
      recNos_.push_back(recNo);
    };
    if (list.selectedTag().empty()) {
      // In record order the list is the file itself: one pass over it in large blocks,
      // instead of a cursor move per record.
      std::string text;
      const Status read = list.forEachRecord([&](int64_t recNo, std::string_view record) {
        text.clear();
        if (Status s = list.appendText(index, recNo, record, text); !s.ok()) return s;
        add(QString::fromStdString(text), recNo);
        return Status::Ok();
      });
      // A list that cannot be read whole is read by the cursor, as an ordered one is.
      if (!read.ok()) clearEntries();
    }
    if (entries_.isEmpty()) {
      const int64_t keep = list.recNo();
      for (list.first(); !list.eof(); list.next()) add(QString::fromStdString(list.text(index)), list.recNo());
      if (keep > 0) list.moveToRecNo(keep);
    }
  }
  endResetModel();
}

void LookupList::clearEntries() {
  matches_.clear();
  entries_.clear();
  recNos_.clear();
  rows_.clear();
}

void LookupList::setFiller(std::function<void()> filler) {
  beginResetModel();
  clearEntries();
  filled_ = false;
  filler_ = std::move(filler);
  endResetModel();
}

void LookupList::ensureFilled() {
  if (filled_ || !filler_) return;
  // The filler may replace itself; it runs from a copy.
  const auto filler = filler_;
  filler();
}

int LookupList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant LookupList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= entries_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return entries_[index.row()];
  return {};
}

int LookupList::row(const QString& value) const { return rows_.value(value, -1); }

int LookupList::rowIgnoringCase(const QString& text) const {
  const int exact = row(text);
  if (exact >= 0) return exact;
  for (int r = 0; r < entries_.size(); ++r)
    if (entries_[r].compare(text, Qt::CaseInsensitive) == 0) return r;
  return -1;
}

// --- Matches ---

int LookupList::Matches::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant LookupList::Matches::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || size_t(index.row()) >= rows_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return list_.text(rows_[size_t(index.row())]);
  return {};
}

void LookupList::Matches::clear() {
  beginResetModel();
  prefix_.clear();
  rows_.clear();
  endResetModel();
}

void LookupList::Matches::match(const QString& prefix) {
  beginResetModel();
  std::vector<int> found;
  const bool narrowing = !prefix_.isEmpty() && prefix.startsWith(prefix_, Qt::CaseInsensitive);
  if (narrowing) {
    for (int r : rows_)
      if (list_.entries_[r].startsWith(prefix, Qt::CaseInsensitive)) found.push_back(r);
  } else if (!prefix.isEmpty()) {
    for (int r = 0; r < list_.entries_.size(); ++r)
      if (list_.entries_[r].startsWith(prefix, Qt::CaseInsensitive)) found.push_back(r);
  }
  rows_ = std::move(found);
  prefix_ = prefix;
  endResetModel();
}

}  // namespace tobrin

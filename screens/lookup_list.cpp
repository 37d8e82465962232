/*
 * Keeps a snapshot of one table field as entries in table order, with the record numbers under the
 * same indexes and a hash from text to row. A fill rebuilds these together and marks the sorted
 * copy stale; that copy is made again only when a search or a completer needs it. Later changes to
 * the table show after the next fill.
 */
#include "screens/lookup_list.h"

#include <algorithm>

#include "data/table.h"

namespace tobrin {
namespace {

bool lessIgnoringCase(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

}  // namespace

LookupList::LookupList(QObject* parent) : QAbstractListModel(parent), sorted_(std::make_unique<QStringListModel>()) {}
LookupList::~LookupList() = default;

void LookupList::fill(Table& list, const std::string& field) {
  beginResetModel();
  entries_.clear();
  recNos_.clear();
  rows_.clear();
  sorted_->setStringList({});
  sortedReady_ = false;
  if (list.isOpen()) {
    // Noted before the scan moves the table, so the position can be put back afterwards.
    const int64_t keep = list.recNo();
    const int index = list.fieldIndex(field);
    entries_.reserve(int(list.recordCount()));
    recNos_.reserve(size_t(list.recordCount()));
    for (list.first(); !list.eof(); list.next()) {
      const QString entry = QString::fromStdString(list.text(index));
      rows_.insert(entry, int(entries_.size()));  // the hash keeps the last; fixed below
      entries_.append(entry);
      recNos_.push_back(list.recNo());
    }
    // A name listed twice is found at its first row, as a search from the top would.
    for (int r = int(entries_.size()) - 1; r >= 0; --r) rows_[entries_[r]] = r;
    if (keep > 0) list.moveToRecNo(keep);
  }
  endResetModel();
}

int LookupList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant LookupList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= entries_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return entries_[index.row()];
  return {};
}

int LookupList::row(const QString& value) const { return rows_.value(value, -1); }

void LookupList::prepareSorted() {
  if (sortedReady_) return;
  QStringList ordered = entries_;
  // Stable, so entries differing only in case keep their table order: with "Rex" in row 0 and
  // "REX" in row 5, typing "rex" gives row 0.
  std::stable_sort(ordered.begin(), ordered.end(), lessIgnoringCase);
  sorted_->setStringList(ordered);
  sortedReady_ = true;
}

// An exact match wins, so "REX" in the same list gives row 5. The binary search must use the
// comparison the list was sorted with.
int LookupList::rowIgnoringCase(const QString& text) {
  const int exact = row(text);
  if (exact >= 0) return exact;
  prepareSorted();
  const QStringList ordered = sorted_->stringList();
  const auto it = std::lower_bound(ordered.begin(), ordered.end(), text, lessIgnoringCase);
  if (it == ordered.end() || QString::compare(*it, text, Qt::CaseInsensitive) != 0) return -1;
  return row(*it);
}

}  // namespace tobrin

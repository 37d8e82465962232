#pragma once
// LookupList: the entries of one field of a list table (the dog names, the breeds), read
// once when the screen opens and shared by every drop-down that lists them. Finding the row
// of a value is a hash look-up and the sorted view for typing is built on the first need,
// so a list of many thousands of dogs costs one read per opening and nothing per move.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QHash>
#include <QStringListModel>
#include <QStringList>

namespace tobrin {

class Table;

class LookupList : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit LookupList(QObject* parent = nullptr);
  ~LookupList() override;

  // Every record of the open list table in its current order; the table's position is
  // kept. A closed table gives an empty list.
  void fill(Table& list, const std::string& field);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The first row holding exactly value; -1 when the list does not hold it.
  int row(const QString& value) const;
  // The row whose entry equals text ignoring case; -1 when none.
  int rowIgnoringCase(const QString& text);
  QString text(int row) const { return entries_.value(row); }
  int64_t recNo(int row) const { return row >= 0 && row < int(recNos_.size()) ? recNos_[size_t(row)] : 0; }

  // The entries sorted without regard to case, for a completer that searches by halving
  // (QCompleter::CaseInsensitivelySortedModel). The model lives as long as the list; it is
  // filled by prepareSorted(), which the first typing of an opening calls.
  QAbstractItemModel* sorted() const { return sorted_.get(); }
  void prepareSorted();

 private:
  QStringList entries_;
  std::vector<int64_t> recNos_;
  QHash<QString, int> rows_;
  std::unique_ptr<QStringListModel> sorted_;
  bool sortedReady_ = false;
};

}  // namespace tobrin

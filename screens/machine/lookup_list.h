#pragma once
// LookupList: the entries of one field of a list table (the dog names, the breeds), read
// once per opening of the screen and shared by every drop-down that lists them. A screen
// may leave the read until the list is first needed (setFiller), so a list of many
// thousands of dogs does not hold up the screen's first paint. A value several records hold
// is listed once, for the first of them (two matings of one litter number). Finding the row
// of a value is a hash look-up, so a list of many thousands of dogs costs one read per
// opening and nothing per move; typed first letters are matched by one pass over the names
// (a further letter only looks through the names that matched before).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QHash>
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

  // Until filled, the list is empty and isFilled() is false; ensureFilled() then calls the
  // filler, which fills it (and every list read with it).
  void setFiller(std::function<void()> filler);
  bool isFilled() const { return filled_; }
  void ensureFilled();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The first row holding exactly value; -1 when the list does not hold it.
  int row(const QString& value) const;
  // The first row whose entry equals text ignoring case; -1 when none.
  int rowIgnoringCase(const QString& text) const;
  QString text(int row) const { return entries_.value(row); }
  int64_t recNo(int row) const { return row >= 0 && row < int(recNos_.size()) ? recNos_[size_t(row)] : 0; }

  // The entries that begin with the typed text, ignoring case, in list order.
  class Matches : public QAbstractListModel {
   public:
    explicit Matches(const LookupList& list) : list_(list) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void match(const QString& prefix);
    void clear();

   private:
    const LookupList& list_;
    QString prefix_;
    std::vector<int> rows_;
  };
  Matches* matches() { return &matches_; }

 private:
  void clearEntries();

  QStringList entries_;
  std::vector<int64_t> recNos_;
  QHash<QString, int> rows_;
  bool filled_ = false;
  std::function<void()> filler_;
  Matches matches_{*this};
};

}  // namespace tobrin

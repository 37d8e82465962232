#pragma once
// TableGridModel: one table of the kennel database as rows and columns for a QTableView.
// Row r is the r-th record of the table's current read order (file order or its tag), read
// by position, so a grid over a large table in tag order costs only the rows on screen. The
// table's one cursor is the grid's current row.
//
// Changes follow the table's editing rules: a row changes only after startEdit() or
// startInsert() put the table into editing, and only that row is editable. A new record
// shows as an extra last row until it is posted or dropped. Cells of a memo field show a
// marker when the memo holds text; the memo itself is read and written with memoText() and
// setMemoText().

#include <functional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "data/status.h"

namespace tobrin {

class Table;

struct GridColumn {
  std::string field;  // "NAME"
  QString title;      // "Vendors Name"; shown only by a grid with titled columns
};

class TableGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The marker a memo cell shows when its memo holds text.
  static const QString kMemoMarker;

  // columns: empty means every field of the table file, read when the table is open.
  TableGridModel(Table& table, std::vector<GridColumn> columns, QObject* parent = nullptr);

  Table& table() const { return table_; }
  const std::vector<GridColumn>& columns() const { return shown_; }
  bool isMemoColumn(int column) const;

  // Re-reads the columns and every row (after the table was opened, refreshed or changed
  // behind the model).
  void reload();
  // A grid that accepts no change: nothing is editable and every change is refused.
  void setReadOnly(bool readOnly);
  bool readOnly() const { return readOnly_; }

  // A value typed into a cell that the table cannot store is reported here (the cell keeps
  // its stored value).
  void setErrorReporter(std::function<void(const Status&)> report) { reportError_ = std::move(report); }
  int refusals() const { return refusals_; }  // values refused so far

  // --- the current row ---
  int currentRow() const;            // -1 when the table has no current record
  bool moveTo(int row);              // only outside editing
  bool editing() const;              // Edit or Insert
  bool inserting() const;
  bool modified() const { return modified_; }
  bool newRowIsEmpty() const;        // inserting and every column still empty

  // --- changes ---
  Status startEdit();
  Status startInsert();              // the new row appears last
  Status post();
  void cancel();                     // the row returns to its saved values; a new row goes
  Status deleteCurrent();            // flags the record (no pack); a new row is only dropped
  Status refresh();                  // re-reads the table from its file

  QString memoText(int row);
  Status setMemoText(const QString& text);  // the current row, while editing

  // --- QAbstractTableModel ---
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  int fieldIndex(int column) const;
  QString cellText(int row, int column) const;
  void forgetCache() const;
  Status rebuilt(const std::function<Status()>& change);

  Table& table_;
  std::vector<GridColumn> declared_;
  std::vector<GridColumn> shown_;
  std::vector<int> fieldIndexes_;
  std::vector<bool> memoColumns_;
  bool readOnly_ = false;
  bool modified_ = false;
  int refusals_ = 0;
  std::function<void(const Status&)> reportError_;

  // The texts of the last saved row read: a view asks for every cell and role of a row in
  // turn, so one row is enough to read each record once per repaint.
  mutable int cachedRow_ = -1;
  mutable QStringList cached_;
};

}  // namespace tobrin

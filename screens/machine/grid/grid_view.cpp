/*
 * Supplies the grid's table view and a delegate that records the open cell editor in the view.
 * createEditor stores the editor and destroyEditor clears it, which lets finishEditing commit and
 * close it on demand and tell its caller whether the model accepted the value.
 */
#include "screens/machine/grid/grid_view.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "data/table.h"
#include "screens/machine/grid/grid_model.h"

namespace tobrin {

// Line edits limited to the field's width; tells the view which editor is open.
class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      const TableGridModel* model = view_->gridModel();
      const Table& table = model->table();
      const int field = table.fieldIndex(model->columns()[size_t(index.column())].field);
      // Just type C fields get a length limit; text for other types is judged by the table when it
      // is stored.
      if (field >= 0 && table.fields()[size_t(field)].type == 'C') line->setMaxLength(table.fields()[size_t(field)].width);
      line->setAccessibleName(model->columns()[size_t(index.column())].title);
    }
    view_->editor_ = editor;
    return editor;
  }

  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    // The comparison keeps the late destruction of an earlier editor from clearing a newer one.
    if (view_->editor_ == editor) view_->editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }

 private:
  GridView* view_;
};

GridView::GridView(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new GridDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setFixedWidth(fontMetrics().height() + 6);
}

void GridView::setGridModel(TableGridModel* model) {
  model_ = model;
  setModel(model);
}

bool GridView::finishEditing() {
  if (!editor_) return true;
  // A local copy is needed because closing the editor can clear editor_ through destroyEditor.
  QWidget* editor = editor_;
  // commitData returns nothing, so a refusal shows as a higher count: 2 before and 3 after gives
  // false.
  const int refusedBefore = model_->refusals();
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return model_->refusals() == refusedBefore;
}

}  // namespace tobrin

#pragma once
// GridView: the table view of a grid screen. Its cell editors are line edits no longer than
// their field, and finishEditing() hands an open editor's text to the model, so a button
// that posts the row (which does not take the focus) posts what was typed.

#include <QTableView>

namespace tobrin {

class TableGridModel;

class GridView : public QTableView {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);
  void setGridModel(TableGridModel* model);
  TableGridModel* gridModel() const { return model_; }

  // Writes an open cell editor into the model and closes it; false when the model refused
  // the text (the error is already told).
  bool finishEditing();

  // The open cell editor, or nullptr.
  QWidget* openEditor() const { return editor_; }

 private:
  friend class GridDelegate;
  TableGridModel* model_ = nullptr;
  QWidget* editor_ = nullptr;
};

}  // namespace tobrin

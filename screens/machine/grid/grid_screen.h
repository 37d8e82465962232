#pragma once
// GridScreen: a whole table kept in a grid with a navigator bar under it. A screen gives its
// GridDefinition (title, table, columns, navigator buttons, help note) and nothing else.
//
// Editing rules, the same on every grid screen:
//  - a row changes only after the navigator's Insert or Edit (or the grid's own Insert key,
//    or Down on the last row, which start a new row);
//  - Post saves the row; leaving the row (another row, a move, closing the screen) saves it
//    too, except a new row left empty, which is dropped; Escape throws the row's changes away;
//  - Delete (the navigator's, or Ctrl+Delete in the grid) asks "Delete record?" with OK and
//    Cancel and flags the record without packing the table;
//  - Refresh re-reads the table from its file;
//  - while the access lock is on at the browse-only level the navigator is disabled and the
//    grid accepts no change.
// A memo column shows a marker where the memo holds text; double-click or Enter opens the
// memo in a memo box, editable while the row is being edited.

#include <string>
#include <vector>

#include <QDialog>

#include "screens/machine/grid/grid_model.h"
#include "screens/machine/grid/navigator_bar.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace tobrin {

class GridView;
class Shell;
class Status;

struct GridDefinition {
  QString formName{};                  // "breedlist_form"
  QString title{};                     // "Breed List"
  std::string table{};                 // data-module object: "Breed"
  std::vector<GridColumn> columns{};   // empty: every field of the table file
  bool titledColumns = false;          // false: the grid has no title row
  std::vector<NavigatorButton> navigator{};
  QString helpForm{};                  // the help note SpeedButton1 opens; empty: no help button
  bool wide = false;                   // a wide screen for many columns, else one narrow column
};

class GridScreen : public QDialog {
  Q_OBJECT
 public:
  GridScreen(Shell& shell, GridDefinition definition, QWidget* parent = nullptr);
  ~GridScreen() override;

  const GridDefinition& definition() const { return definition_; }
  GridView* grid() const { return grid_; }
  TableGridModel* model() const { return model_; }
  NavigatorBar* navigator() const { return navigator_; }

  // Any way of closing saves the row being edited (as leaving it would) and closes the table.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  void FormClose();
  void closebtnClick();
  void SpeedButton1Click();
  void navigatorClick(NavigatorButton which);

  bool leaveRow();
  bool post();
  void insertRow();
  void editRow();
  void deleteRow();
  void moveBy(NavigatorButton which);
  void openMemo(int row);
  void rowChanged(int row);
  void showCurrent();
  void updateNavigator();
  bool check(const Status& status);
  bool locked() const;

  Shell& shell_;
  GridDefinition definition_;
  Table& table_;
  bool tableOpen_ = false;
  bool syncing_ = false;

  QLabel* titlelabel_;
  GridView* grid_;
  TableGridModel* model_;
  NavigatorBar* navigator_;
  QPushButton* closebtn_;
  QToolButton* SpeedButton1_ = nullptr;
};

}  // namespace tobrin

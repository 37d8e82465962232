/*
 * Runs an editing screen over one table: showing it opens the table and loads the model, and
 * closing it leaves the current row and closes the table. Buttons, keys and row changes in the
 * grid lead to the same row operations, which act on the model and then call showCurrent to bring
 * the grid and navigator back in line with the table's cursor. Before the cursor moves or a new
 * row starts, leaveRow commits the open cell editor and saves or drops the row; when it returns
 * false, the action stops and the user stays on the row.
 */
#include "screens/machine/grid/grid_screen.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/lock_state.h"
#include "data/table.h"
#include "screens/machine/grid/grid_view.h"
#include "screens/machine/grid/memo_box.h"
#include "ui/message_box.h"
#include "screens/machine/shell.h"

namespace tobrin {
namespace {

constexpr QSize kNarrow(300, 440);
constexpr QSize kWide(940, 440);
// A column starts as wide as its title or as a typical entry of its field, whichever is
// wider; long fields (addresses, states spelt out) start at a typical entry's width and
// the user widens them if needed.
constexpr int kTypicalCharacters = 14;
constexpr int kNumberCharacters = 8;
constexpr int kMemoCharacters = 8;
constexpr int kTitlePadding = 20;

// The first column that a cell editor can open on, the preferred one if it can.
int firstTypedColumn(const TableGridModel& model, int preferred) {
  // The preferred column may be -1 when the grid has no current cell. The search then starts from
  // column 0, and a grid with just memo columns yields -1, on which the callers open no editor.
  if (preferred >= 0 && !model.isMemoColumn(preferred)) return preferred;
  for (int c = 0; c < model.columnCount(); ++c)
    if (!model.isMemoColumn(c)) return c;
  return -1;
}

QWidget* panel(const char* name, QWidget* parent) {
  auto* p = new QWidget(parent);
  p->setObjectName(QString::fromLatin1(name));
  return p;
}

}  // namespace

// The table name must be one the data module knows, because the pointer is dereferenced right
// here. definition_ is declared before table_, so it already holds the moved definition when the
// name is read.
GridScreen::GridScreen(Shell& shell, GridDefinition definition, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      shell_(shell),
      definition_(std::move(definition)),
      table_(*shell.data().table(definition_.table)) {
  setObjectName(definition_.formName);
  setAccessibleName(definition_.title);
  setWindowTitle(definition_.title);
  setFixedSize(definition_.wide ? kWide : kNarrow);

  QWidget* Panel1 = panel("Panel1", this);
  titlelabel_ = new QLabel(definition_.title, Panel1);
  titlelabel_->setObjectName(QStringLiteral("titlelabel"));
  titlelabel_->setAccessibleName(definition_.title);
  QFont large = titlelabel_->font();
  large.setPointSize(16);
  large.setBold(true);
  titlelabel_->setFont(large);
  titlelabel_->setAlignment(Qt::AlignCenter);
  (new QVBoxLayout(Panel1))->addWidget(titlelabel_);

  grid_ = new GridView(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setAccessibleName(definition_.title);
  model_ = new TableGridModel(table_, definition_.columns, this);
  // Values refused by the table during typing are shown through the same check as failures of
  // whole-row operations.
  model_->setErrorReporter([this](const Status& s) { check(s); });
  grid_->setGridModel(model_);
  grid_->horizontalHeader()->setVisible(definition_.titledColumns);
  // The filter sees the grid's key presses before the view handles them, which lets Insert, Down
  // and Enter take on their own meaning here.
  grid_->installEventFilter(this);
  // This must follow setGridModel: setting a model gives the view a new selection model, and a
  // connection made to an earlier one would not fire.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { rowChanged(current.row()); });
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (model_->isMemoColumn(index.column())) openMemo(index.row());
  });

  QWidget* Panel2 = panel("Panel2", this);
  navigator_ = new NavigatorBar(definition_.navigator, Panel2);
  connect(navigator_, &NavigatorBar::clicked, this, &GridScreen::navigatorClick);
  (new QVBoxLayout(Panel2))->addWidget(navigator_);

  QWidget* Panel3 = panel("Panel3", this);
  auto* bottom = new QHBoxLayout(Panel3);
  bottom->addStretch(1);
  closebtn_ = new QPushButton(QStringLiteral("Close"), Panel3);
  closebtn_->setObjectName(QStringLiteral("closebtn"));
  closebtn_->setAccessibleName(QStringLiteral("Close"));
  // Without this, Return pressed in the grid could reach the dialog and click Close.
  closebtn_->setAutoDefault(false);
  connect(closebtn_, &QPushButton::clicked, this, &GridScreen::closebtnClick);
  bottom->addWidget(closebtn_);
  if (!definition_.helpForm.isEmpty()) {
    SpeedButton1_ = new QToolButton(Panel3);
    SpeedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1_->setAccessibleName(QStringLiteral("Help"));
    SpeedButton1_->setText(QStringLiteral("?"));
    connect(SpeedButton1_, &QToolButton::clicked, this, &GridScreen::SpeedButton1Click);
    // A help form the shell does not offer leaves the button disabled.
    SpeedButton1_->setEnabled(static_cast<bool>(shell_.opener(definition_.helpForm)));
    bottom->addWidget(SpeedButton1_);
  }
  bottom->addStretch(1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(0);
  column->addWidget(Panel1);
  column->addWidget(grid_, 1);
  column->addWidget(Panel2);
  column->addWidget(Panel3);
}

GridScreen::~GridScreen() = default;

// --- opening and closing ---

void GridScreen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored; they must not reopen the table.
  if (!event->spontaneous()) FormActivate();
}

void GridScreen::FormActivate() {
  // The order matters: reload reads the fields of the open table, and a failed open leaves
  // tableOpen_ false, which disables the navigator and lets done close the dialog without leaving
  // a row.
  tableOpen_ = check(table_.open());
  model_->reload();
  model_->setReadOnly(locked());
  grid_->setEditTriggers(locked() ? QAbstractItemView::NoEditTriggers
                                  : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed);
  if (definition_.wide) {
    QFont titleFont = grid_->horizontalHeader()->font();
    titleFont.setBold(true);  // some styles draw the titles bold
    const QFontMetrics title(titleFont);
    const int character = grid_->fontMetrics().averageCharWidth();
    for (int c = 0; c < model_->columnCount(); ++c) {
      const int field = table_.fieldIndex(model_->columns()[size_t(c)].field);
      // A field the table lacks is measured like a character field of typical width.
      const char type = field >= 0 ? table_.fields()[size_t(field)].type : 'C';
      const int chars = type == 'M'                ? kMemoCharacters
                        : type == 'N' || type == 'F' ? kNumberCharacters
                        : field >= 0                 ? std::min(kTypicalCharacters, table_.fields()[size_t(field)].width)
                                                     : kTypicalCharacters;
      // Suppose characters average 7 pixels and the title takes 60. A character field of width 30
      // is cut to 14 characters, so the column gets max(60 + 20, 14 * 7 + 20) = 118 pixels. With a
      // field width of 3 the title wins, at 80.
      grid_->setColumnWidth(c, std::max(title.horizontalAdvance(model_->columns()[size_t(c)].title) + kTitlePadding,
                                        chars * character + kTitlePadding));
    }
  }
  showCurrent();
  grid_->setFocus();
}

// accept and reject both end here, so the Close button, Escape and the window's close request
// share this path. If the row cannot be saved, the dialog stays open with the table still open.
void GridScreen::done(int result) {
  if (tableOpen_ && !leaveRow()) return;
  FormClose();
  QDialog::done(result);
}

void GridScreen::FormClose() {
  if (tableOpen_) table_.close();
  tableOpen_ = false;
  // The reset after closing drops the cached texts, so they do not outlast the open table.
  model_->reload();
}

void GridScreen::closebtnClick() { accept(); }

void GridScreen::SpeedButton1Click() { shell_.openScreen(definition_.helpForm); }

bool GridScreen::locked() const { return editingLocked(shell_.data().Dogsec); }

// Gives callers a plain yes or no: false means that showFailure has dealt with a failed status.
bool GridScreen::check(const Status& status) { return !showFailure(this, status); }

// --- rows ---

bool GridScreen::leaveRow() {
  // The open editor is committed first, because the tests below look at the table's values and the
  // modified flag, neither of which knows about text still in the editor.
  if (!grid_->finishEditing()) return false;
  if (!model_->editing()) return true;
  // A row put into edit mode but not changed is cancelled, which avoids a needless write and any
  // error that posting it could raise.
  if (model_->newRowIsEmpty() || !model_->modified()) {
    model_->cancel();
    showCurrent();
    return true;
  }
  return post();
}

bool GridScreen::post() {
  // When leaveRow calls this the editor is already closed, so this returns true at once; it
  // matters for the Post button.
  if (!grid_->finishEditing()) return false;
  const bool saved = check(model_->post());
  // The posted record may now stand at another position in tag order, so the grid has to follow
  // it. After a failure this returns the grid to the row still being edited.
  showCurrent();
  return saved;
}

void GridScreen::rowChanged(int row) {
  // Selection changes made by showCurrent, and those that land on the table's current row, need no
  // move.
  if (syncing_ || row < 0 || row == model_->currentRow()) return;
  if (model_->editing() && !leaveRow()) {
    // The view has already moved its selection, so a refused leave has to bring it back to the row
    // being edited.
    showCurrent();
    return;
  }
  // Leaving the row can shrink the grid, so the target is limited to the last row: with 5 rows
  // left, a request for row 5 becomes row 4.
  model_->moveTo(std::min(row, model_->rowCount() - 1));
  showCurrent();
}

// Puts the grid's current cell on the table's current record, keeping the column.
void GridScreen::showCurrent() {
  // setCurrentIndex emits currentRowChanged, which would run rowChanged in the middle of this
  // update; the flag makes it return at once.
  syncing_ = true;
  const int row = model_->currentRow();
  // After a model reset the grid has no current index and reports column -1, so column 0 is used.
  const int column = std::max(0, grid_->currentIndex().column());
  if (row >= 0) {
    const QModelIndex index = model_->index(row, std::min(column, std::max(0, model_->columnCount() - 1)));
    grid_->setCurrentIndex(index);
    grid_->scrollTo(index);
  }
  syncing_ = false;
  updateNavigator();
}

void GridScreen::updateNavigator() {
  const bool editing = model_->editing();
  const int row = model_->currentRow();
  const int rows = model_->rowCount();
  navigator_->setEnabled(tableOpen_ && !model_->readOnly());
  navigator_->setButtonEnabled(NavigatorButton::Prior, row > 0);
  // The row count includes a new row. With 3 saved records and a new one, row is 3 and rows is 4,
  // so Next and Last are off while Prior stays on.
  navigator_->setButtonEnabled(NavigatorButton::Next, row >= 0 && row < rows - 1);
  navigator_->setButtonEnabled(NavigatorButton::Last, row >= 0 && row < rows - 1);
  navigator_->setButtonEnabled(NavigatorButton::Insert, !editing);
  navigator_->setButtonEnabled(NavigatorButton::Edit, !editing && rows > 0);
  navigator_->setButtonEnabled(NavigatorButton::Delete, rows > 0);
  navigator_->setButtonEnabled(NavigatorButton::Post, editing);
  navigator_->setButtonEnabled(NavigatorButton::Refresh, !editing);
}

void GridScreen::navigatorClick(NavigatorButton which) {
  switch (which) {
    case NavigatorButton::Prior:
    case NavigatorButton::Next:
    case NavigatorButton::Last:
      moveBy(which);
      break;
    case NavigatorButton::Insert: insertRow(); break;
    case NavigatorButton::Delete: deleteRow(); break;
    case NavigatorButton::Edit: editRow(); break;
    case NavigatorButton::Post: post(); break;
    case NavigatorButton::Refresh:
      check(model_->refresh());
      showCurrent();
      break;
  }
}

void GridScreen::moveBy(NavigatorButton which) {
  if (!leaveRow()) return;
  // The row is read after leaveRow, because a post can move the record and a cancel can remove the
  // new row.
  const int row = model_->currentRow();
  const int target = which == NavigatorButton::Prior ? row - 1
                     : which == NavigatorButton::Next ? row + 1
                                                      : model_->rowCount() - 1;
  model_->moveTo(target);
  showCurrent();
}

void GridScreen::insertRow() {
  // An edit in progress must end first: startInsert returns Ok without adding a row while the
  // table is editing.
  if (model_->readOnly() || !leaveRow()) return;
  if (!check(model_->startInsert())) return;
  showCurrent();
  const int column = firstTypedColumn(*model_, 0);
  if (column >= 0) grid_->edit(model_->index(model_->currentRow(), column));
}

void GridScreen::editRow() {
  // On a row already being edited startEdit succeeds without effect, so this simply opens the cell
  // editor again.
  if (model_->readOnly() || !check(model_->startEdit())) return;
  showCurrent();
  const int column = firstTypedColumn(*model_, grid_->currentIndex().column());
  if (column >= 0) grid_->edit(model_->index(model_->currentRow(), column));
}

void GridScreen::deleteRow() {
  if (model_->readOnly() || model_->rowCount() == 0) return;
  if (!showBox(this, BoxKind::Confirm, QStringLiteral("Delete record?"))) return;
  check(model_->deleteCurrent());
  showCurrent();
}

void GridScreen::openMemo(int row) {
  // The memo of another row, or of a row not being edited, can be read but not changed, since
  // setMemoText writes to the current row.
  const bool editable = !model_->readOnly() && model_->editing() && row == model_->currentRow();
  QString title;
  for (int c = 0; c < model_->columnCount(); ++c)
    if (model_->isMemoColumn(c)) title = model_->columns()[size_t(c)].title;
  if (const auto text = MemoBox::edit(title, model_->memoText(row), editable, this)) check(model_->setMemoText(*text));
}

// --- keys ---

bool GridScreen::eventFilter(QObject* watched, QEvent* event) {
  // While a cell editor is open these keys belong to text entry, so they go on unhandled.
  if (watched != grid_ || event->type() != QEvent::KeyPress || grid_->openEditor()) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const int row = grid_->currentIndex().row();
  switch (key->key()) {
    case Qt::Key_Insert:
      insertRow();
      return true;
    case Qt::Key_Delete:
      if (!(key->modifiers() & Qt::ControlModifier)) break;
      deleteRow();
      return true;
    case Qt::Key_Down:
      // In an empty table the current row is -1 and so is rowCount() - 1, so Down starts the first
      // record there too.
      if (row != model_->rowCount() - 1 || model_->readOnly()) break;
      // A new row that is still blank swallows the key, so holding Down does not pile up empty
      // rows.
      if (!model_->newRowIsEmpty()) insertRow();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!model_->isMemoColumn(grid_->currentIndex().column())) break;
      openMemo(row);
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// Escape throws away the changes of the row being edited; with nothing being edited it
// closes the screen.
void GridScreen::keyPressEvent(QKeyEvent* event) {
  // An open cell editor takes the first Escape to discard its text; the next one arrives here and
  // drops the whole row's changes. Passed on to QDialog, it would reject the dialog, and done
  // would save the row instead.
  if (event->key() == Qt::Key_Escape && model_->editing()) {
    model_->cancel();
    showCurrent();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tobrin

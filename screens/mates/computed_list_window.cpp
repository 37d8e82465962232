/*
 * Shows a computed table in a dialog with a heading, a read-only list and buttons for printing,
 * help and closing. setContent wraps the content in a Model that the list reads from; showContent
 * then makes the list read it afresh and sets the column widths, so it belongs after setContent
 * and after each change of the rows. Printing takes its cells from that same Model, under the
 * field names printedList gives.
 */
#include "screens/mates/computed_list_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/pedigree/coi_preference.h"
#include "reports/print_feedback.h"
#include "reports/print_report.h"
#include "screens/machine/shell.h"
#include "ui/named.h"

namespace tobrin {
// Answers each question of the view straight from content_ and keeps no second copy of the cells.
// It cannot notice when the rows behind content_ change, so reset has to be called then.
class ComputedListWindow::Model : public QAbstractTableModel {
 public:
  Model(ListContent content, QObject* parent) : QAbstractTableModel(parent), content_(std::move(content)) {}

  // Nothing stands between the two calls because the rows live behind content_; the pair only
  // makes attached views drop what they know and ask again.
  void reset() {
    beginResetModel();
    endResetModel();
  }
  // A valid parent is a cell, and cells of a flat table have no children, hence 0 here and in
  // columnCount.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : content_.rows(); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(content_.captions().size());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return content_.captions().value(section);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole && content_.rightAligned.contains(index.column()))
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return content_.cell(index.row(), index.column());
  }
  const ListContent& content() const { return content_; }

 private:
  ListContent content_;
};

ComputedListWindow::ComputedListWindow(Shell& shell, const QString& formName, const QString& helpForm, QWidget* parent)
    : QDialog(parent), shell_(shell), helpForm_(helpForm) {
  setObjectName(formName);
  resize(640, 440);
  auto* layout = new QVBoxLayout(this);
  heading_ = named(new QLabel(this), "headinglabel", QString());
  heading_->setWordWrap(true);
  setValuePurpose(heading_, tr("What the list covers"));
  layout->addWidget(heading_);
  list_ = named(new QTableView(this), "list", tr("List"));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(list_, 1);

  auto* buttons = new QHBoxLayout;
  // Stays empty until addButton fills it. The stretch after it holds these buttons at the left and
  // the three standard ones at the right.
  ownButtons_ = new QHBoxLayout;
  buttons->addLayout(ownButtons_);
  buttons->addStretch(1);
  auto* print = named(new QPushButton(tr("Print"), this), "printbtn", tr("Print"));
  auto* menu = new QMenu(print);
  menu->setObjectName("printermenu");
  connect(menu->addAction(tr("Print")), &QAction::triggered, this, [this] { this->print(false); });
  connect(menu->addAction(tr("Save as PDF...")), &QAction::triggered, this, [this] { this->print(true); });
  print->setMenu(menu);
  auto* help = named(new QPushButton(tr("Help"), this), "helpbtn", tr("Help"));
  // opener gives an empty function for a form the program has no screen for, so Help is then
  // disabled. This is settled once, at construction.
  help->setEnabled(static_cast<bool>(shell_.opener(helpForm_)));
  connect(help, &QPushButton::clicked, this, [this] { shell_.openScreen(helpForm_); });
  auto* close = named(new QPushButton(tr("Close"), this), "closebtn", tr("Close"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  for (QPushButton* button : {print, help, close}) {
    // Push buttons in a QDialog are auto-default otherwise, and Enter pressed in the list would
    // set one off.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
}

void ComputedListWindow::setContent(ListContent content) {
  model_ = new Model(std::move(content), this);
  list_->setModel(model_);
  // Fitted to the first rows, not to every row of a long list.
  list_->horizontalHeader()->setResizeContentsPrecision(50);
}

// Needs a model from setContent. The reset comes first so that the widths are measured on the new
// rows. With fitted 2 and five columns, columns 0 and 1 fit their contents and 2 to 4 get the
// width of their captions, the last one stretching over the space left.
void ComputedListWindow::showContent(int fitted) {
  model_->reset();
  for (int column = 0; column < model_->columnCount(); ++column) {
    if (column < fitted)
      list_->resizeColumnToContents(column);
    else
      list_->setColumnWidth(column, list_->horizontalHeader()->sectionSizeHint(column));
  }
}

QList<RowsReportSource::Row> ComputedListWindow::printedRows() {
  // Comes before any cell is read, so whatever an override changes in the content reaches the
  // printed rows.
  beforePrinting();
  const ListContent& content = model_->content();
  const ListColumnsSpec spec = printedList();
  QList<RowsReportSource::Row> rows;
  for (int r = 0; r < content.rows(); ++r) {
    RowsReportSource::Row row;
    // Columns are matched by position: the field of printed column c receives cell column c.
    // printedList must therefore keep the list's column order, and list columns beyond its last
    // one are not printed.
    for (size_t c = 0; c < spec.columns.size(); ++c) row.insert(spec.columns[c].field, content.cell(r, static_cast<int>(c)));
    rows.append(row);
  }
  return rows;
}

// The button arrives without an action; the caller connects the one returned. The text also serves
// as its accessible name.
QPushButton* ComputedListWindow::addButton(const char* name, const QString& text) {
  auto* button = named(new QPushButton(text, this), name, text);
  button->setAutoDefault(false);
  ownButtons_->addWidget(button);
  return button;
}

// Asked of the data module at each call and not kept in the window.
int ComputedListWindow::coiGenerations() const { return preferredCoiGenerations(shell_.data().Dogdef); }

void ComputedListWindow::keyPressEvent(QKeyEvent* event) {
  // F1 works even where the Help button is disabled; openScreen then does nothing. Other keys go
  // on to QDialog, which closes on Escape.
  if (event->key() == Qt::Key_F1) {
    shell_.openScreen(helpForm_);
    return;
  }
  QDialog::keyPressEvent(event);
}

void ComputedListWindow::print(bool toPdf) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The layout is made before printedRows calls beforePrinting, so printedList has to name the
  // same columns before and after that call.
  ReportLayout report = columnListReport(printedList());
  RowsReportSource rows(printedRows());
  // Override cursors stack, so this undoes the one set above, before the PDF or print call starts.
  QApplication::restoreOverrideCursor();
  if (toPdf)
    savePdfAndTell(report, rows, PageRange::all(), this);
  else
    printAndTell(report, rows, PageRange::all(), this);
}

}  // namespace tobrin

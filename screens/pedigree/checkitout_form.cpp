/*
 * Shows four lists of pedigree findings. Showing the dialog runs diagnose, which empties three
 * scratch tables, opens the eight tables it needs, and hands the dog names and register rows to
 * diagnosePedigrees. The first three findings pass through the scratch tables into their lists,
 * while the faults go straight to the fourth. The flag open_ records that the tables are held
 * open; done closes them and clears it.
 */
#include "screens/pedigree/checkitout_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/pedigree/diagnostics.h"
#include "ui/message_box.h"
#include "screens/machine/shell.h"

namespace tobrin {
namespace {

// The scratch tables of the first three lists, and every table the screen keeps open.
std::array<Table*, 3> scratch(DataModule1& data) { return {&data.Temp1, &data.Temp2, &data.Temp3}; }
// Diagnose opens the tables in this order and, on a failure, uses it again to tell which ones to
// close.
std::array<Table*, 8> diagnosed(DataModule1& data) {
  return {&data.Temp1, &data.Temp2, &data.Temp3, &data.Dams, &data.Dogs, &data.Sires, &data.Pups, &data.Dogdef};
}

// Returns one entry per record in scan order, with empty names and duplicates kept. The field
// index is looked up once, before the scan.
Result<std::vector<std::string>> names(Table& table) {
  std::vector<std::string> out;
  const int field = table.fieldIndex("NAME");
  Status s = table.forEachRecord([&](int64_t recNo, std::string_view record) {
    out.emplace_back();
    return table.appendText(field, recNo, record, out.back());
  });
  if (!s.ok()) return s;
  return out;
}

// Appends without clearing, so the table must already be empty. A failed line abandons the batch
// and returns that line's error.
Status refill(Table& table, const std::vector<std::string>& lines) {
  if (Status s = table.beginBatch(); !s.ok()) return s;
  for (const std::string& line : lines) {
    Status s = table.append();
    if (s.ok()) s = table.setText("NAME", line);
    if (s.ok()) s = table.post();
    if (!s.ok()) {
      table.abandonBatch();
      return s;
    }
  }
  return table.endBatch();
}

// Each line of a list shows whole: wrapped to the list's width, and told whole by its tool tip.
void addWhole(QListWidget* list, const QString& line) {
  auto* item = new QListWidgetItem(line, list);
  item->setToolTip(line);
  const int width = list->viewport()->width() - 2 * list->spacing() - 8;
  // The height of 10000 is just ample room for wrapping; the rectangle that comes back has the
  // height the text really needs, and 4 pixels are added as margin.
  const QRect wrapped = list->fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, line);
  item->setSizeHint(QSize(width, wrapped.height() + 4));
}

}  // namespace

Tcheckitout_form::Tcheckitout_form(Shell& shell, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      shell_(shell),
      data_(shell.data()) {
  setObjectName("checkitout_form");
  setWindowTitle(tr("Pedigree Diagnostics"));
  setAccessibleName(tr("Pedigree diagnostics"));

  auto* title = new QLabel(QStringLiteral("Pedigree Diagnostics"), this);
  title->setObjectName("titlelabel");
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  title->setFont(big);
  auto* help = new QToolButton(this);
  help->setObjectName("helpbtn");
  help->setAccessibleName(tr("Pedigree diagnostics help"));
  help->setText(QStringLiteral("?"));
  connect(help, &QToolButton::clicked, this, [this] { shell_.openScreen(QStringLiteral("helppeddiag_form")); });
  auto* top = new QHBoxLayout;
  top->addWidget(title);
  top->addStretch();
  top->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  const char* const headings[] = {kUnregisteredHeading, kNoSireHeading, kNoDamHeading, kFaultsHeading};
  // The index ties heading, list and finding together: 0 to 2 are filled from the scratch tables
  // and 3 holds the faults, so the headings must keep this order.
  for (int i = 0; i < 4; ++i) {
    auto* heading = new QLabel(QString::fromUtf8(headings[i]), this);
    heading->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    lists_[i] = new QListWidget(this);
    lists_[i]->setObjectName(QStringLiteral("DBLookupListBox%1").arg(i + 1));
    lists_[i]->setAccessibleName(heading->text());
    lists_[i]->setWordWrap(true);
    lists_[i]->setTextElideMode(Qt::ElideNone);
    lists_[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heading->setBuddy(lists_[i]);
    layout->addWidget(heading);
    layout->addWidget(lists_[i]);
  }
  // Keeps the layout from squeezing the faults list below its preferred height.
  lists_[3]->setMinimumHeight(lists_[3]->sizeHint().height());

  auto* close = new QPushButton(tr("Close"), this);
  close->setObjectName("SpeedButton1");
  close->setAccessibleName(tr("Close"));
  // Accepting ends in done, as does rejecting with Escape, so the tables are released either way.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(close);
  layout->addLayout(bottom);
  resize(640, 720);
}

// Runs when the screen is shown from the menu, not again when its help screen closes.
void Tcheckitout_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  move(screen.center() - rect().center());
  // Tables still open mean the findings are already on display. If an earlier run failed before
  // setting the flag, the next showing diagnoses afresh.
  if (open_) return;
  for (QListWidget* list : lists_) list->clear();
  showFailure(this, diagnose());
}

void Tcheckitout_form::done(int result) {
  if (open_)
    for (Table* table : diagnosed(data_)) table->close();
  open_ = false;
  QDialog::done(result);
}

Status Tcheckitout_form::diagnose() {
  // Emptying needs each scratch table to itself; it restarts the numbering as a pack would.
  for (Table* table : scratch(data_)) {
    if (Status s = table->openExclusive(); !s.ok()) return s;
    Status s = table->empty();
    // Closed before the status is looked at, so a failed emptying does not leave the table held
    // exclusively.
    table->close();
    if (!s.ok()) return s;
  }
  for (Table* table : diagnosed(data_))
    if (Status s = table->open(); !s.ok()) {
      // Undoes a partial opening: if Dams, the fourth, fails, the three scratch tables are closed
      // again and open_ stays false.
      for (Table* opened : diagnosed(data_)) {
        if (opened == table) break;
        opened->close();
      }
      return s;
    }
  // From here on an error may return at once, since done will close the tables when the dialog
  // ends.
  open_ = true;

  PedigreeRegisters registers;
  for (auto [table, rows] : {std::pair{&data_.Sires, &registers.sires}, {&data_.Dams, &registers.dams}, {&data_.Pups, &registers.pups}}) {
    auto read = readRegisterRows(*table);
    if (!read.ok()) return read.status();
    *rows = std::move(read.value());
  }
  auto dogs = names(data_.Dogs);
  if (!dogs.ok()) return dogs.status();
  const PedigreeDiagnosis d = diagnosePedigrees(*dogs, registers, data_.Dogdef.text("REG_NAME"));

  const std::vector<std::string>* found[] = {&d.unregistered, &d.noSire, &d.noDam};
  for (size_t i = 0; i < 3; ++i) {
    Table& table = *scratch(data_)[i];
    if (Status s = refill(table, *found[i]); !s.ok()) return s;
    // Read back from the table rather than taken from the diagnosis, so the list shows the names
    // as stored and in the table's order.
    auto listed = names(table);
    if (!listed.ok()) return listed.status();
    for (const std::string& name : *listed) addWhole(lists_[i], QString::fromStdString(name));
  }
  for (const std::string& fault : d.faults) addWhole(lists_[3], QString::fromStdString(fault));

  // Faults alone make no sound; at least one of the first three findings must have an entry, and
  // SOUND must be exactly "y".
  const bool gaps = !d.unregistered.empty() || !d.noSire.empty() || !d.noDam.empty();
  if (gaps && data_.Dogdef.text("SOUND") == "y") shell_.playSound(QString::fromStdString(data_.Dogdef.text("SOUND_NAME")));
  return Status::Ok();
}

}  // namespace tobrin

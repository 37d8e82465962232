/*
 * Offers a checkbox for each table in kRows and empties the ticked ones, asking for confirmation
 * table by table. The constructor builds the boxes from kRows, and the delete handler walks them
 * by the same index to find the table and its message texts. Nothing can be deleted while the
 * access lock bars editing, which is tested on each showing and again on each click. Tables are
 * emptied one at a time, so a run that stops midway leaves the earlier ones already empty.
 */
#include "maintenance/deletemenu_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/named.h"
#include "data/data_module.h"
#include "maintenance/access_lock.h"
#include "maintenance/help03_form.h"
#include "ui/message_box.h"

namespace tobrin {
namespace {

struct Row {
  const char* box;
  const char* caption;
  // Passed to data_.table, whose result is used as it comes, so a new row needs a name that lookup
  // knows.
  const char* table;         // file name
  const char* confirmation;  // the name in "Deleted "..." Cannot be Recovered."
  const char* result;        // the name in the deleted and aborted messages
};

// The order sets both the place on the grid and the pairing with checkboxes, where box i stands
// for kRows[i].
constexpr Row kRows[] = {
    {"DogsCheckbox", "Dog List", "dogs", "Dogs List Records", "Dog List Records"},
    {"damscheckbox", "Dam Records", "dams", "Dam Records", "Dam Records"},
    {"SiresCheckBox", "Sire Records", "sires", "Sire Records", "Sire Records"},
    {"MatingsCheckBox", "Mating Records", "mates", "Mating Records", "Mating Records"},
    {"PupsCheckBox", "Pup Records", "pups", "Pup Records", "Pup Records"},
    {"MedicalCheckbox", "Medical Records", "med", "Medical Records", "Medical Records"},
    {"ShowsCheckBox", "Dog Shows", "dogshows", "Show Records", "Show Records"},
    {"ObtainedCheckBox", "Acquired List", "obtained", "Acquired List Records", "Acquired List Records"},
    {"BreedsCheckBox", "Breed List", "breeds", "Breed List Records", "Breed List Records"},
    {"StatusCheckBox", "Status List", "disp", "Status List Records", "Status List Records"},
    {"WaitingCheckBox", "Waiting List", "wlist", "Waiting List Records", "Waiting List Records"},
    {"VetCheckBox", "Vet /Clinic List", "vets", "Vet List Records", "Vet List Records"},
    {"VendorCheckBox", "Vendor List", "vend", "Vendor List Records", "Vendor List Records"},
    {"ContactCheckBox", "Contact List", "cont", "Contact List Records", "Contact List Records"},
    {"ExpenseCheckBox", "Expense Records", "costs", "Expense Records", "Expense Records"},
    {"TripCheckBox", "Trip Records", "trip", "Trip Records", "Trip Records"},
    {"FemaleCheckBox", "Female Dog Records", "females", "Female Records", "Female Records"},
    {"MaleCheckBox", "Male Dog  Records", "males", "Male Records", "Male Records"},
    {"SeasonsCheckBox", "Season Records", "seasons", "Season Records", "Season Records"},
};

constexpr int kRowsPerColumn = 10;

const char* const kDeletingNeedsPassword = "Deleting records needs the password. Restart Tobrin and enter the password to "
                                "unlock editing first.";

// Empties one table through an exclusive open, so no other program can hold it meanwhile.
Status emptyTable(Table& table) {
  if (Status s = table.openExclusive(); !s.ok()) return s;
  // The result is held until the table is closed, so a failed emptying also gives up the exclusive
  // open.
  Status s = table.empty();
  table.close();
  return s;
}

}  // namespace

Tdeletemenu_form::Tdeletemenu_form(DataModule1& data, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), data_(data) {
  setObjectName(QStringLiteral("deletemenu_form"));
  setWindowTitle(QStringLiteral("Delete ALL Records in File"));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("Delete ALL Records in File"), this);
  heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading);
  auto* grid = new QGridLayout;
  int index = 0;
  for (const Row& row : kRows) {
    auto* box = named(new QCheckBox(QString::fromLatin1(row.caption), this), row.box, QString::fromLatin1(row.caption));
    // Fills downwards, then across: index 9 lands in row 9 of column 0, index 12 in row 2 of
    // column 1.
    grid->addWidget(box, index % kRowsPerColumn, index / kRowsPerColumn);
    checkboxes.push_back(box);
    ++index;
  }
  layout->addLayout(grid);
  Deletebtn = named(new QPushButton(QStringLiteral("Delete Records in Checked Files"), this), "Deletebtn",
                    QStringLiteral("Delete Records in Checked Files"));
  Closebtn = named(new QPushButton(QStringLiteral("Close"), this), "Closebtn", QStringLiteral("Close"));
  for (QPushButton* b : {Deletebtn, Closebtn}) {
    // Buttons in a QDialog are auto-default otherwise, and Enter could then press the delete
    // button.
    b->setAutoDefault(false);
    layout->addWidget(b);
  }
  setFixedSize(sizeHint());
  connect(Deletebtn, &QPushButton::clicked, this, &Tdeletemenu_form::DeletebtnClick);
  connect(Closebtn, &QPushButton::clicked, this, &QDialog::accept);
}

Tdeletemenu_form::~Tdeletemenu_form() = default;

Thelp03_form& Tdeletemenu_form::help03() {
  // Built on first use and kept for later showings.
  if (!help03_) help03_ = std::make_unique<Thelp03_form>(this);
  return *help03_;
}

void Tdeletemenu_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, such as a restore after minimising, and must
  // not bring the note up again.
  if (!event->spontaneous()) FormActivate();
}

void Tdeletemenu_form::FormActivate() {
  const bool locked = editingLocked(data_.Dogsec);
  Deletebtn->setEnabled(!locked);
  Deletebtn->setToolTip(locked ? QString::fromLatin1(kDeletingNeedsPassword) : QString());
  // The note comes up over the screen, once the screen is there to return to.
  QTimer::singleShot(0, this, [this] { help03().exec(); });
}

void Tdeletemenu_form::DeletebtnClick() {
  // Tested afresh, so the deletion does not rest on the button state set when the window was
  // shown.
  if (editingLocked(data_.Dogsec)) {
    showBox(this, BoxKind::Error, QString::fromLatin1(kDeletingNeedsPassword));
    return;
  }
  for (size_t i = 0; i < checkboxes.size(); ++i) {
    if (!checkboxes[i]->isChecked()) continue;
    const Row& row = kRows[i];
    const QString result = QString::fromLatin1(row.result);
    if (showBox(this, BoxKind::Warning,
                QStringLiteral("Deleted \"%1\" Cannot be Recovered. Click Yes to Continue Deleting List?")
                    .arg(QString::fromLatin1(row.confirmation)))) {
      Table* table = data_.table(row.table);
      // A failure ends the whole run. With dogs, dams and sires ticked and dams failing, dogs is
      // already emptied and unticked, while dams and sires stay ticked for another try.
      if (showFailure(this, emptyTable(*table))) return;
      showBox(this, BoxKind::Message, QStringLiteral("\"%1\" were Deleted.").arg(result));
    } else {
      showBox(this, BoxKind::Message, QStringLiteral("Delete \"%1\" was Aborted.").arg(result));
    }
    // Cleared after a refusal as well as a deletion, so the next click asks only about boxes
    // ticked anew or left by a failure.
    checkboxes[i]->setChecked(false);
  }
}

}  // namespace tobrin

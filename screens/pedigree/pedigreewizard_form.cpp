/*
 * Runs the wizard's window around one record: the edit buffer of Peds. Choosing Dog or Pup fills
 * the name list, picking a name writes NAME into that buffer, and Continue has build() derive the
 * ancestors from NAME before the record is previewed or printed. The controls unlock in the same
 * order, first the list and then Continue. filegroupClick and continuebtnClick go through
 * openWorkingRecord before they use the buffer. showEvent opens the source tables and done closes
 * them, with tablesOpen_ and pedsOpen_ recording what there is to close.
 */
#include "screens/pedigree/pedigreewizard_form.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/pedigree/coi_preference.h"
#include "data/pedigree/pedigree_tree.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/lookup_list.h"
#include "ui/message_box.h"
#include "ui/named.h"
#include "screens/pedigree/pedigree_print.h"
#include "screens/pedigree/pedigree_sketch.h"
#include "screens/pedigree/previewpedigree_form.h"
#include "screens/machine/shell.h"

namespace tobrin {
namespace {

// The position in `items` becomes the button's id, and the handlers read only that id, so the
// order of the captions is part of the logic: in the file group 1 means Pup, and in the print
// group the ids are compared with the PrintOut values. Reordering the captions means reordering
// those as well.
QGroupBox* radioGroup(const char* name, const QString& title, const QStringList& items, QButtonGroup* group, QWidget* parent) {
  auto* box = named(new QGroupBox(title, parent), name, title.trimmed());
  auto* layout = new QVBoxLayout(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], box);
    radio->setObjectName(QString::fromLatin1(name) + QString::number(i));
    radio->setAccessibleName(items[i]);
    group->addButton(radio, i);
    layout->addWidget(radio);
  }
  return box;
}

}  // namespace

Tpedigreewizard_Form::Tpedigreewizard_Form(Shell& shell, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), shell_(shell), data_(shell.data()) {
  // The object names given here and through named() are fixed identifiers, separate from the
  // translated accessible names.
  setObjectName("pedigreewizard_Form");
  setAccessibleName(tr("Pedigree wizard"));

  auto* title = named(new QLabel(QStringLiteral("Tobrin  Pedigree  Wizard"), this), "titlelabel", tr("Tobrin Pedigree Wizard"));
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  title->setFont(big);
  auto* help = named(new QToolButton(this), "SpeedButton1", tr("Pedigree wizard help"));
  help->setText(QStringLiteral("?"));
  connect(help, &QToolButton::clicked, this, [this] { shell_.openScreen(QStringLiteral("helpped_form")); });

  filegroup_ = new QButtonGroup(this);
  QGroupBox* files = radioGroup("filegroup", QStringLiteral(" Select One  "), {QStringLiteral("Dog"), QStringLiteral("Pup")}, filegroup_, this);
  // idClicked comes from a user's click and not from setChecked, so code that checks a radio
  // button itself must also call filegroupClick to get the list filled.
  connect(filegroup_, &QButtonGroup::idClicked, this, &Tpedigreewizard_Form::filegroupClick);

  printgroup_ = new QButtonGroup(this);
  QGroupBox* prints = radioGroup("printgroup", QStringLiteral(" Select Print-out "),
                                 {QStringLiteral("Preview"), QStringLiteral("Print 3 Generation"), QStringLiteral("Print 4 Generation")},
                                 printgroup_, this);
  // One output is checked from the start, so checkedId() has an answer when Continue is pressed.
  // The file group starts with neither button checked, which is why the name list starts disabled.
  printgroup_->button(Preview)->setChecked(true);
  auto* notes = new QVBoxLayout;
  notes->addWidget(named(new QLabel(QStringLiteral("3 Gen Use Letter Size Paper"), this), "Label2", tr("3 Gen Use Letter Size Paper")));
  notes->addWidget(named(new QLabel(QStringLiteral("4 Gen Use Legal Size Paper"), this), "Label3", tr("4 Gen Use Legal Size Paper")));
  // layout() returns a plain QLayout, which has no addLayout; the cast holds because radioGroup
  // gives its box a QVBoxLayout.
  static_cast<QVBoxLayout*>(prints->layout())->addLayout(notes);

  names_ = new LookupList(this);
  selectcombobox_ = named(new LookupBox(this), "selectcombobox", tr("Name"));
  selectcombobox_->setList(names_);
  selectcombobox_->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 50);
  selectcombobox_->setEnabled(false);
  connect(selectcombobox_, &LookupBox::closedUp, this, &Tpedigreewizard_Form::selectcomboboxCloseUp);

  auto* abort = named(new QPushButton(tr("Abort"), this), "abortbtn", tr("Abort"));
  connect(abort, &QPushButton::clicked, this, &QDialog::reject);
  continuebtn_ = named(new QPushButton(tr("Continue"), this), "continuebtn", tr("Continue"));
  continuebtn_->setEnabled(false);
  connect(continuebtn_, &QPushButton::clicked, this, &Tpedigreewizard_Form::continuebtnClick);

  auto* top = new QHBoxLayout;
  top->addWidget(title);
  top->addStretch();
  top->addWidget(help);
  auto* groups = new QHBoxLayout;
  groups->addWidget(files);
  groups->addStretch();
  groups->addWidget(named(new PedigreeSketch(this), "image", tr("A pedigree: a dog, its parents and their forebears")));
  groups->addStretch();
  groups->addWidget(prints);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(abort);
  buttons->addWidget(continuebtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(groups);
  layout->addWidget(selectcombobox_);
  layout->addLayout(buttons);
}

// Defined here rather than in the header, where Tpreviewpedigree_form is only declared: the
// unique_ptr needs the complete type to delete it.
Tpedigreewizard_Form::~Tpedigreewizard_Form() = default;

// The print callback reads preview_ when a button is pressed, by which time the pointer is set, so
// messages about printing get the preview as their parent. The preview has two owners, this dialog
// as Qt parent and the unique_ptr. The unique_ptr member goes first, and a deleted child takes
// itself off its parent's list, so it is deleted once.
Tpreviewpedigree_form& Tpedigreewizard_Form::preview() {
  if (!preview_)
    preview_ = std::make_unique<Tpreviewpedigree_form>(
        data_, [this](int generations) { printPedigree(preview_.get(), data_, generations); }, this);
  return *preview_;
}

void Tpedigreewizard_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // rect() starts at 0,0, so its centre is half the window's size. On a free area of 1920 by 1040
  // with a window of 600 by 300, (959,519) less (299,149) puts the corner at (660,370).
  move(screen.center() - rect().center());
  // A show event can come more than once while the window is up, for example after it was
  // minimised; the flag keeps the tables from being opened again. It is set only after all six
  // have opened, so a failed opening is tried again at the next show.
  if (tablesOpen_) return;
  for (Table* table : {&data_.Sires, &data_.Dams, &data_.Dogs, &data_.Pups, &data_.Dogdef, &data_.Hdrs}) {
    if (showFailure(this, table->open())) return;
  }
  tablesOpen_ = true;
}

// accept() and reject() both end in done(), so Abort and the Escape key pass through this clean-up
// too. Clearing the flags makes the next showEvent and openWorkingRecord open their tables afresh.
void Tpedigreewizard_Form::done(int result) {
  if (pedsOpen_) data_.Peds.close();  // the working record goes unsaved
  pedsOpen_ = false;
  if (tablesOpen_)
    for (Table* table : {&data_.Hdrs, &data_.Sires, &data_.Dams, &data_.Dogs, &data_.Pups, &data_.Dogdef}) table->close();
  tablesOpen_ = false;
  QDialog::done(result);
}

// May be called repeatedly: it opens Peds once and leaves a record that is already in Edit or
// Insert alone, so the name picked earlier stays in the buffer for Continue.
Status Tpedigreewizard_Form::openWorkingRecord() {
  if (!pedsOpen_) {
    if (Status s = data_.Peds.open(); !s.ok()) return s;
    pedsOpen_ = true;
  }
  const Table::State state = data_.Peds.state();
  if (state == Table::State::Edit || state == Table::State::Insert) return Status::Ok();
  return data_.Peds.edit();  // on an empty table a new record, which is never posted
}

void Tpedigreewizard_Form::filegroupClick(int item) {
  if (showFailure(this, openWorkingRecord())) return;
  names_->fill(item == 1 ? data_.Pups : data_.Dogs, "NAME");
  selectcombobox_->setEnabled(true);
  // The box shows the name the record holds now, which need not be in the list just filled; the
  // record changes only when a row is picked.
  selectcombobox_->showValue(QString::fromStdString(data_.Peds.text("NAME")));
}

void Tpedigreewizard_Form::selectcomboboxCloseUp(int row) {
  // The list was closed without a choice, so the record and the Continue button stay as they are.
  if (row < 0) return;
  const QString name = names_->text(row);
  if (showFailure(this, data_.Peds.setText("NAME", name.toStdString()))) return;
  if (!name.isEmpty()) continuebtn_->setEnabled(true);
}

// Writes the tree of the working record's NAME into its thirty ancestor fields. A name
// longer than its field (50 characters against a dog name's 65) is refused for saving but
// kept in the buffer as written and read back whole, which is all a record that is never
// saved needs; so a refusal is not a failure here.
Status Tpedigreewizard_Form::build() {
  // The lookup is used only after a successful refresh, here and in the preview's inbreeding
  // figure, which relies on this call having come first.
  if (Status s = registers_.refresh(data_); !s.ok()) return s;
  const PedigreeTree tree = buildPedigree(registers_.lookup(), data_.Peds.text("NAME"));
  // Slot 0 is NAME itself, the root the tree was built from, so writing starts at slot 1, the
  // sire.
  for (int slot = 1; slot < static_cast<int>(tree.names.size()); ++slot)
    (void)data_.Peds.setText(slotField(slot), tree.names[static_cast<size_t>(slot)]);
  return Status::Ok();
}

// The order matters: the record must be in its buffer before build() fills it, and build() must
// finish before an output reads it. A failure in either step is shown and ends the action with no
// output.
void Tpedigreewizard_Form::continuebtnClick() {
  if (showFailure(this, openWorkingRecord())) return;
  const std::string mode = data_.Dogdef.text("REG_NAME");
  // Any other value of the preference builds nothing: the record is shown or printed as it is.
  const bool builds = mode == "n" || mode == "y";
  if (builds && showFailure(this, build())) return;
  switch (printgroup_->checkedId()) {
    case Print3Generation:
      printPedigree(this, data_, 3);
      break;
    case Print4Generation:
      printPedigree(this, data_, 4);
      break;
    default:
      // The figure is set before exec(), which does not return until the preview is closed. When
      // nothing was built the registers are not consulted, and an error result supplies the text
      // shown instead.
      preview().showInbreeding(builds ? subjectCoi(registers_.lookup(), data_.Peds.text("NAME"),
                                                   preferredCoiGenerations(data_.Dogdef))
                                      : Result<Inbreeding>(Status::Error("the preferences name neither registered nor call names")));
      preview().exec();
  }
}

}  // namespace tobrin

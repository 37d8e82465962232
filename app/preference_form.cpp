/*
 * Edits the preference fields of the Dogdef table. Showing the window opens the table, puts it
 * into edit mode and fills the controls; each later change is written to the record at once but is
 * saved only when "OK" posts it. Every way of closing ends in done(), which closes the table
 * again. opened_ records that this window holds the table open, and both the generations handler
 * and done() depend on it.
 */
#include "app/preference_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/error_box.h"
#include "ui/named.h"
#include "app/program_pictures.h"
#include "data/data_module.h"
#include "data/pedigree/coi_preference.h"

namespace tobrin {
namespace {

// One check box: its object name, its caption and the Dogdef field that stores it as "y" or "n".
struct Flag {
  const char* name;
  const char* caption;
  const char* field;
};

constexpr Flag kFlags[] = {
    {"flatcheckbox", "Use Flat Buttons", "FLAT"},
    {"DBCheckBox2", "Use Photos", "PHOTO"},
    {"DBCheckBox3", "Use Error Sound", "SOUND"},
    {"DBCheckBox4", "Statusbar Visible", "STATUSBAR"},
    {"DBCheckBox1", "Check for Call Names Uncheck for Registered Names", "REG_NAME"},
    {"DBCheckBox5", "Show Hints", "HINTS"},
    {"DBCheckBox6", "Print Five Generation Pedigrees on Letter Paper", "LETTER"},
};

}  // namespace

Tpreference_form::Tpreference_form(DataModule1& data, std::function<void()> showSound,
                                   std::function<void()> showAbout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), data_(data) {
  setObjectName(QStringLiteral("preference_form"));
  setWindowTitle(QString());
  setAccessibleName(QStringLiteral("Preferences"));

  auto* layout = new QVBoxLayout(this);
  for (const Flag& flag : kFlags) {
    const QString caption = QString::fromLatin1(flag.caption);
    auto* box = named(new QCheckBox(caption, this), flag.name, caption);
    // Pairs the box with its field, so that filling and writing can both work from the same list.
    bindings_.push_back({box, flag.field});
    layout->addWidget(box);
  }
  for (const Binding& binding : bindings_)
    connect(binding.box, &QCheckBox::clicked, this, [this, binding] { boxClick(binding); });

  // How far back a coefficient of inbreeding counts: the mating screen's trial mating, the
  // pedigree forms and the ranking of mates all read it.
  generations_ = named(new QSpinBox(this), "CoiGenerationsBox", QStringLiteral("Inbreeding over generations"));
  // Set before valueChanged is connected, so raising the initial 0 to the minimum of 1 calls no
  // handler.
  generations_->setRange(1, kMostCoiGenerations);
  auto* generationsRow = new QHBoxLayout;
  auto* generationsLabel = new QLabel(QStringLiteral("Count inbreeding over"), this);
  generationsLabel->setBuddy(generations_);
  generationsRow->addWidget(generationsLabel);
  generationsRow->addWidget(generations_);
  generationsRow->addWidget(new QLabel(QStringLiteral("generations"), this), 1);
  layout->addLayout(generationsRow);
  connect(generations_, &QSpinBox::valueChanged, this, [this](int value) {
    // Nothing is written before the table is open. The number is stored as text, so 6 becomes "6".
    if (opened_) failed(data_.Dogdef.setText("COI_GEN", std::to_string(value)), this);
  });

  // Adds a row with an icon button and its caption. It captures the constructor's locals by
  // reference, so it may be used only here; the click handler inside keeps its own copy of the
  // opener.
  const auto addChoice = [&](const char* name, const QString& caption, const char* icon,
                             std::function<void()> opens) {
    auto* button = named(new QToolButton(this), name, caption);
    button->setIcon(programIcon(icon));
    connect(button, &QToolButton::clicked, this, [opens] { opens(); });
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("label"));
    label->setBuddy(button);
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addWidget(label, 1);
    layout->addLayout(row);
  };
  layout->addSpacing(8);
  addChoice("SpeedButton1", QStringLiteral("Select a Diffrent Sound"), "book", std::move(showSound));
  addChoice("SpeedButton2", QStringLiteral("About Tobrin"), "paw", std::move(showAbout));

  auto* okbtn = named(new QPushButton(QStringLiteral("OK"), this), "okbtn", QStringLiteral("OK"));
  okbtn->setDefault(true);
  connect(okbtn, &QPushButton::clicked, this, &Tpreference_form::okbtnClick);
  layout->addSpacing(8);
  layout->addWidget(okbtn, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tpreference_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event from the window system, such as a restore, must not reload the controls while the
  // user is editing.
  if (!event->spontaneous()) FormActivate();
}

void Tpreference_form::FormActivate() {
  Table& dogdef = data_.Dogdef;
  if (failed(dogdef.open(), this)) return;
  // Set between open and edit, so that done() still closes the table if edit fails.
  opened_ = true;
  if (failed(dogdef.edit(), this)) return;
  // Any value other than "y" shows as unchecked. setChecked emits no clicked signal, so filling
  // the boxes writes nothing back.
  for (const Binding& binding : bindings_) binding.box->setChecked(dogdef.text(binding.field) == "y");
  // Unlike clicked, valueChanged also fires when the program sets the value, and the handler would
  // write it into the record.
  const QSignalBlocker quiet(generations_);  // showing the saved number is no change
  generations_->setValue(preferredCoiGenerations(dogdef));
}

void Tpreference_form::boxClick(const Binding& binding) {
  failed(data_.Dogdef.setText(binding.field, binding.box->isChecked() ? "y" : "n"), this);
}

void Tpreference_form::okbtnClick() {
  // If the post fails the window stays open with the entries still in place.
  if (failed(data_.Dogdef.post(), this)) return;
  accept();
}

// QDialog sends accept, reject and the close box through here. After "OK" the record has already
// been posted, so closing the table loses nothing. Clearing opened_ keeps a repeated call from
// closing the table twice.
void Tpreference_form::done(int result) {
  // Closing drops whatever was not saved with "OK".
  if (opened_) {
    data_.Dogdef.close();
    opened_ = false;
  }
  QDialog::done(result);
}

}  // namespace tobrin

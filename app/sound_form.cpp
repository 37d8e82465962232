/*
 * Lets the user browse folders, list their files, try one out and store its path in the "dogdef"
 * record. A click in the tree goes through setFolder() to listFiles(), a click in the list sets
 * chosen_, and both "Play" and "Use" work from chosen_. The table is opened on show if it was not
 * open yet, and done() closes it again only in that case. "Use" changes the field without saving
 * the record.
 */
#include "app/sound_form.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/asset_files.h"
#include "app/error_box.h"
#include "ui/named.h"
#include "data/data_module.h"

namespace tobrin {
namespace {

const QString kAllFiles = QStringLiteral("All files(*.*)");
// Both the text shown in the type box and the value listFiles() compares with, so the two cannot
// drift apart.
const QString kWaveFiles = QStringLiteral("Wave files (*.wav)");

}  // namespace

// These window flags give a title bar without a close button; the dialog is left by "Abort", "Use"
// or the Escape key.
Tsound_form::Tsound_form(DataModule1& data, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), data_(data) {
  setObjectName(QStringLiteral("sound_form"));
  setWindowTitle(QStringLiteral("Error Sound Selector"));

  auto* directories = named(new QGroupBox(QStringLiteral("Directory List"), this), "directorylist",
                            QStringLiteral("Directory List"));
  folderlist = named(new QTreeView(directories), "folderlist", QStringLiteral("Folders"));
  folderlist->setHeaderHidden(true);
  folderlist->setMinimumWidth(200);
  (new QVBoxLayout(directories))->addWidget(folderlist);

  auto* fileGroup = named(new QGroupBox(QStringLiteral("File List"), this), "filelist", QStringLiteral("File List"));
  wavelistbox = named(new QListWidget(fileGroup), "wavelistbox", QStringLiteral("Sound files"));
  connect(wavelistbox, &QListWidget::itemClicked, this, &Tsound_form::wavelistboxClick);
  filetypebox = named(new QComboBox(fileGroup), "filetypebox", QStringLiteral("List files of type"));
  filetypebox->addItems({kAllFiles, kWaveFiles});
  // Chosen before the signal is connected, so that setting the initial type does not start a
  // listing.
  filetypebox->setCurrentText(kWaveFiles);
  connect(filetypebox, &QComboBox::currentIndexChanged, this, &Tsound_form::listFiles);
  auto* fileLayout = new QVBoxLayout(fileGroup);
  fileLayout->addWidget(wavelistbox);
  fileLayout->addWidget(filetypebox);

  auto* selectedGroup = named(new QGroupBox(QStringLiteral("File selected"), this), "fileselected",
                              QStringLiteral("File selected"));
  // The "*.wav" is only display text: chosen_ stays empty until a file is clicked or played.
  selectedfile = named(new QLineEdit(QStringLiteral("*.wav"), selectedGroup), "selectedfile",
                       QStringLiteral("File selected"));
  selectedfile->setReadOnly(true);
  auto* note = new QLabel(
      QStringLiteral("The error sound must be a wave sound, for example filename.wav"), selectedGroup);
  note->setObjectName(QStringLiteral("notelabel"));
  note->setWordWrap(true);
  auto* selectedLayout = new QVBoxLayout(selectedGroup);
  selectedLayout->addWidget(selectedfile);
  selectedLayout->addWidget(note);
  selectedLayout->addStretch();

  auto* playbtn = named(new QPushButton(QStringLiteral("Play"), this), "playbtn", QStringLiteral("Play"));
  auto* abortbtn = named(new QPushButton(QStringLiteral("Abort"), this), "abortbtn", QStringLiteral("Abort"));
  auto* usebtn = named(new QPushButton(QStringLiteral("Use"), this), "usebtn", QStringLiteral("Use"));
  connect(playbtn, &QPushButton::clicked, this, &Tsound_form::playbtnClick);
  connect(abortbtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(usebtn, &QPushButton::clicked, this, &Tsound_form::usebtnClick);

  auto* columns = new QHBoxLayout;
  columns->addWidget(directories, 2);
  columns->addWidget(fileGroup, 2);
  columns->addWidget(selectedGroup, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(playbtn);
  buttons->addWidget(abortbtn);
  buttons->addWidget(usebtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);
  setFixedSize(760, 400);
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored, and must not run the opening steps again.
void Tsound_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormActivate();
}

// The folder tree is built when the window is first shown: the same window plays every
// screen's error sound, which must not start a walk of the file system.
void Tsound_form::FormActivate() {
  // opened_ is set only when this window did the opening, so a table that another screen has open
  // stays open when this one closes. If opening fails, the tree is not built and the next show
  // tries again.
  if (!data_.Dogdef.isOpen()) {
    if (failed(data_.Dogdef.open(), this)) return;
    opened_ = true;
  }
  // The model is built once; later shows keep the tree, the folder and the file list as they were
  // left.
  if (folders_) return;
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setRootPath(QDir::rootPath());
  folderlist->setModel(folders_);
  // Leaves only column 0, the name, visible.
  for (int column = 1; column < folders_->columnCount(); ++column) folderlist->hideColumn(column);
  connect(folderlist, &QTreeView::clicked, this,
          [this](const QModelIndex& index) { setFolder(folders_->filePath(index)); });
  // A folder passed to setFolder() before the first show was only remembered and listed; it is
  // selected in the tree now.
  setFolder(folder_.isEmpty() ? QDir::homePath() : folder_);
}

// Works with or without the tree. Selecting the index from code does not emit clicked, so this
// does not call itself again.
void Tsound_form::setFolder(const QString& folder) {
  folder_ = folder;
  if (folders_) {
    const QModelIndex index = folders_->index(folder);
    folderlist->setCurrentIndex(index);
    folderlist->scrollTo(index);
  }
  listFiles();
}

void Tsound_form::listFiles() {
  wavelistbox->clear();
  // An empty path would make QDir list the current working directory.
  if (folder_.isEmpty()) return;
  // An empty mask lists every readable file, with or without a dot in its name. QDir matches masks
  // without regard to case, so "BARK.WAV" passes "*.wav".
  const QStringList mask = filetypebox->currentText() == kWaveFiles ? QStringList{QStringLiteral("*.wav")}
                                                                    : QStringList{};
  wavelistbox->addItems(QDir(folder_).entryList(mask, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase));
}

// The list holds bare names, so folder_ must still be the folder they were read from: "/sounds"
// and "bark.wav" give "/sounds/bark.wav". Moving to another folder later does not change the
// choice.
void Tsound_form::wavelistboxClick(QListWidgetItem* item) {
  chosen_ = QDir(folder_).filePath(item->text());
  selectedfile->setText(chosen_);
}

// With nothing chosen yet, "Play" plays the sound that comes with Tobrin, found where the
// program is installed rather than in whatever folder it was started from.
void Tsound_form::playbtnClick() {
  // The default path stays in chosen_, so a later "Use" stores this path instead of DEFSOUND.
  if (chosen_.isEmpty()) chosen_ = assetFile(kErrorSound);
  soundplayer.playFile(chosen_);
}

void Tsound_form::usebtnClick() {
  Table& dogdef = data_.Dogdef;
  // The record has to be in editing before setText(). A failure in either step leaves the dialog
  // open, with the error shown.
  if (failed(dogdef.edit(), this)) return;
  const std::string sound = chosen_.isEmpty() ? dogdef.text("DEFSOUND") : chosen_.toStdString();
  if (failed(dogdef.setText("SOUND_NAME", sound), this)) return;
  accept();
}

// Accepting and rejecting both end here, so the table is released whichever way the dialog closes.
void Tsound_form::done(int result) {
  if (opened_) {
    data_.Dogdef.close();
    opened_ = false;
  }
  QDialog::done(result);
}

}  // namespace tobrin

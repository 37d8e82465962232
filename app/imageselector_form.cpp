/*
 * Lets the user browse folders, preview a picture and store its path either as the main menu's
 * image or in the current dog's record. A click in the tree goes to setFolder, which refills the
 * file list; a click in the list sets chosen_, enables "Use" and loads the preview; "Use" then
 * writes chosen_ to the table picked by the radio buttons. folder_ and chosen_ carry the state
 * between these steps.
 */
#include "app/imageselector_form.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/error_box.h"
#include "ui/named.h"
#include "data/data_module.h"

namespace tobrin {

QStringList Timageselector_form::pictureMask() {
  return {QStringLiteral("*.bmp"), QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")};
}

Timageselector_form::Timageselector_form(DataModule1& data, std::function<bool(const QString&)> showOnMainMenu,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint),
      data_(data),
      showOnMainMenu_(std::move(showOnMainMenu)) {
  setObjectName(QStringLiteral("imageselector_form"));
  setWindowTitle(QStringLiteral("Image Selector"));

  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  // The file system model supplies no folders until it has a root path.
  folders_->setRootPath(QDir::rootPath());
  folderlist = named(new QTreeView(this), "folderlist", QStringLiteral("Folders"));
  folderlist->setModel(folders_);
  // Column 0 holds the name; the others (size, type, date) are hidden, leaving a plain folder
  // tree.
  for (int column = 1; column < folders_->columnCount(); ++column) folderlist->hideColumn(column);
  folderlist->setHeaderHidden(true);
  folderlist->setMinimumWidth(200);
  connect(folderlist, &QTreeView::clicked, this,
          [this](const QModelIndex& index) { setFolder(folders_->filePath(index)); });

  bitmapFileList = named(new QListWidget(this), "bitmapFileList", QStringLiteral("Picture files"));
  bitmapFileList->setMinimumWidth(180);
  connect(bitmapFileList, &QListWidget::itemClicked, this, &Timageselector_form::bitmapFileListClick);

  auto* choice = named(new QGroupBox(QStringLiteral(" Select one "), this), "selectone", QStringLiteral("Select one"));
  mainmenuimage = named(new QRadioButton(QStringLiteral("Main Menu Image"), choice), "mainmenuimage",
                        QStringLiteral("Main Menu Image"));
  doglistimage = named(new QRadioButton(QStringLiteral("Dog List Image"), choice), "doglistimage",
                       QStringLiteral("Dog List Image"));
  // Radio buttons with the same parent exclude each other, so with this one preset exactly one of
  // the two is checked at any time.
  doglistimage->setChecked(true);
  auto* choiceLayout = new QVBoxLayout(choice);
  choiceLayout->addWidget(mainmenuimage);
  choiceLayout->addWidget(doglistimage);

  Image = named(new QLabel(this), "Image", QStringLiteral("Preview"));
  Image->setFixedSize(200, 200);
  Image->setScaledContents(true);
  Image->setFrameStyle(QFrame::Sunken | QFrame::StyledPanel);

  auto* closebtn = named(new QPushButton(QStringLiteral("Close"), this), "closebtn", QStringLiteral("Close"));
  connect(closebtn, &QPushButton::clicked, this, &QDialog::reject);
  usebtn = named(new QPushButton(QStringLiteral("Use"), this), "usebtn", QStringLiteral("Use"));
  // Stays off until a file has been clicked, so usebtnClick does not run with an empty chosen_.
  usebtn->setEnabled(false);
  connect(usebtn, &QPushButton::clicked, this, &Timageselector_form::usebtnClick);

  auto* middle = new QVBoxLayout;
  middle->addWidget(choice);
  middle->addWidget(Image, 0, Qt::AlignHCenter);
  middle->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(closebtn);
  buttons->addWidget(usebtn);
  auto* layout = new QGridLayout(this);
  layout->addWidget(folderlist, 0, 0);
  layout->addLayout(middle, 0, 1);
  layout->addWidget(bitmapFileList, 0, 2);
  layout->addLayout(buttons, 1, 0, 1, 3);
  setFixedSize(720, 420);

  // Has to come last: setFolder uses the model, the tree and the file list created above.
  setFolder(QDir::homePath());
}

// Runs for the start folder and for each click in the tree. Setting the current index does not
// emit clicked, so the call does not trigger itself.
void Timageselector_form::setFolder(const QString& folder) {
  folder_ = folder;
  const QModelIndex index = folders_->index(folder);
  folderlist->setCurrentIndex(index);
  folderlist->scrollTo(index);
  bitmapFileList->clear();
  // QDir matches name filters case-insensitively, so "DOG.BMP" and "dog.Png" are listed too.
  const QStringList files =
      QDir(folder).entryList(pictureMask(), QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  bitmapFileList->addItems(files);
}

void Timageselector_form::bitmapFileListClick(QListWidgetItem* item) {
  // The list holds bare file names, so the folder is put back in front: "/home/pics" and "rex.png"
  // give "/home/pics/rex.png".
  chosen_ = QDir(folder_).filePath(item->text());
  usebtn->setEnabled(true);
  QPixmap picture;
  if (loadPicture(chosen_, &picture, this)) Image->setPixmap(picture);
}

// Each step that fails returns before accept(), so the dialog stays open for another try. The menu
// image goes through edit, set and post on Dogdef; the dog's image is only set as a field of the
// current Dogs record, with no edit or post here.
void Timageselector_form::usebtnClick() {
  const std::string path = chosen_.toStdString();
  if (mainmenuimage->isChecked()) {
    Table& dogdef = data_.Dogdef;
    if (failed(dogdef.edit(), this)) return;
    if (failed(dogdef.setText("MENU_IMAGE", path), this)) return;
    if (failed(dogdef.post(), this)) return;
    // Runs after the post, so the path is already stored when the menu is asked to show it.
    if (!showOnMainMenu_(chosen_)) return;
  } else if (failed(data_.Dogs.setText("IMAGE", path), this)) {
    return;
  }
  accept();
}

}  // namespace tobrin

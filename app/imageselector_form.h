#pragma once
// imageselector_form "Image Selector": pick a picture file for the main menu or for the dog
// list's current record. Folder tree on the left, the pictures of the chosen folder on the
// right, a stretched preview in the middle under the choice " Select one ".

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace tobrin {

class DataModule1;
class Tmainmenu_form;

class Timageselector_form : public QDialog {
  Q_OBJECT

 public:
  Timageselector_form(DataModule1& data, Tmainmenu_form& mainMenu, QWidget* parent = nullptr);

  // Shows the folder in the tree and lists its pictures.
  void setFolder(const QString& folder);
  const QString& chosenFile() const { return chosen_; }

  // Picture files listed, case-insensitive.
  static QStringList pictureMask();

 private:
  void bitmapFileListClick(QListWidgetItem* item);
  void usebtnClick();

  DataModule1& data_;
  Tmainmenu_form& mainMenu_;
  QString folder_;
  QString chosen_;
  QFileSystemModel* folders_;
  QTreeView* folderlist;
  QListWidget* bitmapFileList;
  QRadioButton* mainmenuimage;
  QRadioButton* doglistimage;
  QLabel* Image;
  QPushButton* usebtn;
};

}  // namespace tobrin

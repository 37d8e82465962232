#pragma once
// imageselector_form "Image Selector": pick a picture file for the main menu or for the dog
// list's current record. Folder tree on the left, the pictures of the chosen folder on the
// right, a stretched preview in the middle under the choice " Select one ".

#include <QDialog>
#include <QString>
#include <functional>

class QFileSystemModel;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace tobrin {

class DataModule1;

class Timageselector_form : public QDialog {
  Q_OBJECT

 public:
  // showOnMainMenu puts a picture file on the main menu; false after the loader's error box.
  Timageselector_form(DataModule1& data, std::function<bool(const QString&)> showOnMainMenu,
                      QWidget* parent = nullptr);

  // Shows the folder in the tree and lists its pictures.
  void setFolder(const QString& folder);
  const QString& chosenFile() const { return chosen_; }

  // Picture files listed, case-insensitive.
  static QStringList pictureMask();

 private:
  void bitmapFileListClick(QListWidgetItem* item);
  void usebtnClick();

  DataModule1& data_;
  std::function<bool(const QString&)> showOnMainMenu_;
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

#pragma once
// sound_form "Error Sound Selector": choose the wave file that every screen's playsound
// plays. A folder tree, the files of the chosen folder, the chosen file, and "Play", "Abort"
// and "Use". "Use" writes the path into SOUND_NAME of "dogdef", which the preferences dialog
// has in editing; its "OK" saves it. The window also owns the program's one media player,
// soundplayer, which every screen's playsound uses.

#include <QDialog>
#include <QString>

#include "app/sound_player.h"

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTreeView;

namespace tobrin {

class DataModule1;

class Tsound_form : public QDialog {
  Q_OBJECT

 public:
  explicit Tsound_form(DataModule1& data, QWidget* parent = nullptr);

  // Shows the folder in the tree and lists its files.
  void setFolder(const QString& folder);
  // The file chosen this run; empty until one is clicked or played.
  const QString& chosenSound() const { return chosen_; }

  void done(int result) override;

  SoundPlayer soundplayer;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void listFiles();
  void wavelistboxClick(QListWidgetItem* item);
  void playbtnClick();
  void usebtnClick();

  DataModule1& data_;
  bool opened_ = false;  // this window opened "dogdef" and closes it again
  QString folder_;
  QString chosen_;  // kept for the whole run, as the last file clicked
  QFileSystemModel* folders_ = nullptr;
  QTreeView* folderlist;
  QListWidget* wavelistbox;
  QComboBox* filetypebox;
  QLineEdit* selectedfile;
};

}  // namespace tobrin

#pragma once
// utilities_form: the backup ("Make Backup Disk") and restore ("Restore From Backup Disk")
// of the database files named in the three backup lists. Each half has a folder box
// (remembered between runs, with "Browse..." and the mounted removable media in its
// list), a check box and a progress bar per kind of file, and "Start". The copy runs off
// the interface thread; the bars move by the share of each kind's files done.
//
// Backup writes the whole set under temporary names before it replaces anything; restore
// checks the copied set as tables before it replaces anything. While the lock keeps this
// run browse-only, restore is refused.

#include <QDialog>
#include <functional>
#include <optional>

#include "maintenance/file_set_copy.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tobrin {

class DataModule1;

class Tutilities_form : public QDialog {
  Q_OBJECT
 public:
  explicit Tutilities_form(DataModule1& data, QWidget* parent = nullptr);

  // The folder boxes' text.
  QString targetFolder() const;
  QString sourceFolder() const;
  void setTargetFolder(const QString& folder);
  void setSourceFolder(const QString& folder);

  QCheckBox* targetdbfcheckbox;
  QCheckBox* targetdbtcheckbox;
  QCheckBox* targetmdxcheckbox;
  QProgressBar* targetdbfbar;
  QProgressBar* targetdbtbar;
  QProgressBar* targetmdxbar;
  QComboBox* targetfolderbox;
  QPushButton* targetbrowsebtn;
  QPushButton* backupstartbtn;
  QPushButton* errorbtn;

  QCheckBox* sourcedbfcheckbox;
  QCheckBox* sourcedbtcheckbox;
  QCheckBox* sourcemdxcheckbox;
  QProgressBar* sourcedbfbar;
  QProgressBar* sourcedbtbar;
  QProgressBar* sourcemdxbar;
  QComboBox* sourcefolderbox;
  QPushButton* sourcebrowsebtn;
  QPushButton* restorestartbtn;

  QFrame* errorpanel;
  QPlainTextEdit* errorlist;
  QPushButton* closebtn;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  void FormClose();
  void backupstartbtnClick();
  void restorestartbtnClick();
  void errorbtnClick();
  void fillFolderList(QComboBox* box, bool writable);
  // What "Start" copies on one side: the checked kinds' files, between the database folder
  // and the chosen folder (which is remembered); nullopt after an error box.
  std::optional<FileSet> chosenSet(bool backup);
  // The checked kinds' file names from the lists; false after an error box.
  bool listedSet(bool dbf, bool dbt, bool mdx, FileSet* set);
  // Runs work off the interface thread while the screen keeps repainting; its buttons are
  // disabled meanwhile.
  void runOffThread(const std::function<void()>& work);
  // Moves the three bars from the copying thread.
  CopyProgress progressOn(QProgressBar* dbf, QProgressBar* dbt, QProgressBar* mdx);
  void showError(const QString& text);

  DataModule1& data_;
};

}  // namespace tobrin

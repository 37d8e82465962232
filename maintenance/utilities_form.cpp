/*
 * Runs the dialog that backs the database files up to a chosen folder and restores them from one.
 * A start button's handler has chosenSet turn the ticked kinds, the database's own lists of files
 * and the folder into a FileSet. The copying goes through runOffThread, which blocks the dialog
 * while a worker thread runs and posts progress back to the bars. A backup is finished by
 * copyFileSet alone; a restore is first copied and checked by prepareRestore, then put in place by
 * commitRestore on the interface thread. The three list tables are opened when the dialog is shown
 * and closed when it finishes.
 */
#include "maintenance/utilities_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QStorageInfo>
#include <QThread>
#include <QVBoxLayout>
#include <optional>

#include "ui/named.h"
#include "data/data_module.h"
#include "maintenance/access_lock.h"
#include "maintenance/backup_lists.h"
#include "maintenance/file_set_copy.h"
#include "maintenance/restore_commit.h"
#include "ui/message_box.h"

namespace tobrin {
namespace {

// The constructor reads both settings back; Browse and chosenSet write them. Under other keys the
// folders remembered so far would no longer be found.
const char* const kTargetKey = "utilities/targetFolder";
const char* const kSourceKey = "utilities/sourceFolder";
// A damaged backup can have many faults; the box shows the first few.
constexpr int kFindingsShown = 8;

// The numbers belong with those a CopyError carries for faults of the folder being written: an
// empty folder name, for instance, is reported under 21.
const char* const kErrorList =
    "I/O Error 19 - Disk Write Protect is on.\n"
    "I/O Error 21 - No Disk in Target Drive.\n"
    "I/O Error 112 - Disk is Full.\n"
    "Hint...............\n"
    "Format Disk with Full Format. DONOT use \n"
    "Quick format. Bad Sectors  on disk may \n"
    "not be found.";

// Used twice: as the tooltip of the disabled restore button and as the error when
// restorestartbtnClick finds the lock on.
const char* const kRestoringNeedsPassword = "Restoring replaces the records: it needs the password. Restart Tobrin and "
                                "enter the password to unlock editing first.";

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
  auto* box = named(new QCheckBox(caption, parent), name, caption);
  box->setChecked(true);
  return box;
}

QProgressBar* bar(QWidget* parent, const char* name, const QString& caption) {
  auto* b = named(new QProgressBar(parent), name, caption);
  // The range matches the percent that CopyProgress reports, so the value goes to the bar
  // unscaled.
  b->setRange(0, 100);
  b->setValue(0);
  return b;
}

// Where the desktop mounts removable media.
bool removable(const QStorageInfo& volume) {
  const QString root = volume.rootPath();
  // The closing slash asks for a mount below these folders: /media/usb counts, while a volume
  // mounted at /mnt itself does not.
  return root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/")) ||
         root.startsWith(QStringLiteral("/mnt/"));
}

// Resolves links and relative parts, so two spellings of one folder compare equal. A path that
// does not exist gives an empty string.
std::string canonical(const QString& folder) { return QFileInfo(folder).canonicalFilePath().toStdString(); }

// The set holds three kinds even when nothing is ticked, so whether kinds itself is empty tells
// nothing; the lists inside have to be looked at.
bool hasFiles(const FileSet& set) {
  return std::any_of(set.kinds.begin(), set.kinds.end(), [](const auto& k) { return !k.empty(); });
}

}  // namespace

Tutilities_form::Tutilities_form(DataModule1& data, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), data_(data) {
  setObjectName(QStringLiteral("utilities_form"));
  setWindowTitle(QStringLiteral("Tobrin   UTILITY"));
  auto* frame = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Tobrin   UTILITY"), this);
  title->setAlignment(Qt::AlignCenter);
  frame->addWidget(title);
  auto* halves = new QHBoxLayout;
  frame->addLayout(halves);

  // Builds one half of the dialog and hands the new widgets back through the pointers, which are
  // the form's own members. The prefix goes before the object names: "target" gives
  // targetdbfcheckbox, targetfolderbox and targetbrowsebtn. The layout is returned so that the
  // left half can take the Error List button below its Start button.
  const auto half = [&](const QString& caption, const QString& checkCaption, const QString& folderCaption,
                        const char* prefix, QCheckBox** dbf, QCheckBox** dbt, QCheckBox** mdx, QProgressBar** dbfBar,
                        QProgressBar** dbtBar, QProgressBar** mdxBar, QComboBox** folder, QPushButton** browse,
                        QPushButton** start) {
    auto* group = new QGroupBox(caption, this);
    auto* layout = new QVBoxLayout(group);
    auto* checks = new QGroupBox(checkCaption, group);
    auto* grid = new QGridLayout(checks);
    const std::string p(prefix);
    *dbf = checkBox(checks, (p + "dbfcheckbox").c_str(), QStringLiteral("DBF Data Files"));
    *dbt = checkBox(checks, (p + "dbtcheckbox").c_str(), QStringLiteral("DBT Table Files"));
    *mdx = checkBox(checks, (p + "mdxcheckbox").c_str(), QStringLiteral("MDX Index Files"));
    *dbfBar = bar(checks, (p + "dbfbar").c_str(), QStringLiteral("DBF Data Files progress"));
    *dbtBar = bar(checks, (p + "dbtbar").c_str(), QStringLiteral("DBT Table Files progress"));
    *mdxBar = bar(checks, (p + "mdxbar").c_str(), QStringLiteral("MDX Index Files progress"));
    int row = 0;
    // Pairs a box with its bar and puts both on one row; row moves on after the second of them is
    // placed.
    for (auto [box, progress] : {std::pair{*dbf, *dbfBar}, std::pair{*dbt, *dbtBar}, std::pair{*mdx, *mdxBar}}) {
      grid->addWidget(box, row, 0);
      grid->addWidget(progress, row++, 1);
    }
    layout->addWidget(checks);
    auto* where = new QGroupBox(folderCaption, group);
    auto* whereLayout = new QHBoxLayout(where);
    *folder = named(new QComboBox(where), (p + "folderbox").c_str(), folderCaption.trimmed());
    (*folder)->setEditable(true);
    (*folder)->setInsertPolicy(QComboBox::NoInsert);
    (*folder)->setMinimumContentsLength(24);
    *browse = named(new QPushButton(QStringLiteral("Browse..."), where), (p + "browsebtn").c_str(),
                    folderCaption.trimmed() + QStringLiteral(": Browse"));
    whereLayout->addWidget(*folder, 1);
    whereLayout->addWidget(*browse);
    layout->addWidget(where);
    *start = new QPushButton(QStringLiteral("Start"), group);
    (*start)->setAccessibleName(caption + QStringLiteral(": Start"));
    layout->addWidget(*start);
    halves->addWidget(group);
    return layout;
  };

  QVBoxLayout* left = half(QStringLiteral("Make Backup Disk"), QStringLiteral(" Check Files to Backup "),
                           QStringLiteral(" Select Target Folder "), "target", &targetdbfcheckbox, &targetdbtcheckbox,
                           &targetmdxcheckbox, &targetdbfbar, &targetdbtbar, &targetmdxbar, &targetfolderbox,
                           &targetbrowsebtn, &backupstartbtn);
  // The start buttons' names do not follow the prefix pattern, so they are set after half has
  // returned.
  backupstartbtn->setObjectName(QStringLiteral("backupstartbtn"));
  errorbtn = named(new QPushButton(QStringLiteral("Error List"), this), "errorbtn", QStringLiteral("Error List"));
  errorbtn->setToolTip(QStringLiteral("Toggles Error List on and off ..."));
  left->addWidget(errorbtn);
  half(QStringLiteral("Restore From Backup Disk"), QStringLiteral(" Check Files to Restore "),
       QStringLiteral(" Select Source Folder "), "source", &sourcedbfcheckbox, &sourcedbtcheckbox, &sourcemdxcheckbox,
       &sourcedbfbar, &sourcedbtbar, &sourcemdxbar, &sourcefolderbox, &sourcebrowsebtn, &restorestartbtn);
  restorestartbtn->setObjectName(QStringLiteral("restorestartbtn"));

  errorpanel = named(new QFrame(this), "errorpanel", QStringLiteral("Error List"));
  errorpanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* panelLayout = new QVBoxLayout(errorpanel);
  errorlist = named(new QPlainTextEdit(errorpanel), "Memo1", QStringLiteral("Error List"));
  errorlist->setReadOnly(true);
  errorlist->setPlainText(QString::fromLatin1(kErrorList));
  // In a scrolling text widget mouse presses arrive at the viewport, so the filter sits there and
  // not on errorlist. It is installed after errorlist is assigned, because eventFilter reads that
  // pointer.
  errorlist->viewport()->installEventFilter(this);
  panelLayout->addWidget(errorlist);
  errorpanel->hide();
  frame->addWidget(errorpanel);

  closebtn = named(new QPushButton(QStringLiteral("Close"), this), "closebtn", QStringLiteral("Close"));
  frame->addWidget(closebtn, 0, Qt::AlignHCenter);

  const QSettings settings;
  targetfolderbox->setEditText(settings.value(QString::fromLatin1(kTargetKey)).toString());
  sourcefolderbox->setEditText(settings.value(QString::fromLatin1(kSourceKey)).toString());

  const auto browse = [this](QComboBox* box, const char* key) {
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Select Folder"), box->currentText());
    // A cancelled folder dialog returns an empty string; the box and the setting then keep their
    // earlier folder.
    if (chosen.isEmpty()) return;
    box->setEditText(chosen);
    QSettings().setValue(QString::fromLatin1(key), chosen);
  };
  // The lambda takes a copy of browse, since the local one is gone when the constructor returns.
  connect(targetbrowsebtn, &QPushButton::clicked, this, [this, browse] { browse(targetfolderbox, kTargetKey); });
  connect(sourcebrowsebtn, &QPushButton::clicked, this, [this, browse] { browse(sourcefolderbox, kSourceKey); });
  connect(backupstartbtn, &QPushButton::clicked, this, &Tutilities_form::backupstartbtnClick);
  connect(restorestartbtn, &QPushButton::clicked, this, &Tutilities_form::restorestartbtnClick);
  connect(errorbtn, &QPushButton::clicked, this, &Tutilities_form::errorbtnClick);
  connect(closebtn, &QPushButton::clicked, this, &QDialog::accept);
  // finished is emitted for accept and reject alike, so the lists are closed whether the dialog is
  // left by Close or by Escape.
  connect(this, &QDialog::finished, this, &Tutilities_form::FormClose);
}

QString Tutilities_form::targetFolder() const { return targetfolderbox->currentText().trimmed(); }
QString Tutilities_form::sourceFolder() const { return sourcefolderbox->currentText().trimmed(); }
void Tutilities_form::setTargetFolder(const QString& folder) { targetfolderbox->setEditText(folder); }
void Tutilities_form::setSourceFolder(const QString& folder) { sourcefolderbox->setEditText(folder); }

void Tutilities_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window
  // returns. Acting on them would open the lists again, and the single close in FormClose would no
  // longer balance the opens.
  if (!event->spontaneous()) FormActivate();
}

void Tutilities_form::FormActivate() {
  // A list that fails to open is reported but does not stop the dialog; listedSet tries it again
  // when its kind is needed.
  for (Table* list : {&data_.DBFs, &data_.DBTs, &data_.MDXs})
    if (Status s = list->open(); !s.ok()) showError(QString::fromStdString(s.message()));
  fillFolderList(targetfolderbox, true);
  fillFolderList(sourcefolderbox, false);
  const bool locked = editingLocked(data_.Dogsec);
  restorestartbtn->setEnabled(!locked);
  restorestartbtn->setToolTip(locked ? QString::fromLatin1(kRestoringNeedsPassword) : QString());
}

void Tutilities_form::FormClose() {
  for (Table* list : {&data_.DBFs, &data_.DBTs, &data_.MDXs}) list->close();
}

// The box keeps what it holds; its list offers the mounted removable media.
void Tutilities_form::fillFolderList(QComboBox* box, bool writable) {
  // Clearing the box and adding the first item both change the edit text, so it is saved here and
  // put back at the end.
  const QString text = box->currentText();
  box->clear();
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady() && removable(volume) && !(writable && volume.isReadOnly()))
      box->addItem(volume.rootPath());
  box->setEditText(text);
}

bool Tutilities_form::eventFilter(QObject* watched, QEvent* event) {
  // A click anywhere in the text hides the panel. The event is still passed on to the base class.
  if (watched == errorlist->viewport() && event->type() == QEvent::MouseButtonPress) errorpanel->hide();
  return QDialog::eventFilter(watched, event);
}

void Tutilities_form::errorbtnClick() { errorpanel->setVisible(!errorpanel->isVisible()); }

void Tutilities_form::showError(const QString& text) { showBox(this, BoxKind::Error, text); }

// Fills set->kinds in the fixed order DBF, DBT, MDX, where an unticked kind stays as an empty
// list. With MDX alone ticked its names are at index 2, the number the copy reports and progressOn
// maps to the MDX bar. The names come from the database's lists for a restore too, so a listed
// file that the backup folder lacks makes the copy fail. Returns false once an error has been
// shown.
bool Tutilities_form::listedSet(bool dbf, bool dbt, bool mdx, FileSet* set) {
  set->kinds.assign(3, {});
  const bool wanted[3] = {dbf, dbt, mdx};
  Table* lists[3] = {&data_.DBFs, &data_.DBTs, &data_.MDXs};
  for (int k = 0; k < 3; ++k) {
    if (!wanted[k]) continue;
    // A list that is already open is not opened again, which would raise its open count beyond the
    // one close in FormClose.
    if (!lists[k]->isOpen())
      if (Status s = lists[k]->open(); !s.ok()) {
        showError(QString::fromStdString(s.message()));
        return false;
      }
    auto names = listedFiles(*lists[k]);
    if (!names.ok()) {
      showError(QString::fromStdString(names.message()));
      return false;
    }
    set->kinds[static_cast<size_t>(k)] = std::move(names.value());
  }
  return true;
}

// Runs work on a thread of its own and returns when it has ended, so callers may let it capture
// their locals by reference. The local event loop keeps the window painting and the bars moving
// meanwhile.
void Tutilities_form::runOffThread(const std::function<void()>& work) {
  // Remembers just the controls that were enabled, so a restore button disabled by the lock is
  // still disabled after a backup.
  QList<QWidget*> controls = findChildren<QWidget*>();
  QList<QWidget*> disabled;
  for (QWidget* w : controls)
    if (w->isEnabled() && (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w))) {
      w->setEnabled(false);
      disabled << w;
    }
  QEventLoop loop;
  QThread* thread = QThread::create(work);
  // Connected before the start so that a very short job cannot finish unnoticed. The signal comes
  // from the other thread and is queued, so it ends the loop even if it was sent before exec
  // began.
  connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // finished is emitted shortly before the thread has really ended, and a QThread must not be
  // deleted while it runs.
  thread->wait();
  delete thread;
  for (QWidget* w : disabled) w->setEnabled(true);
}

CopyProgress Tutilities_form::progressOn(QProgressBar* dbf, QProgressBar* dbt, QProgressBar* mdx) {
  // Called on the copying thread, where widgets must not be touched, so the new value is queued to
  // the form's thread. The bar and the percent are captured by value because the call returns
  // before the update runs.
  return [this, dbf, dbt, mdx](size_t kind, int percent) {
    QProgressBar* bar = kind == 0 ? dbf : kind == 1 ? dbt : mdx;
    QMetaObject::invokeMethod(this, [=] { bar->setValue(percent); }, Qt::QueuedConnection);
  };
}

std::optional<FileSet> Tutilities_form::chosenSet(bool backup) {
  const QString chosen = backup ? targetFolder() : sourceFolder();
  // Stored before the checks, so a folder typed by hand is remembered even if the run is then
  // refused.
  QSettings().setValue(QString::fromLatin1(backup ? kTargetKey : kSourceKey), chosen);
  FileSet set;
  // A backup reads the database folder and writes the chosen one; a restore goes the other way.
  set.from = backup ? data_.folder() : chosen.toStdString();
  set.to = backup ? chosen.toStdString() : data_.folder();
  const bool listed = backup ? listedSet(targetdbfcheckbox->isChecked(), targetdbtcheckbox->isChecked(),
                                         targetmdxcheckbox->isChecked(), &set)
                             : listedSet(sourcedbfcheckbox->isChecked(), sourcedbtcheckbox->isChecked(),
                                         sourcemdxcheckbox->isChecked(), &set);
  if (!listed) return std::nullopt;
  // Copying the database folder onto itself is refused, also when it is reached through a link. An
  // empty choice passes here and is left to copyToTemporaries, which refuses it.
  if (hasFiles(set) && !chosen.isEmpty() && canonical(chosen) == canonical(QString::fromStdString(data_.folder()))) {
    showError(QStringLiteral("The chosen folder is the database folder itself. Choose another folder."));
    return std::nullopt;
  }
  return set;
}

void Tutilities_form::backupstartbtnClick() {
  showBox(this, BoxKind::Message, QStringLiteral("Put a Formatted Disk in Target Drive."));
  repaint();
  const std::optional<FileSet> set = chosenSet(true);
  if (!set) return;
  if (hasFiles(*set)) {
    const CopyProgress progress = progressOn(targetdbfbar, targetdbtbar, targetmdxbar);
    std::optional<CopyError> error;
    runOffThread([&] { error = copyFileSet(*set, progress); });
    // Handles what is still queued, such as repaints of the bars, before the result is shown.
    QCoreApplication::processEvents();
    if (error) {
      showError(QString::fromStdString(describe(*error)));
      return;
    }
  }
  showBox(this, BoxKind::Message, QStringLiteral("Backup Finished. Store Disk in a Safe Place."));
  repaint();
  for (QProgressBar* b : {targetdbfbar, targetdbtbar, targetmdxbar}) b->setValue(0);
}

void Tutilities_form::restorestartbtnClick() {
  // Asked again here because the button's state dates from when the dialog was shown.
  if (editingLocked(data_.Dogsec)) {
    showError(QString::fromLatin1(kRestoringNeedsPassword));
    return;
  }
  showBox(this, BoxKind::Message, QStringLiteral("Place Backup Disk You Wish to Restore Data From in Source Drive."));
  repaint();
  const std::optional<FileSet> set = chosenSet(false);
  if (!set) return;
  if (hasFiles(*set)) {
    const CopyProgress progress = progressOn(sourcedbfbar, sourcedbtbar, sourcemdxbar);
    PreparedRestore prepared;
    // Writes nothing but temporary files into the database folder and removes them on a failed
    // copy or any finding, which is why both messages below can say that the database was left
    // alone.
    runOffThread([&] { prepared = prepareRestore(*set, progress); });
    QCoreApplication::processEvents();
    if (prepared.error) {
      showError(QString::fromStdString(describe(*prepared.error)) + QStringLiteral("\nNothing was restored."));
      return;
    }
    const std::vector<std::string>& findings = prepared.findings;
    if (!findings.empty()) {
      QStringList lines;
      // With 11 findings the first 8 are listed, followed by "... and 3 more."; with exactly 8 no
      // such line is added.
      for (size_t i = 0; i < findings.size() && i < kFindingsShown; ++i) lines << QString::fromStdString(findings[i]);
      if (findings.size() > kFindingsShown)
        lines << QStringLiteral("... and %1 more.").arg(findings.size() - kFindingsShown);
      showError(QStringLiteral("The backup in %1 is damaged or incomplete, so it was not restored. The database "
                               "is unchanged.\n\n%2")
                    .arg(QDir::toNativeSeparators(sourceFolder()), lines.join(QLatin1Char('\n'))));
      return;
    }
    // Runs on the interface thread, as it closes and reopens the tables the program has open. Its
    // error is shown without a promise that nothing changed: adding fields or reopening a table
    // can fail after the files have been replaced.
    if (Status s = commitRestore(data_, *set); !s.ok()) {
      showError(QString::fromStdString(s.message()));
      return;
    }
  }
  showBox(this, BoxKind::Message, QStringLiteral("Restore Finished."));
  repaint();
  for (QProgressBar* b : {sourcedbfbar, sourcedbtbar, sourcemdxbar}) b->setValue(0);
}

}  // namespace tobrin

// Tobrin: one running instance, the kennel database prepared, then the splash window and
// the chain of modal windows it starts.

#include <QApplication>
#include <QIcon>

#include "app/app_shell.h"
#include "app/error_box.h"
#include "app/single_instance.h"
#include "app/splash_form.h"
#include "app/start_database.h"
#include "data/data_module.h"
#include "data/file_io.h"
#include "maintenance/access_lock.h"
#include "screens/machine/program_png.h"

int main(int argc, char* argv[]) {
  // Before any table is opened: see guardStandardDescriptors.
  if (!tobrin::fileio::guardStandardDescriptors()) return 1;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tobrin"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tobrin"));
  QApplication::setWindowIcon(QPixmap::fromImage(tobrin::readProgramPng(QStringLiteral(":/pictures/tobrin.png"))));

  tobrin::SingleInstance instance;
  if (!instance.claim()) {
    instance.wakeRunningInstance();
    return 0;
  }

  const QString folder = tobrin::databaseFolder(QApplication::arguments());
  tobrin::prepareDatabase(folder);
  // A database that cannot be opened is reported here and the windows still come up;
  // each opening step then shows the table layer's error box again.
  tobrin::DataModule1 data(folder.toStdString());
  if (!tobrin::failed(data.create(), nullptr)) tobrin::failed(tobrin::startRun(data.Dogsec), nullptr);

  tobrin::AppShell shell(data, [] { QCoreApplication::exit(0); });
  QObject::connect(&instance, &tobrin::SingleInstance::wakeRequested, [&shell] { shell.bringToFront(); });
  shell.splash().showMaximized();
  return app.exec();
}

#include "app/start_database.h"

#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>

#include "app/asset_files.h"
#include "app/error_box.h"
#include "data/add_fields.h"
#include "data/new_database.h"
#include "maintenance/restore_commit.h"

namespace tobrin {

QString databaseFolder(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("The kennel database folder."),
                                    QStringLiteral("DIR"));
  parser.addOption(database);
  parser.parse(arguments);
  if (parser.isSet(database)) return parser.value(database);
  const QString fromEnvironment = qEnvironmentVariable("TOBRIN_DATABASE");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QString::fromStdString(defaultDatabaseFolder());
}

bool prepareDatabase(const QString& folder, QWidget* parent) {
  const bool hadTables =
      !QDir(folder).entryList({QStringLiteral("*.dbf")}, QDir::Files).isEmpty();
  // A restore cut short by a crash is finished (or undone) before any table is read.
  if (failed(finishInterruptedRestore(folder.toStdString()), parent)) return false;
  const StartingContent content{assetFile(kPlaceholderPicture).toStdString(), assetFile(kErrorSound).toStdString()};
  auto created = createMissingTables(folder.toStdString(), content);
  if (failed(created.status(), parent)) return false;
  // A lock table from before the password was hashed, and preferences from before the
  // inbreeding generations and the pedigrees' paper could be set, gain their fields.
  if (failed(addFieldsTablesGained(folder.toStdString()), parent)) return false;
  if (hadTables && !created.value().empty()) {
    QStringList names;
    for (const std::string& name : created.value()) names << QString::fromStdString(name);
    QMessageBox::information(parent, QStringLiteral("Tobrin"),
                             QStringLiteral("These tables were missing from the database folder %1 and have "
                                            "been created with their starting records: %2.")
                                 .arg(QDir::toNativeSeparators(folder), names.join(QStringLiteral(", "))));
  }
  return true;
}

}  // namespace tobrin

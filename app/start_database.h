#pragma once
// Finding and preparing the kennel database before the windows are created.

#include <QString>
#include <QStringList>

class QWidget;

namespace tobrin {

// The database folder: the command line's --database DIR, else the environment variable
// TOBRIN_DATABASE, else the default folder of the data layer.
QString databaseFolder(const QStringList& arguments);

// Finishes a restore a crash interrupted, brings the lock table up to date, and creates
// the tables missing from the folder with their starting content (the placeholder
// picture and the error sound found by assetFile). Creating a whole new database says
// nothing; when only some tables were missing the user is told which; a failure shows the
// table layer's error box. False on failure.
bool prepareDatabase(const QString& folder, QWidget* parent = nullptr);

}  // namespace tobrin

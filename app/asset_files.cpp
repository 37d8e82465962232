/*
 * Resolves an asset name to a cleaned path by testing two candidates in turn, so an installed file
 * wins over the copy in the source tree.
 */
#include "app/asset_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tobrin {

QString assetFile(const QString& name) {
  const QString installed =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tobrin/") + name);
  const QString sourceTree = QDir::cleanPath(QStringLiteral(TOBRIN_SOURCE_ASSETS "/") + name);
  for (const QString& candidate : {installed, sourceTree}) {
    if (QFileInfo::exists(candidate)) return candidate;
  }
  return installed;
}

}  // namespace tobrin

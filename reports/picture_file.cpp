/*
 * Loads a picture, checking first that the path is a file.
 */
#include "reports/picture_file.h"

#include <QFileInfo>
#include <QImageReader>

namespace tobrin {

Result<QImage> loadPicture(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    return Status::Error(QStringLiteral("Cannot open picture file \"%1\". The file does not exist.")
                             .arg(path).toStdString());
  }
  QImageReader reader(path);
  QImage image = reader.read();
  if (image.isNull()) {
    // One arg call fills both places, so a "%2" inside the path is not replaced by the error text.
    return Status::Error(QStringLiteral("Cannot load picture file \"%1\": %2.")
                             .arg(path, reader.errorString()).toStdString());
  }
  return image;
}

}  // namespace tobrin

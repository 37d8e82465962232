#include "app/error_box.h"

#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>

namespace tobrin {

bool failed(const Status& status, QWidget* parent) {
  if (status.ok()) return false;
  QMessageBox::critical(parent, QStringLiteral("Tobrin"), QString::fromStdString(status.message()));
  return true;
}

bool loadPicture(const QString& path, QPixmap* picture, QWidget* parent) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) {
    QMessageBox::critical(parent, QStringLiteral("Tobrin"),
                          QStringLiteral("Cannot load the picture %1: %2.").arg(path, reader.errorString()));
    return false;
  }
  *picture = QPixmap::fromImage(image);
  return true;
}

}  // namespace tobrin

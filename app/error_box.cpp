#include "app/error_box.h"

#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>

namespace tobrin {

void showTableError(const QString& message, QWidget* parent) {
  QMessageBox::critical(parent, QStringLiteral("Tobrin"), message);
}

bool failed(const Status& status, QWidget* parent) {
  if (status.ok()) return false;
  showTableError(QString::fromStdString(status.message()), parent);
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

/*
 * Turns failures into a message box plus a bool that tells the calling handler whether to go on.
 */
#include "app/error_box.h"

#include <QImageReader>
#include <QPixmap>

#include "ui/message_box.h"

namespace tobrin {

bool failed(const Status& status, QWidget* parent) { return showFailure(parent, status); }

bool loadPicture(const QString& path, QPixmap* picture, QWidget* parent) {
  QImageReader reader(path);
  // The file's bytes decide the format, so a JPEG named .png still loads.
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) {
    showBox(parent, BoxKind::Error, QStringLiteral("Cannot load the picture %1: %2.").arg(path, reader.errorString()));
    // *picture is untouched on this path, so the caller keeps its old image.
    return false;
  }
  *picture = QPixmap::fromImage(image);
  return true;
}

}  // namespace tobrin

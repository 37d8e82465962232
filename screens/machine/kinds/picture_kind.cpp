/*
 * Decodes the picture a field names into a label that scales it; a file that cannot be decoded
 * comes back as the Status of load().
 */
#include "screens/machine/kinds/picture_kind.h"

#include <QImageReader>

#include "data/data_module.h"
#include "data/table.h"

namespace tobrin {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
  setScaledContents(true);
  setAlignment(Qt::AlignCenter);
}

Status PictureBox::showFile(const QString& path) {
  if (path.isEmpty()) {
    clear();
    file_.clear();
    return Status::Ok();
  }
  QImageReader reader(path);
  // Applies the rotation or mirroring recorded in the file, which is otherwise ignored.
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  // Tested before anything is replaced, so the old picture and file_ still match after a failure.
  if (image.isNull()) {
    return Status::Error(
        QString("Cannot show the picture %1: %2.").arg(path, reader.errorString()).toStdString());
  }
  setPixmap(QPixmap::fromImage(image));
  file_ = path;
  return Status::Ok();
}

PictureControl::PictureControl(FieldBinding binding, BindingHost& host, QWidget* parent)
    : BoundControl(std::move(binding), host) {
  setWidget(new PictureBox(parent));
}

Status PictureControl::load() {
  QString path = QString::fromStdString(fieldText());
  // With no placeholder table found, or an empty placeholder field, the path stays empty and
  // showFile() clears the box.
  if (path.isEmpty() && !binding().placeholderTable.empty()) {
    if (Table* placeholder = host().data().table(binding().placeholderTable))
      path = QString::fromStdString(placeholder->text(binding().placeholderField));
  }
  return static_cast<PictureBox*>(widget())->showFile(path);
}

}  // namespace tobrin

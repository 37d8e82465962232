/*
 * Records the picture boxes once, then for each record loads the files and resizes or hides the
 * items.
 */
#include "reports/layouts/fitted_pictures.h"

#include <QList>
#include <QPair>

#include "reports/picture_file.h"
#include "reports/report_source.h"

namespace tobrin {
namespace {

QRectF fitted(const QRectF& box, const QSize& picture) {
  if (picture.isEmpty()) return box;
  // A 400 by 200 picture in a 130 by 130 box becomes 130 by 65, centred.
  const QSizeF size = QSizeF(picture).scaled(box.size(), Qt::KeepAspectRatio);
  return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

}  // namespace

BandHook fittedPictures(const Band& band) {
  // The original boxes are kept by value because the hook overwrites each item's rect; fitting
  // into the last result would shrink pictures from record to record.
  QList<QPair<QString, QRectF>> boxes;
  for (const ReportItem& item : band.items)
    if (item.kind == ItemKind::Picture && !item.name.isEmpty() && !item.field.isEmpty()) boxes.append({item.name, item.rect});
  return [boxes](Band& band, ReportSource& source) {
    for (const auto& [name, box] : boxes) {
      ReportItem* item = band.item(name);
      const QString path = source.text(item->field);
      const Result<QImage> image = path.isEmpty() ? Result<QImage>(Status::Error("no picture")) : loadPicture(path);
      item->enabled = image.ok();
      if (image.ok()) item->rect = fitted(box, image.value().size());
    }
    return Status::Ok();
  };
}

}  // namespace tobrin

/*
 * Looks up bands and items in a layout, works out the printable area and builds the items that
 * layouts list. The builders stack: itemOf sets kind, rectangle and font, field adds a field name
 * to that, and dateField and memo adjust what field returns. The lookups return pointers into the
 * layout itself, so a pointer holds only until its band or item vector is replaced or grows.
 */
#include "reports/report_layout.h"

#include <utility>

#include "reports/report_source.h"

namespace tobrin {

// The first match wins when two items share a name, and an empty name finds the first unnamed
// item.
ReportItem* Band::item(const QString& name) {
  for (ReportItem& candidate : items) {
    if (candidate.name == name) return &candidate;
  }
  return nullptr;
}

Band* ReportLayout::band(BandKind kind) {
  // The const overload does the lookup. Casting its result back is sound because this overload
  // runs only on a layout that is not const.
  return const_cast<Band*>(std::as_const(*this).band(kind));
}

const Band* ReportLayout::band(BandKind kind) const {
  switch (kind) {
    case BandKind::PageHeader: return pageHeader ? &*pageHeader : nullptr;
    case BandKind::Title: return titleBand ? &*titleBand : nullptr;
    case BandKind::ColumnHeader: return columnHeader ? &*columnHeader : nullptr;
    case BandKind::Detail: return &detail;
  }
  return nullptr;
}

QSizeF ReportLayout::printableSize() const {
  QSizeF paperInches = QPageSize(paper).size(QPageSize::Inch);
  // Landscape Letter turns 8.5 by 11 inches into 11 by 8.5; with half-inch margins that leaves 960
  // by 720 units.
  if (orientation == QPageLayout::Landscape) paperInches.transpose();
  return {inches(paperInches.width()) - margins.left() - margins.right(),
          inches(paperInches.height()) - margins.top() - margins.bottom()};
}

namespace {

ReportItem itemOf(ItemKind kind, QRectF rect, std::optional<QFont> font = {}) {
  ReportItem item;
  item.kind = kind;
  item.rect = rect;
  item.font = std::move(font);
  return item;
}

}  // namespace

ReportItem label(QRectF rect, QString text, std::optional<QFont> font) {
  ReportItem item = itemOf(ItemKind::Label, rect, std::move(font));
  item.text = std::move(text);
  return item;
}

ReportItem field(QRectF rect, QString fieldName, std::optional<QFont> font) {
  ReportItem item = itemOf(ItemKind::Field, rect, std::move(font));
  item.field = std::move(fieldName);
  return item;
}

ReportItem dateField(QRectF rect, QString fieldName, QString dateFormat, std::optional<QFont> font) {
  ReportItem item = field(rect, std::move(fieldName), std::move(font));
  item.dateFormat = std::move(dateFormat);
  return item;
}

ReportItem memo(QRectF rect, QString fieldName, std::optional<QFont> font) {
  ReportItem item = field(rect, std::move(fieldName), std::move(font));
  item.kind = ItemKind::Memo;
  return item;
}

ReportItem picture(QString name, QRectF rect) {
  ReportItem item = itemOf(ItemKind::Picture, rect);
  item.name = std::move(name);
  return item;
}

ReportItem recordPicture(QRectF rect, QString pathField, QString placeholderPicture) {
  ReportItem item = itemOf(ItemKind::Picture, rect);
  item.field = std::move(pathField);
  item.picturePath = std::move(placeholderPicture);
  return item;
}

ReportItem drawnPicture(QRectF rect, QImage image) {
  ReportItem item = itemOf(ItemKind::Picture, rect);
  item.image = std::move(image);
  return item;
}

ReportItem line(QPointF from, QPointF to, double penWidth) {
  // The rectangle is not normalized, so a line running up or to the left has a negative size, and
  // its corners still give back both ends.
  ReportItem item = itemOf(ItemKind::Line, QRectF(from, to));
  item.penWidth = penWidth;
  return item;
}

ReportItem frame(QRectF rect, double penWidth) {
  ReportItem item = itemOf(ItemKind::Frame, rect);
  item.penWidth = penWidth;
  return item;
}

BandHook pictureOrPlaceholder(QString pictureItem, QString pathField, QString placeholderPicture) {
  // Captures by copy, since the hook outlives this call. The band must have an item of that name.
  return [=](Band& band, ReportSource& source) {
    const QString path = source.text(pathField);
    // Sets the path for every record, placeholder included, because the item would otherwise keep
    // the picture of the record before.
    band.item(pictureItem)->picturePath = path.isEmpty() ? placeholderPicture : path;
    return Status::Ok();
  };
}

}  // namespace tobrin

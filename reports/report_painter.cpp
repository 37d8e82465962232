/*
 * Draws planned pages by walking pages, bands and items in turn. paintReport moves the source to a
 * band's record, drawBand runs the band's hook, and drawItem then draws each enabled item, with
 * UnitMap turning layout units into device pixels. One painter serves all items, so drawItem sets
 * font, pen and brush afresh each time. A failed status from a hook or a picture goes straight
 * back to the caller, and what was drawn before it stays on the device.
 */
#include "reports/report_painter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include "reports/display_format.h"
#include "reports/picture_file.h"
#include "reports/report_source.h"

namespace tobrin {
namespace {

// Maps units (96 to the inch, from the printable area's top-left corner) to device pixels.
class UnitMap {
 public:
  // At 600 dots per inch each factor is 600 / 96 = 6.25, so an item 96 units wide covers 600
  // pixels. Dividing by a double keeps the fraction.
  explicit UnitMap(const QPaintDevice& device)
      : sx_(device.logicalDpiX() / kUnitsPerInch), sy_(device.logicalDpiY() / kUnitsPerInch) {}

  // The band's top is in units too, so it is added before scaling.
  QPointF point(QPointF units, double bandTop) const {
    return {units.x() * sx_, (units.y() + bandTop) * sy_};
  }
  QRectF rect(const QRectF& units, double bandTop) const {
    return {point(units.topLeft(), bandTop), QSizeF(units.width() * sx_, units.height() * sy_)};
  }
  // Pen widths use the vertical scale alone, even for vertical lines.
  double length(double units) const { return units * sy_; }

 private:
  double sx_;
  double sy_;
};

// Draws as many whole lines of the wrapped text as fit in the box; the rest is left out.
void drawMemo(QPainter& painter, const QRectF& box, QString text, const QFont& font,
              Qt::Alignment alignment) {
  // QTextLayout breaks lines at the line separator character, not at a newline. The pairs go first
  // so that no carriage return is left in the text.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, font, painter.device());
  // Only the horizontal alignment is kept; a memo starts at the top of its box.
  QTextOption option(alignment & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);

  int fitting = 0;
  double y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(box.width());
    if (y + line.height() > box.height()) break;
    line.setPosition(QPointF(0, y));
    y += line.height();
    ++fitting;
  }
  layout.endLayout();
  for (int i = 0; i < fitting; ++i) layout.lineAt(i).draw(&painter, box.topLeft());
}

Status drawItem(QPainter& painter, const UnitMap& map, const ReportItem& item, double bandTop,
                const QFont& reportFont, ReportSource& source) {
  const QRectF box = map.rect(item.rect, bandTop);
  painter.setFont(item.font.value_or(reportFont));
  painter.setPen(item.color);
  painter.setBrush(Qt::NoBrush);
  // Text wider than its box runs on past the edge instead of being cut off.
  const int oneLine = int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip;

  switch (item.kind) {
    case ItemKind::Label:
      painter.drawText(box, oneLine, item.text);
      break;
    case ItemKind::Field: {
      QString text;
      // An item's own date format bypasses the field's display format. A record without a date
      // leaves the text empty.
      if (item.dateFormat.isEmpty()) {
        text = displayText(source, item.field);
      } else if (const std::optional<QDate> date = source.date(item.field)) {
        text = formatDate(*date, item.dateFormat);
      }
      painter.drawText(box, oneLine, text);
      break;
    }
    case ItemKind::Memo:
      drawMemo(painter, box, displayText(source, item.field), painter.font(), item.alignment);
      break;
    case ItemKind::Picture: {
      if (!item.image.isNull()) {
        painter.drawImage(box, item.image);
        break;
      }
      // A picture of the record's own, else the one the item names (a placeholder).
      QString path = item.field.isEmpty() ? QString() : source.text(item.field);
      if (path.isEmpty()) path = item.picturePath;
      // Having no path at all is no error and prints nothing, while a path that fails to load
      // stops the job.
      if (path.isEmpty()) break;
      Result<QImage> image = loadPicture(path);
      if (!image.ok()) return image.status();
      painter.drawImage(box, image.value());
      break;
    }
    case ItemKind::Line:
      // The flat cap ends the stroke exactly at the end points; Qt's default cap would add half a
      // pen width at each end.
      painter.setPen(QPen(item.color, map.length(item.penWidth), Qt::SolidLine, Qt::FlatCap));
      painter.drawLine(map.point(item.rect.topLeft(), bandTop),
                       map.point(item.rect.bottomRight(), bandTop));
      break;
    case ItemKind::Frame:
      painter.setPen(QPen(item.color, map.length(item.penWidth)));
      painter.drawRect(box);
      break;
  }
  return Status::Ok();
}

Status drawBand(QPainter& painter, const UnitMap& map, Band& band, double top,
                const QFont& reportFont, ReportSource& source) {
  if (band.beforePrint) {
    // Runs before the loop over the items, so what the hook changes shows in this same drawing and
    // the vector does not change during the walk.
    Status hooked = band.beforePrint(band, source);
    if (!hooked.ok()) return hooked;
  }
  for (const ReportItem& item : band.items) {
    if (!item.enabled) continue;
    Status drawn = drawItem(painter, map, item, top, reportFont, source);
    if (!drawn.ok()) return drawn;
  }
  return Status::Ok();
}

}  // namespace

QPageLayout pageLayoutFor(const ReportLayout& layout) {
  return QPageLayout(QPageSize(layout.paper), layout.orientation,
                     layout.margins / kUnitsPerInch, QPageLayout::Inch);
}

Status paintReport(ReportLayout& layout, ReportSource& source,
                   const std::vector<PlannedPage>& pages, PageRange range,
                   QPagedPaintDevice& device, QPainter& painter,
                   const std::function<void(int pagesPrinted)>& pagePrinted) {
  if (layout.beforePrint) {
    Status started = layout.beforePrint(layout, source);
    if (!started.ok()) return started;
  }
  const UnitMap map(device);
  int printed = 0;
  int current = -1;
  for (size_t index = 0; index < pages.size(); ++index) {
    if (!range.contains(int(index) + 1)) continue;
    // The device already stands on a blank page at the start, so a new one is asked for only
    // between pages. For pages 3 to 4, page 3 goes on the first device page and pagePrinted gets
    // 1, then 2.
    if (printed > 0) device.newPage();
    for (const PlacedBand& placed : pages[index].bands) {
      // A negative record leaves the source where it stands. Bands that share a record move it
      // once, so a hook that moves the source must put it back.
      if (placed.record >= 0 && placed.record != current) {
        current = placed.record;
        source.moveTo(current);
      }
      Status drawn = drawBand(painter, map, *layout.band(placed.kind), placed.top, layout.font, source);
      if (!drawn.ok()) return drawn;
    }
    ++printed;
    if (pagePrinted) pagePrinted(printed);
  }
  return Status::Ok();
}

}  // namespace tobrin

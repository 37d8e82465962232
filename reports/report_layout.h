#pragma once
// A banded report as data: the page set-up, up to four kinds of band and the items of each
// band. Reports build a ReportLayout once and keep it; before-print hooks may change it
// (load a picture, switch an item off) and what they change stays changed.
//
// Bands have fixed heights, so where every band lands is known before anything is drawn
// (page_plan.h): a hook may change a band's items but never its height.

#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include "data/status.h"
#include "reports/report_units.h"

namespace tobrin {

class ReportSource;
struct Band;
struct ReportLayout;

enum class ItemKind {
  Label,    // text: fixed text on one line
  Field,    // field: the field's value in its display form, on one line
  Memo,     // field: the field's text word-wrapped in rect; lines that do not fit are left out
  Picture,  // the picture file stretched to rect: the one field names for the record, else
            // picturePath; nothing when both are empty. An image made in memory (a chart
            // drawn for the page) prints instead of either. A band may hold several.
  Line,     // from rect's top-left to its bottom-right corner
  Frame,    // the outline of rect
};

struct ReportItem {
  ItemKind kind = ItemKind::Label;
  QString name;  // how hooks find the item; may be empty
  QRectF rect;   // units, relative to the band's top-left corner
  QString text;
  QString field;
  QString picturePath;
  QImage image;  // Picture: when set, printed in place of a file
  QString dateFormat;  // Field: a date in these format letters (display_format.h), not the field's own
  std::optional<QFont> font;  // the report's font when unset
  QColor color = Qt::black;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  double penWidth = 1.0;      // units, for lines and frames
  bool enabled = true;        // a switched-off item prints nothing
};

// Run before a band is drawn, with the source standing on the band's record (details) or on
// the page's first record (page bands; where the page has none, wherever it stood). A failed
// status stops the print job.
using BandHook = std::function<Status(Band& band, ReportSource& source)>;

struct Band {
  double height = 0;  // units
  std::vector<ReportItem> items;
  BandHook beforePrint;

  ReportItem* item(const QString& name);  // nullptr when the band has no such item
};

enum class BandKind { PageHeader, Title, ColumnHeader, Detail };

struct ReportLayout {
  QString title;  // names the print job and the PDF file
  QPageSize::PageSizeId paper = QPageSize::Letter;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QMarginsF margins{inches(0.5), inches(0.5), inches(0.5), inches(0.5)};  // units
  QFont font{QStringLiteral("Arial"), 10};

  std::optional<Band> pageHeader;    // top of every page
  std::optional<Band> titleBand;     // first page only, under the page header
  std::optional<Band> columnHeader;  // every page, above the details
  Band detail;                       // once per record

  // Run once when a print job starts, before the first band, with the source standing
  // where the caller left it. A failed status stops the job before anything prints.
  std::function<Status(ReportLayout& layout, ReportSource& source)> beforePrint;

  Band* band(BandKind kind);
  const Band* band(BandKind kind) const;
  QSizeF printableSize() const;  // units: the paper less the margins
};

// Item builders, so layouts read as lists of items.
ReportItem label(QRectF rect, QString text, std::optional<QFont> font = {});
ReportItem field(QRectF rect, QString fieldName, std::optional<QFont> font = {});
ReportItem dateField(QRectF rect, QString fieldName, QString dateFormat, std::optional<QFont> font = {});
ReportItem memo(QRectF rect, QString fieldName, std::optional<QFont> font = {});
ReportItem picture(QString name, QRectF rect);
// The picture whose path the record's `pathField` holds, or `placeholderPicture` when empty:
// each record of a band prints its own (a mating's dam and sire, a row of a list).
ReportItem recordPicture(QRectF rect, QString pathField, QString placeholderPicture = {});
// A picture the program drew (a chart), stretched to rect like a file's.
ReportItem drawnPicture(QRectF rect, QImage image);
ReportItem line(QPointF from, QPointF to, double penWidth = 1.0);
ReportItem frame(QRectF rect, double penWidth = 1.0);

// A detail band's hook that points the picture item `pictureItem` at the file the record's
// `pathField` names, or at `placeholderPicture` when that field is empty.
BandHook pictureOrPlaceholder(QString pictureItem, QString pathField, QString placeholderPicture);

}  // namespace tobrin

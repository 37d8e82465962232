/*
 * Carries a print job from choosing its target to its outcome. The source is opened first, since
 * its record count decides the pages; then the device is set up and paintReport draws the pages
 * while a progress window follows. A failure from paintReport makes the job clean up its output
 * before it returns the error.
 */
#include "reports/print_report.h"

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>

#include "reports/report_fonts.h"
#include "reports/report_painter.h"
#include "reports/report_source.h"

namespace tobrin {
namespace {

// Keeps begin() and end() of a source paired whichever way a job ends.
class SourceSession {
 public:
  // The session holds a reference, so the source must outlive it.
  explicit SourceSession(ReportSource& source) : source_(source) { source_.begin(); }
  ~SourceSession() { source_.end(); }
  SourceSession(const SourceSession&) = delete;
  SourceSession& operator=(const SourceSession&) = delete;

 private:
  ReportSource& source_;
};

// With 5 pages, a range of 4 to 9 gives 2, and 7 to 9 gives 5 - 7 + 1 = -1, which is raised to 0.
int pagesInRange(size_t pageCount, PageRange range) {
  const int last = std::min<int>(int(pageCount), range.to);
  const int first = std::max(1, range.from);
  return std::max(0, last - first + 1);
}

QString progressText(int printed, int total) {
  return QStringLiteral("Printing page %1 of %2").arg(printed).arg(total);
}

}  // namespace

QString documentsPdfPath(const QString& reportTitle, const QDateTime& when) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  QString stem = reportTitle.isEmpty() ? QStringLiteral("report") : reportTitle;
  // A title such as "Sires: A/B" becomes "Sires_ A_B". The time below is written with dots because
  // a colon is among the replaced characters.
  stem.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
  return QDir(folder).filePath(
      QStringLiteral("%1 %2.pdf").arg(stem, when.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"))));
}

PrintTarget choosePrintTarget(const QString& reportTitle) {
  const QString forced = qEnvironmentVariable("TOBRIN_PRINT_PDF");
  if (!forced.isEmpty()) return {false, {}, forced};
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (!printer.isNull()) return {true, printer.printerName(), {}};
  return {false, {}, documentsPdfPath(reportTitle, QDateTime::currentDateTime())};
}

PrintOutcome printReport(ReportLayout& layout, ReportSource& source, PageRange range,
                         QWidget* parent) {
  return printReportTo(layout, source, range, choosePrintTarget(layout.title), parent);
}

PrintOutcome printReportTo(ReportLayout& layout, ReportSource& source, PageRange range, const PrintTarget& target,
                           QWidget* parent) {
  useReportFonts();
  SourceSession session(source);
  const std::vector<PlannedPage> pages = planPages(layout, source.count());
  const int total = pagesInRange(pages.size(), range);
  // Leaves before any device exists, so an empty range starts no print job and creates no file.
  // The outcome still counts as ok, with where at Nowhere.
  if (total == 0) return {};

  PrintOutcome outcome;
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPdfWriter> pdf;
  QPagedPaintDevice* device = nullptr;
  if (target.toPrinter) {
    outcome.where = PrintOutcome::Where::Printer;
    outcome.destination = target.printerName;
    printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(target.printerName),
                                         QPrinter::HighResolution);
    printer->setDocName(layout.title);
    device = printer.get();
  } else {
    outcome.where = PrintOutcome::Where::PdfFile;
    outcome.destination = target.pdfPath;
    QDir().mkpath(QFileInfo(target.pdfPath).absolutePath());
    pdf = std::make_unique<QPdfWriter>(target.pdfPath);
    pdf->setTitle(layout.title);
    pdf->setCreator(QStringLiteral("Tobrin"));
    device = pdf.get();
  }
  // Set before the painter begins, so that the first page already has this paper and these
  // margins.
  device->setPageLayout(pageLayoutFor(layout));

  // Declared after the devices, so on an early return it is destroyed before the device it paints
  // on.
  QPainter painter;
  if (!painter.begin(device)) {
    outcome.error = QStringLiteral("Cannot start printing on %1.").arg(outcome.destination);
    return outcome;
  }
  // The null QString leaves out the cancel button, so the user cannot stop the job from this
  // window.
  QProgressDialog progress(progressText(0, total), QString(), 0, total, parent);
  progress.setWindowTitle(QStringLiteral("Printing progress"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setValue(0);

  const Status printed = paintReport(layout, source, pages, range, *device, painter, [&](int n) {
    progress.setLabelText(progressText(n, total));
    progress.setValue(n);
  });
  if (!printed.ok()) {
    // Aborted before painter.end(), which would otherwise finish the job and let the printed part
    // through.
    if (printer) printer->abort();
    painter.end();
    if (pdf) {
      // The writer goes only after the painter has ended, and before the removal, because some
      // systems refuse to delete a file that is still open.
      pdf.reset();
      QFile::remove(target.pdfPath);
    }
    outcome.error = QString::fromStdString(printed.message());
    return outcome;
  }
  painter.end();
  outcome.pages = total;
  return outcome;
}

}  // namespace tobrin

/*
 * Runs a print or PDF job and turns its outcome into at most one message box and a true or false
 * for the caller.
 */
#include "reports/print_feedback.h"

#include <limits>

#include "reports/print_report.h"
#include "ui/message_box.h"

namespace tobrin {
namespace {

bool tell(const PrintOutcome& outcome, PageRange range, QWidget* parent) {
  const QString text = printOutcomeText(outcome, range);
  if (!text.isEmpty()) showBox(parent, outcome.ok() ? BoxKind::Information : BoxKind::Error, text);
  return outcome.ok() && outcome.pages > 0;
}

}  // namespace

QString printOutcomeText(const PrintOutcome& outcome, PageRange range) {
  // Checked before where, because a job that failed midway already has Printer or PdfFile set
  // there.
  if (!outcome.ok()) return outcome.error;
  switch (outcome.where) {
    case PrintOutcome::Where::Printer:
      return {};
    case PrintOutcome::Where::PdfFile:
      return QStringLiteral("The report was saved as %1").arg(outcome.destination);
    case PrintOutcome::Where::Nowhere:
      break;
  }
  // The single page comes first, then the open-ended range, so PageRange::all() reads "no page 1
  // or later" instead of showing the largest int.
  if (range.from == range.to) return QStringLiteral("Nothing was printed: the report has no page %1.").arg(range.from);
  if (range.to == std::numeric_limits<int>::max())
    return QStringLiteral("Nothing was printed: the report has no page %1 or later.").arg(range.from);
  return QStringLiteral("Nothing was printed: the report has no pages %1 to %2.").arg(range.from).arg(range.to);
}

bool printAndTell(ReportLayout& layout, ReportSource& source, PageRange range, QWidget* parent) {
  return tell(printReport(layout, source, range, parent), range, parent);
}

bool savePdfAndTell(ReportLayout& layout, ReportSource& source, PageRange range, QWidget* parent) {
  const std::optional<QString> path = askPdfPath(parent, layout.title.isEmpty() ? QStringLiteral("report") : layout.title);
  // A cancelled dialog ends here without a message, before the source is touched.
  if (!path) return false;
  return tell(printReportTo(layout, source, range, PrintTarget{false, {}, *path}, parent), range, parent);
}

}  // namespace tobrin

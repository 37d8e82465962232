#pragma once
// Printing a report "straight to the printer with a progress window": no preview, no
// printer dialog. The job goes to the system's default printer; without one it becomes a
// PDF in the user's documents folder, and the caller tells the user where. The environment
// variable TOBRIN_PRINT_PDF=FILE sends every job to that PDF instead (tests, and machines
// where paper is not wanted).

#include <QDateTime>
#include <QString>

#include "reports/page_plan.h"
#include "reports/report_layout.h"

class QWidget;

namespace tobrin {

class ReportSource;

struct PrintOutcome {
  enum class Where {
    Printer,  // destination: the printer's name
    PdfFile,  // destination: the PDF's path
    Nowhere,  // the range held no page of the report; nothing was printed
  };
  Where where = Where::Nowhere;
  QString destination;
  int pages = 0;
  QString error;  // why the job stopped; nothing of it is left behind

  bool ok() const { return error.isEmpty(); }
};

struct PrintTarget {
  bool toPrinter = false;
  QString printerName;  // when toPrinter
  QString pdfPath;      // otherwise
};

// TOBRIN_PRINT_PDF, else the default printer, else a new PDF in the documents folder.
PrintTarget choosePrintTarget(const QString& reportTitle);

// "<documents>/<report title> <yyyy-MM-dd hh.mm.ss>.pdf", with characters that file names
// cannot hold replaced by "_".
QString documentsPdfPath(const QString& reportTitle, const QDateTime& when);

// Prints the pages of range that the report has (pages past its end are not there to
// print), showing "Printing progress" while it works. The source is back where it stood
// when this returns.
PrintOutcome printReport(ReportLayout& layout, ReportSource& source, PageRange range,
                         QWidget* parent = nullptr);
// The same, to the target given.
PrintOutcome printReportTo(ReportLayout& layout, ReportSource& source, PageRange range, const PrintTarget& target,
                           QWidget* parent = nullptr);

}  // namespace tobrin

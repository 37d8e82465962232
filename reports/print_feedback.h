#pragma once
// Printing from a window, told the same way wherever it starts (the record screens, the
// pedigree wizard, the grids): a job that failed shows its error, a range that held no page
// says so, and a job that became a PDF file says where the file is.
//
//   printAndTell(report, source, PageRange::only(page), this);
//   savePdfAndTell(report, source, PageRange::all(), this);  // "Save as PDF..."

#include <QString>

#include "reports/page_plan.h"

class QWidget;

namespace tobrin {

class ReportSource;
struct PrintOutcome;
struct ReportLayout;

// Prints straight to the printer (print_report.h says where a job goes without one).
// True when pages were printed.
bool printAndTell(ReportLayout& layout, ReportSource& source, PageRange range, QWidget* parent);

// Asks where to save the PDF, then writes exactly the pages printAndTell would print.
// False when the user cancelled or nothing was written.
bool savePdfAndTell(ReportLayout& layout, ReportSource& source, PageRange range, QWidget* parent);

// What the user is told after a job of that range; empty when there is nothing to say
// (the pages went to the printer).
QString printOutcomeText(const PrintOutcome& outcome, PageRange range);

}  // namespace tobrin

#pragma once
// "Waiting List": every request of "wlist" as one block of two lines, in the order of the
// source (the waiting-list screen gives them by request date, so the pick order reads down
// the sheet): date, customer, phone, breed, sex, colour and whether registered, then the
// wanted sire and dam. The title and the column headings head every page.
//
//   ReportLayout report = waitinglistrpt_form();
//   printReport(report, requestsByDate, PageRange::all(), this);

#include "reports/report_layout.h"

namespace tobrin {

ReportLayout waitinglistrpt_form();

}  // namespace tobrin

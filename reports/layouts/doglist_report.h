#pragma once
// The dog list's report, one dog per page: "Dog  Record" at the top of every page, then the
// dog's name, its picture and its comment. Record n of "dogs" prints on page n, so the dog
// list prints its current record as the page range n to n.
//
//   TableReportSource dogs(dogsTable);
//   ReportLayout report = doglistrpt1_form(dogdefExample);
//   PrintOutcome outcome = printReport(report, dogs, PageRange::only(recNo), this);

#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

// placeholderPicture (the preference dogdef.EXAMPLE) prints for a dog whose IMAGE is empty.
ReportLayout doglistrpt1_form(const QString& placeholderPicture);

}  // namespace tobrin

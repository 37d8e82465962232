#pragma once
// matingrpt1_form, "Mating Record": one mating per page in table order, so page n holds
// record n and the mating screen prints its current record as the pages n to n. The sire's
// and dam's pictures come from the record's M_IMAGE and F_IMAGE.
//
//   ReportLayout report = matingrpt1_form(dogdefExample);
//   TableReportSource mates(data.Mates);
//   printReport(report, mates, PageRange::only(recNo), this);

#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

// placeholderPicture (the preference dogdef.EXAMPLE) prints where a picture path is empty.
ReportLayout matingrpt1_form(const QString& placeholderPicture);

}  // namespace tobrin

#pragma once
// The medical report (medicalrpt1_form), one vet visit per page: the date, the dog with its
// picture, the vet or clinic and what the visit cost (office call, X-ray, medicine, what
// insurance paid and what is left to pay), and the comments. "Medical Report" heads the
// first page. Page n holds the n-th record of "med".
//
//   ReportLayout report = medicalrpt1_form(dogdefExample);
//   TableReportSource meds(data.Meds);
//   printReport(report, meds, PageRange::only(recNo), this);

#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

// placeholderPicture (the preference dogdef.EXAMPLE) prints for a visit whose IMAGE_NAME
// is empty.
ReportLayout medicalrpt1_form(const QString& placeholderPicture);

}  // namespace tobrin

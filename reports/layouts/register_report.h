#pragma once
// The register reports, one dog per page: the dam, sire, female and male reports share one
// layout and differ in their title and the table they read. Page n holds the n-th record of
// the table in its current reading order; the title prints on the first page only.
//
//   const RegisterReport& kind = *registerReport("damrpt1_form");
//   ReportLayout report = registerrpt1_form(kind.title, dogdefExample);
//   TableReportSource dams(*data.table(kind.table));
//   printReport(report, dams, PageRange::all(), this);

#include <string>
#include <vector>

#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

struct RegisterReport {
  QString formName;   // "damrpt1_form"
  QString title;      // "Dam Record"
  std::string table;  // data-module object: "Dams"
};

// damrpt1_form, sirerpt1_form, femalerpt1_form, malerpt1_form.
const std::vector<RegisterReport>& registerReports();
const RegisterReport* registerReport(const QString& formName);  // nullptr if none

// placeholderPicture (the preference dogdef.EXAMPLE) prints for a record whose IMAGE_NAME
// is empty.
ReportLayout registerrpt1_form(const QString& title, const QString& placeholderPicture);

}  // namespace tobrin

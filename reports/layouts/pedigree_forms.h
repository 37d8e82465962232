#pragma once
// The printed pedigree forms, one landscape page for the working pedigree record of "peds":
// ped4rpt_form with the subject and three generations on Letter paper, ped5rpt_form with
// four generations on Legal paper. The kennel name and owners come from the business
// header, given when the layout is built.
//
//   WorkingRecordSource peds(data.Peds);  // the wizard's unsaved record
//   ReportLayout form = ped5rpt_form({hdrs.text("CNAME"), hdrs.text("OWNER")});
//   printReport(form, peds, PageRange::all(), this);

#include "reports/layouts/pedigree_frame.h"
#include "reports/report_layout.h"

namespace tobrin {

ReportLayout ped4rpt_form(const PedigreeFormHeader& header);
ReportLayout ped5rpt_form(const PedigreeFormHeader& header);

}  // namespace tobrin

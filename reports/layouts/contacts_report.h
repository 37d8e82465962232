#pragma once
// The contacts' address list: "Contacts" over every contact of "cont" in table order, each
// a block with the name, the postal address, the home and office telephones, the e-mail and
// web addresses; as many blocks to a page as fit. Printing one contact prints its block
// alone.
//
//   ReportLayout report = contactsrpt_form();
//   TableReportSource contacts(data.Conts);
//   printReport(report, contacts, PageRange::all(), this);

#include "reports/report_layout.h"

namespace tobrin {

ReportLayout contactsrpt_form();

}  // namespace tobrin

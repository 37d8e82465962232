#include "screens/pedigree/pedigree_print.h"

#include "data/data_module.h"
#include "reports/layouts/pedigree_forms.h"
#include "reports/print_report.h"
#include "reports/working_record_source.h"
#include "screens/message_box.h"

namespace tobrin {

void printPedigree(QWidget* parent, DataModule1& data, int generations) {
  Table& headers = data.Hdrs;
  const bool opened = !headers.isOpen();
  if (opened && showFailure(parent, headers.open())) return;
  headers.first();
  const PedigreeFormHeader header{QString::fromStdString(headers.text("CNAME")), QString::fromStdString(headers.text("OWNER"))};
  if (opened) headers.close();

  ReportLayout form = generations == 3 ? ped4rpt_form(header) : ped5rpt_form(header);
  WorkingRecordSource peds(data.Peds);
  const PrintOutcome outcome = printReport(form, peds, PageRange::all(), parent);
  if (!outcome.ok()) {
    showBox(parent, BoxKind::Error, outcome.error);
    return;
  }
  if (outcome.where == PrintOutcome::Where::PdfFile)
    showBox(parent, BoxKind::Information, QObject::tr("The report was saved as %1").arg(outcome.destination));
}

}  // namespace tobrin

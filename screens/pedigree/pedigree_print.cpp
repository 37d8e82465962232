#include "screens/pedigree/pedigree_print.h"

#include "data/data_module.h"
#include "reports/layouts/pedigree_forms.h"
#include "reports/print_feedback.h"
#include "reports/working_record_source.h"
#include "ui/message_box.h"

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
  printAndTell(form, peds, PageRange::all(), parent);
}

}  // namespace tobrin

#include "screens/pedigree/pedigree_print.h"

#include "data/data_module.h"
#include "data/pedigree/coi_preference.h"
#include "data/pedigree/pedigree_cache.h"
#include "data/pedigree/pedigree_tree.h"
#include "data/pedigree/register_details.h"
#include "reports/layouts/business_header.h"
#include "reports/layouts/pedigree_five_generations.h"
#include "reports/layouts/pedigree_forms.h"
#include "reports/print_feedback.h"
#include "reports/rows_report_source.h"
#include "reports/working_record_source.h"
#include "ui/message_box.h"

namespace tobrin {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The subject's own record: in the sire register, else in the dam register.
std::optional<RegisterDetails> subjectDetails(DataModule1& data, const ParentLookup& lookup, const std::string& name) {
  if (auto sire = registerDetails(data.Sires, lookup, Register::Sires, name)) return sire;
  return registerDetails(data.Dams, lookup, Register::Dams, name);
}

// A picture of the animal's own: the placeholder a new register record starts with is none.
QString ownPicture(const std::optional<RegisterDetails>& details, const Table& dogdef) {
  if (!details || details->picture == dogdef.text("EXAMPLE")) return {};
  return qt(details->picture);
}

// The five-generation pedigree as the one record it prints: the record's names, with the
// fifth generation grown from the fourth through the lookup when the preferences build,
// and what the registers hold of each animal.
RowsReportSource::Row fiveGenerationRow(DataModule1& data, const ParentLookup* lookup) {
  const int known = lookup ? slotCount(kChartGenerations) : slotCount(kFiveGenerations);
  std::vector<std::string> names;
  for (int slot = 0; slot < known; ++slot) names.push_back(data.Peds.text(slotField(slot)));
  if (lookup) names = extendPedigree(*lookup, std::move(names), kFiveGenerations).names;
  RowsReportSource::Row row;
  for (int slot = 0; slot < slotCount(kFiveGenerations); ++slot)
    row.insert(qt(slotField(slot)), qt(names[size_t(slot)]));
  if (!lookup) return row;

  for (int slot = 0; slot < slotCount(kFiveGenerations); ++slot) {
    const std::string& name = names[size_t(slot)];
    const std::optional<RegisterDetails> details =
        slot == 0       ? subjectDetails(data, *lookup, name)
        : slot % 2 == 1 ? registerDetails(data.Sires, *lookup, Register::Sires, name)
                        : registerDetails(data.Dams, *lookup, Register::Dams, name);
    if (details) row.insert(detailsField(slot), qt(numberAndTitles(*details)));
    const QString picture = ownPicture(details, data.Dogdef);
    if (slot == 1) row.insert(QStringLiteral("SIRE_PICTURE"), picture);
    if (slot == 2) row.insert(QStringLiteral("DAM_PICTURE"), picture);
    if (slot == 0) {
      // A dog of the kennel's list may have its picture there rather than in a register.
      QString own = picture;
      if (own.isEmpty() && data.Dogs.isOpen() && data.Dogs.locate("NAME", name)) own = qt(data.Dogs.text("IMAGE"));
      if (own == qt(data.Dogdef.text("EXAMPLE"))) own.clear();
      row.insert(QStringLiteral("SUBJECT_PICTURE"), own);
    }
  }
  const Result<Inbreeding> coi = subjectCoi(*lookup, names[0], preferredCoiGenerations(data.Dogdef));
  if (coi.ok()) row.insert(QStringLiteral("COI"), qt(coiLine(*coi)));
  return row;
}

}  // namespace

bool buildsFromRegisters(const Table& dogdef) {
  const std::string mode = dogdef.text("REG_NAME");
  return mode == "n" || mode == "y";
}

void printPedigree(QWidget* parent, DataModule1& data, int generations, PedigreeCache& registers) {
  const Result<PedigreeFormHeader> read = readBusinessHeader(data.Hdrs);
  if (showFailure(parent, read.status())) return;
  const PedigreeFormHeader& header = read.value();

  if (generations == kFiveGenerations) {
    const bool letter = data.Dogdef.hasField("LETTER") && data.Dogdef.text("LETTER") == "y";
    ReportLayout form = fiveGenerationPedigree(header, letter ? QPageSize::Letter : QPageSize::Legal);
    const bool builds = buildsFromRegisters(data.Dogdef);
    if (builds && showFailure(parent, registers.refresh(data))) return;
    RowsReportSource row({fiveGenerationRow(data, builds ? &registers.lookup() : nullptr)});
    printAndTell(form, row, PageRange::all(), parent);
    return;
  }
  ReportLayout form = generations == 3 ? ped4rpt_form(header) : ped5rpt_form(header);
  WorkingRecordSource peds(data.Peds);
  printAndTell(form, peds, PageRange::all(), parent);
}

}  // namespace tobrin

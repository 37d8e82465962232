/*
 * Gathers the single row of named texts that the mating certificate prints. matingCertificateRow
 * takes the kennel and owners from the header, and its helpers then add the two parents, the dates
 * and the inbreeding to the same row under their own field names. The lookup may be null: the
 * parents then print from the mating record alone, and the forebear and inbreeding fields stay out
 * of the row. A coefficient that cannot be counted becomes a printed line and does not stop the
 * certificate.
 */
#include "screens/mating/mating_certificate_print.h"

#include "data/data_module.h"
#include "data/kennel/whelping.h"
#include "data/pedigree/coi_preference.h"
#include "data/pedigree/pedigree_tree.h"
#include "data/pedigree/register_details.h"
#include "reports/display_format.h"
#include "reports/layouts/mating_certificate.h"
#include "reports/layouts/pedigree_frame.h"
#include "screens/machine/kinds/date_kind.h"

namespace tobrin {
namespace {

// The COMMON line names at most this many ancestors: with five in common, the last two are not
// printed.
constexpr int kCommonAncestorsShown = 3;

QString qt(const std::string& text) { return QString::fromStdString(text); }

// "January 22, 2027"; the whelping window's two dates fit one line as "Jan 17, 2027".
QString dateText(const std::optional<Date>& date, const QString& format = QStringLiteral("mmmm d, yyyy")) {
  const std::optional<QDate> day = toQDate(date);
  // A missing date gives an empty string, which addDates uses to skip a mating that did not take
  // place.
  return day ? formatDate(*day, format) : QString();
}

// A parent: its registered details where the register holds it, else the mating's name;
// its picture the one the mating shows, else the register's (the placeholder is none).
void addParent(RowsReportSource::Row& row, DataModule1& data, const ParentLookup* lookup, const Table& mating,
               bool sire) {
  const QString prefix = sire ? QStringLiteral("SIRE") : QStringLiteral("DAM");
  const std::string name = mating.text(sire ? "SIRE" : "DAM");
  // Without a lookup or a name there are no details: name, number and picture then come from the
  // mating record, and call name and colour stay blank.
  const std::optional<RegisterDetails> details =
      lookup && !name.empty() ? registerDetails(sire ? data.Sires : data.Dams, *lookup, sire ? Register::Sires : Register::Dams, name)
                              : std::nullopt;
  const std::string placeholder = data.Dogdef.text("EXAMPLE");
  std::string picture = mating.text(sire ? "M_IMAGE" : "F_IMAGE");
  // The register's picture may be the placeholder as well, so the test for it is made again on
  // whichever picture was chosen.
  if ((picture.empty() || picture == placeholder) && details) picture = details->picture;
  if (picture == placeholder) picture.clear();
  // An empty registered name falls back too, so a dog that is in the register but only partly
  // filled in still prints under the mating's name. The number below follows the same rule.
  row.insert(prefix + "_NAME", qt(details && !details->regName.empty() ? details->regName : name));
  row.insert(prefix + "_CALL", details ? qt(details->callName) : QString());
  row.insert(prefix + "_NUMBER", qt(details && !details->regNumber.empty() ? details->regNumber : mating.text(sire ? "SREG" : "DREG")));
  row.insert(prefix + "_COLOR", details ? qt(details->colour) : QString());
  row.insert(prefix + "_PICTURE", qt(picture));
  if (!lookup || name.empty()) return;
  const PedigreeTree tree = buildPedigree(*lookup, name, kCertificateGenerations);
  // Starts at 1, so names[0] gets no forebear field; the parent's own name is already in the row.
  for (int slot = 1; slot < int(tree.names.size()); ++slot) row.insert(forebearField(prefix, slot), qt(tree.names[size_t(slot)]));
}

void addDates(RowsReportSource::Row& row, DataModule1& data, const Table& mating) {
  QStringList mated;
  // Empty dates are left out before joining, so a first and a third mating without a second print
  // on two lines with no gap between them.
  for (const char* field : {"MATED_1", "MATED_2", "MATED_3"})
    if (const QString day = dateText(mating.date(field)); !day.isEmpty()) mated << day;
  row.insert(QStringLiteral("MATED"), mated.join(QLatin1Char('\n')));
  // Only "y" prints Yes; an empty field prints No.
  row.insert(QStringLiteral("AI"), mating.text("ART_INS") == "y" ? QStringLiteral("Yes") : QStringLiteral("No"));

  // Projected from the first mating as the preferences count gestation now; the date
  // stored by the screen stands in only where no first mating date is recorded.
  std::optional<Date> whelp = projectedWhelpDate(mating.date("MATED_1"), gestationDays(data.Dogdef));
  if (!whelp) whelp = mating.date("EST_WELP");
  row.insert(QStringLiteral("WHELP"), dateText(whelp));
  // Without a window this field is left out of the row, whereas the date fields go in even when
  // blank.
  if (const auto window = whelpingWindow(mating.date("MATED_1"), mating.date("MATED_2"), mating.date("MATED_3")))
    row.insert(QStringLiteral("WINDOW"), QStringLiteral("%1 to %2").arg(dateText(window->from, QStringLiteral("mmm d, yyyy")),
                                                          dateText(window->to, QStringLiteral("mmm d, yyyy"))));
  // Once the litter is whelped its 8 weeks count from the day it was.
  const std::optional<Date> whelped = mating.date("WDATE");
  // The count starts from the actual whelp date if there is one, then from the projection, then
  // from the stored EST_WELP.
  row.insert(QStringLiteral("HOME"), dateText(eightWeeksOld(whelped ? whelped : whelp)));
}

void addInbreeding(RowsReportSource::Row& row, DataModule1& data, const ParentLookup* lookup, const Table& mating) {
  const std::string sire = mating.text("SIRE"), dam = mating.text("DAM");
  // COI and COMMON both stay out of the row unless there is a lookup and both parents are named.
  if (!lookup || sire.empty() || dam.empty()) return;
  const Result<Inbreeding> litter = trialMatingCoi(*lookup, sire, dam, preferredCoiGenerations(data.Dogdef));
  if (!litter.ok()) {
    // The reason is printed where the figure would stand, and COMMON is left out because there is
    // no result to take ancestors from.
    row.insert(QStringLiteral("COI"), QStringLiteral("No coefficient of inbreeding: %1").arg(qt(litter.message())));
    return;
  }
  row.insert(QStringLiteral("COI"), qt(coiLine(*litter)));
  QStringList largest;
  // The first entries are taken as they come, so naming the largest shares relies on the order of
  // litter->common.
  for (const CommonAncestor& ancestor : litter->common) {
    if (largest.size() == kCommonAncestorsShown) break;
    largest << QStringLiteral("%1 %2").arg(qt(ancestor.name), qt(shareText(*litter, ancestor)));
  }
  row.insert(QStringLiteral("COMMON"), largest.isEmpty() ? QStringLiteral("No common ancestors") : largest.join(QStringLiteral(", ")));
}

}  // namespace

// The helpers share no field names (the parents' are told apart by the SIRE and DAM prefixes), so
// none overwrites what another put in.
RowsReportSource::Row matingCertificateRow(DataModule1& data, const ParentLookup* lookup, const Table& mating,
                                           const PedigreeFormHeader& header) {
  RowsReportSource::Row row;
  row.insert(QStringLiteral("KENNEL"), header.kennelName);
  row.insert(QStringLiteral("OWNERS"), header.owners);
  addParent(row, data, lookup, mating, true);
  addParent(row, data, lookup, mating, false);
  addDates(row, data, mating);
  addInbreeding(row, data, lookup, mating);
  return row;
}

}  // namespace tobrin

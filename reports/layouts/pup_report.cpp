/*
 * Lays out one puppy's record from the same litter parts as the mating record. The pup's own facts
 * are bound by field name, while the parents' pictures are looked up through a callback at print
 * time.
 */
#include "reports/layouts/pup_report.h"

#include "reports/layouts/litter_report_parts.h"
#include "reports/report_source.h"

namespace tobrin {

ReportLayout puprpt1_form(const QString& placeholderPicture, LitterPictures litterPictures) {
  ReportLayout report = litterReportPage(QStringLiteral("Puppy Record"), QStringLiteral("Puppy Record"));
  Band& detail = report.detail;
  addParents(detail, QStringLiteral("PAR_SIRE"), QStringLiteral("PAR_DAM"));
  addFact(detail, QStringLiteral("Litter Number"), 4.49, factValue(QStringLiteral("LIT_NUMBER"), 4.49));
  addFact(detail, QStringLiteral("Color Markings"), 4.79, factValue(QStringLiteral("COLOR"), 4.79));
  addFact(detail, QStringLiteral("Sex"), 5.06, factValue(QStringLiteral("SEX"), 5.06));
  addFact(detail, QStringLiteral("Present Status"), 5.33, factValue(QStringLiteral("STAT"), 5.33));
  addFact(detail, QStringLiteral("Status Date"), 5.67, factDate(QStringLiteral("S_DATE"), 5.67));

  // QRBand1BeforePrint: the pictures of the pup's litter, through its litter number.
  detail.beforePrint = [placeholderPicture, litterPictures](Band& band, ReportSource& pup) {
    // The pictures are found by litter number, so pups of one litter ask for the same pair. The
    // callback is held by copy and runs after this function returns, so whatever it refers to must
    // outlive the printing.
    const ParentPictures parents = litterPictures(pup.text(QStringLiteral("LIT_NUMBER")));
    showParents(band, parents.sire, parents.dam, placeholderPicture);
    return Status::Ok();
  };
  return report;
}

}  // namespace tobrin

/*
 * Lays out one mating as captions and named fields, and leaves the parents' pictures to a hook
 * that runs at print time. The page, the parents' block and the caption rows come from the shared
 * litter parts; the two count groups and the comments are placed here. The layout holds field
 * names, not values, so it is built before a record is read.
 */
#include "reports/layouts/mating_report.h"

#include "reports/layouts/litter_report_parts.h"
#include "reports/report_source.h"

namespace tobrin {
namespace {

// A framed group of the litter counts: its caption on the frame, "Born" and "- Still Born"
// left of their values.
void addCounts(Band& detail, const QString& caption, double left, const QString& born, double bornLeft,
               const QString& still, double stillLeft) {
  // Shared by both groups so that they stand level. The frame ends at 6.33 + 0.93 = 7.26, below
  // the second row's end at 7.19 and above the comments' caption at 7.33.
  constexpr double kTop = 6.33, kBornTop = 6.57, kStillTop = 6.94, kLine = 0.25;
  detail.items.push_back(frame(inchRect(left, kTop, 1.84, 0.93)));
  detail.items.push_back(label(inchRect(left + 0.1, kTop + 0.02, 1.0, 0.2), caption, reportArial(10)));
  // Ends 0.08 short of its value: for the males 1.85 + 0.65 = 2.50, with the value at 2.58.
  ReportItem bornLabel = label(inchRect(left + 0.02, kBornTop, bornLeft - left - 0.1, kLine), QStringLiteral("Born"),
                               reportArial(12));
  bornLabel.alignment = Qt::AlignRight | Qt::AlignTop;
  ReportItem stillLabel = label(inchRect(left + 0.02, kStillTop, stillLeft - left - 0.1, kLine),
                                QStringLiteral("- Still Born"), reportArial(12));
  stillLabel.alignment = Qt::AlignRight | Qt::AlignTop;
  detail.items.push_back(bornLabel);
  // Values end at left + 1.8, just inside the frame, so a larger bornLeft narrows the value
  // instead of pushing it out.
  detail.items.push_back(field(inchRect(bornLeft, kBornTop, left + 1.8 - bornLeft, kLine), born, reportArial(12)));
  detail.items.push_back(stillLabel);
  detail.items.push_back(field(inchRect(stillLeft, kStillTop, left + 1.8 - stillLeft, kLine), still, reportArial(12)));
}

}  // namespace

ReportLayout matingrpt1_form(const QString& placeholderPicture) {
  ReportLayout report = litterReportPage(QStringLiteral("Mating Record"), QStringLiteral("Mating Record"));
  Band& detail = report.detail;
  addParents(detail, QStringLiteral("SIRE"), QStringLiteral("DAM"));
  // Each row's position is given twice, to the caption and to its value; change both together.
  addFact(detail, QStringLiteral("Date of First Mating"), 3.95, factDate(QStringLiteral("MATED_1"), 3.95));
  addFact(detail, QStringLiteral("Date of Second Mating"), 4.20, factDate(QStringLiteral("MATED_2"), 4.20));
  addFact(detail, QStringLiteral("Date of Third Mating"), 4.46, factDate(QStringLiteral("MATED_3"), 4.46));
  addFact(detail, QStringLiteral("Mating Successful"), 4.81, factValue(QStringLiteral("SUCCESSFUL"), 4.81));
  addFact(detail, QStringLiteral("Projected Whelp Date"), 5.16, factDate(QStringLiteral("EST_WELP"), 5.16));
  addFact(detail, QStringLiteral("Actual Whelp Date"), 5.46, factDate(QStringLiteral("WDATE"), 5.46));
  addFact(detail, QStringLiteral("Litter Number"), 5.73, factValue(QStringLiteral("LIT_NUMBER"), 5.73));
  addFact(detail, QStringLiteral("Litter Size"), 6.00, factValue(QStringLiteral("PUPS_WELP"), 6.00));
  addCounts(detail, QStringLiteral(" Males "), 1.83, QStringLiteral("MALE"), 2.58, QStringLiteral("MSTILL"), 2.75);
  addCounts(detail, QStringLiteral(" Females "), 3.83, QStringLiteral("FEMALE"), 4.42, QStringLiteral("FSTILL"), 4.75);
  detail.items.push_back(label(inchRect(0.17, 7.33, 2.0, 0.25), QStringLiteral("Comments:"), reportArial(12)));
  detail.items.push_back(memo(inchRect(0.17, 7.58, 7.18, 1.34), QStringLiteral("COMMENT"), reportArial(12)));

  // QRBand1BeforePrint: the pictures of the mating being printed.
  detail.beforePrint = [placeholderPicture](Band& band, ReportSource& mating) {
    // Works on the band handed in, since `detail` refers into a local of the function that has
    // returned by now.
    showParents(band, mating.text(QStringLiteral("M_IMAGE")), mating.text(QStringLiteral("F_IMAGE")),
                placeholderPicture);
    return Status::Ok();
  };
  return report;
}

}  // namespace tobrin

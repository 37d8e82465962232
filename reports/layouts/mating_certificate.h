#pragma once
// The mating certificate the stud's owner hands the dam's owner: one Letter page, portrait,
// headed by the kennel's name and owners; the sire and the dam with their pictures and
// what the registers hold of them; the mating dates and whether the dam was artificially
// inseminated; the projected whelp date, the whelping window and the day the pups are 8
// weeks old; the litter's coefficient of inbreeding with its largest common ancestors;
// each parent's three generations; and two signature lines with their dates.
//
// It reads one record of texts as they print (a blank one prints as a blank):
//   KENNEL, OWNERS
//   SIRE_NAME, SIRE_CALL, SIRE_NUMBER, SIRE_COLOR, SIRE_PICTURE (a path), and DAM_ the same
//   MATED (the dates, a line each), AI, WHELP, WINDOW, HOME, COI, COMMON
//   SIRE_S1_1 .. SIRE_D4_4 and DAM_S1_1 .. DAM_D4_4: each parent's forebears, slot by slot
//
//   RowsReportSource row({certificateRow});
//   ReportLayout certificate = matingCertificate();
//   printAndTell(certificate, row, PageRange::all(), this);

#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

inline constexpr int kCertificateGenerations = 3;

// "SIRE_S2_1": the field of a forebear of the sire ("SIRE") or of the dam ("DAM").
QString forebearField(const QString& parent, int slot);

ReportLayout matingCertificate();

}  // namespace tobrin

#pragma once
// puprpt1_form, "Puppy Record": one pup per page in table order, so page n holds record n.
// Under the parents' pictures the pup's PAR_SIRE and PAR_DAM; the pictures are those of the
// mating the pup's litter number names, which the caller looks up.
//
//   ReportLayout report = puprpt1_form(dogdefExample, [&](const QString& litter) { ... });
//   TableReportSource pups(data.Pups);
//   printReport(report, pups, PageRange::all(), this);

#include <functional>

#include <QString>

#include "reports/report_layout.h"

namespace tobrin {

// The picture paths of a litter's sire and dam (M_IMAGE and F_IMAGE of its mating); empty
// when no mating has that litter number.
struct ParentPictures {
  QString sire;
  QString dam;
};
using LitterPictures = std::function<ParentPictures(const QString& litterNumber)>;

// placeholderPicture (the preference dogdef.EXAMPLE) prints where a picture path is empty.
ReportLayout puprpt1_form(const QString& placeholderPicture, LitterPictures litterPictures);

}  // namespace tobrin

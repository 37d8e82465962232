#pragma once
// The five-generation pedigree: the subject and its 62 forebears on one landscape page,
// Legal (or Letter, the same tree narrower), each name with its registration number and
// titles under it, the pictures of the subject and its parents, the coefficient of
// inbreeding, and the frame, kennel name, statement and signature line every pedigree form
// shares. It reads one record of these fields, the texts as they print:
//
//   NAME, S1_1 .. D16_16        the names, in slot order (slotField())
//   DETAILS0 .. DETAILS62      the line under each name (detailsField(slot))
//   SUBJECT_PICTURE, SIRE_PICTURE, DAM_PICTURE   picture paths; a missing picture is left out
//   COI                        the coefficient line
//
//   RowsReportSource row({pedigreeRow});
//   ReportLayout form = fiveGenerationPedigree({kennel, owners}, QPageSize::Legal);
//   printAndTell(form, row, PageRange::all(), this);

#include <QPageSize>
#include <QString>

#include "reports/layouts/pedigree_frame.h"
#include "reports/report_layout.h"

namespace tobrin {

inline constexpr int kFiveGenerations = 5;

QString detailsField(int slot);

// paper: QPageSize::Legal or QPageSize::Letter.
ReportLayout fiveGenerationPedigree(const PedigreeFormHeader& header, QPageSize::PageSizeId paper);

}  // namespace tobrin

#pragma once
// Pictures that adorn a document handed out (a pedigree, a mating certificate) rather than
// carry its substance: each is drawn at its own proportions, centred in its box, and one
// whose file is missing or holds no picture is left out, so the document still prints.
//
//   layout.detail.items.push_back(recordPicture(box, "SIRE_PICTURE"));
//   layout.detail.items.back().name = "sirepicture";
//   layout.detail.beforePrint = fittedPictures(layout.detail);

#include "reports/report_layout.h"

namespace tobrin {

// The hook for `band`'s named picture items that read their path from a field; the boxes
// they have now are the boxes they are fitted into on every record.
BandHook fittedPictures(const Band& band);

}  // namespace tobrin

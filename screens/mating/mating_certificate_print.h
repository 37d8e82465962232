#pragma once
// The mating certificate of the mating shown: what it prints, gathered from the mating
// record, the registers, the preferences and the business header.

#include "reports/rows_report_source.h"

namespace tobrin {

class DataModule1;
class ParentLookup;
class Table;
struct PedigreeFormHeader;

// The certificate's one record (reports/layouts/mating_certificate.h) for `mating` on its
// current record. The sire and dam are found in the open registers through `lookup` (none:
// only what the mating record holds); a parent the registers do not hold prints the mating
// record's name and picture with blanks for the rest.
RowsReportSource::Row matingCertificateRow(DataModule1& data, const ParentLookup* lookup, const Table& mating,
                                           const PedigreeFormHeader& header);

}  // namespace tobrin

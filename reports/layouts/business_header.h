#pragma once
// The kennel's name and owners as the business header ("headers", one record) holds them,
// for the documents headed by them.

#include "data/status.h"
#include "reports/layouts/pedigree_frame.h"

namespace tobrin {

class Table;

// "headers" is opened for the read if it is closed, and closed again.
Result<PedigreeFormHeader> readBusinessHeader(Table& headers);

}  // namespace tobrin

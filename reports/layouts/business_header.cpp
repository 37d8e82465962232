#include "reports/layouts/business_header.h"

#include "data/table.h"

namespace tobrin {

// Moves the table to its first record and copies two text columns out; a table that was already
// open stays on that record.
Result<PedigreeFormHeader> readBusinessHeader(Table& headers) {
  const bool opened = !headers.isOpen();
  if (opened)
    if (Status s = headers.open(); !s.ok()) return s;
  headers.first();
  const PedigreeFormHeader header{QString::fromStdString(headers.text("CNAME")), QString::fromStdString(headers.text("OWNER"))};
  if (opened) headers.close();
  return header;
}

}  // namespace tobrin

#pragma once
// How many generations back the program counts a coefficient of inbreeding: the preference
// dogdef.COI_GEN, set in the preferences dialog. A breed whose registers reach far back
// may want more than the usual ten; an empty field (every database from before the
// preference) means kCoiGenerations.

#include "data/pedigree/coi.h"

namespace tobrin {

class Table;

// dogdef.COI_GEN when it holds 1 to kMostCoiGenerations, else kCoiGenerations. The table is
// opened for the read when it is closed; a table that cannot be read gives kCoiGenerations,
// since a coefficient over the usual depth is better than none.
int preferredCoiGenerations(Table& dogdef);

}  // namespace tobrin

#pragma once
// The five lookup lists that feed the other screens' drop-downs (breeds, acquisition
// sources, statuses, vendors, vets and clinics): one grid screen each, told apart only by
// their definitions.

#include <vector>

#include "screens/machine/grid/grid_screen.h"

namespace tobrin {

// acquiredlist_form, breedlist_form, statuslist_form, vendorlist_form, vetlist_form.
const std::vector<GridDefinition>& lookupLists();

// The list screen of that form name, or nullptr.
const GridDefinition* lookupList(const QString& formName);

}  // namespace tobrin

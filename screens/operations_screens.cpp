/*
 * Maps form names to functions that each construct one screen type over the shell; nothing is
 * constructed until a caller runs the factory.
 */
#include "screens/operations_screens.h"

#include "screens/board/board_form.h"
#include "screens/contacts/contacts_form.h"
#include "screens/cost/cost_form.h"
#include "screens/medical/medical_form.h"
#include "screens/shows/dogshow_form.h"
#include "screens/shows/travel_form.h"

namespace tobrin {
namespace {

// One instance per screen type, all with the same signature, so they fit in one map.
template <class Screen>
std::unique_ptr<QDialog> build(Shell& shell) {
  return std::make_unique<Screen>(shell);
}

}  // namespace

const std::map<QString, OperationsScreenFactory>& operationsScreens() {
  // Built once, on the first call. Names match by case, so "board_Form" needs its capital F.
  static const std::map<QString, OperationsScreenFactory> all{
      {"cost_form", build<Tcost_form>},         {"medical_form", build<Tmedical_form>},
      {"board_Form", build<Tboard_Form>},       {"contacts_form", build<Tcontacts_form>},
      {"dogshow_form", build<Tdogshow_form>},   {"travel_form", build<Ttravel_form>},
  };
  return all;
}

}  // namespace tobrin

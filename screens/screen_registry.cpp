/*
 * Maps each form name to a factory that builds that screen when called with the shell. The map is
 * built once, on the first call: screens of their own class are listed by name, while the lookup
 * lists, registers and help notes are added in loops that take the name from each definition.
 * Every factory call makes a new dialog and hands its ownership to the caller; nothing here keeps
 * a built screen.
 */
#include "screens/screen_registry.h"

#include "screens/board/board_form.h"
#include "screens/calendar/calendar_form.h"
#include "screens/contacts/contacts_form.h"
#include "screens/cost/cost_form.h"
#include "screens/dam/dam_form.h"
#include "screens/doglist/doglist_form.h"
#include "screens/female/female_form.h"
#include "screens/machine/grid/grid_screen.h"
#include "screens/header/header_form.h"
#include "screens/lists/lookup_lists.h"
#include "screens/male/male_form.h"
#include "screens/mating/gestation_form.h"
#include "screens/mating/mating_form.h"
#include "screens/medical/medical_form.h"
#include "screens/pedigree/checkitout_form.h"
#include "screens/pedigree/pedigreewizard_form.h"
#include "screens/pups/pups_form.h"
#include "screens/machine/record_dialog.h"
#include "screens/register/help_note.h"
#include "screens/register/register_screen.h"
#include "screens/seasons/seasons_form.h"
#include "screens/machine/shell.h"
#include "screens/shows/dogshow_form.h"
#include "screens/shows/travel_form.h"
#include "screens/sire/sire_form.h"
#include "screens/waiting/waiting_form.h"

namespace tobrin {
namespace {

// A screen whose constructor takes the shell.
template <class Screen>
std::unique_ptr<QDialog> build(Shell& shell) {
  // No parent is passed, so the returned pointer alone owns the dialog; it converts to a QDialog
  // pointer on return.
  return std::make_unique<Screen>(shell);
}

// A screen built over the shell from one of its definitions.
template <class Screen, class Definition>
ScreenFactory over(const Definition& definition) {
  // The definition is captured by reference and read only when the factory runs, so it must
  // outlive the map. The registers meet this by being function-local statics, as sire_form() is.
  return [&definition](Shell& shell) { return std::make_unique<Screen>(shell, definition); };
}

}  // namespace

const std::map<QString, ScreenFactory>& screenFactories() {
  static const std::map<QString, ScreenFactory> all = [] {
    // The keys are compared case-sensitively, so "board_Form" and "pedigreewizard_Form" are found
    // only with their capital F. Two entries take just the shell's data module, hence their own
    // lambdas instead of build.
    std::map<QString, ScreenFactory> factories{
        {"doglist_form", build<Tdoglist_form>},
        {"cost_form", build<Tcost_form>},
        {"medical_form", build<Tmedical_form>},
        {"board_Form", build<Tboard_Form>},
        {"contacts_form", build<Tcontacts_form>},
        {"dogshow_form", build<Tdogshow_form>},
        {"travel_form", build<Ttravel_form>},
        {"header_form", [](Shell& shell) { return std::make_unique<Theader_form>(shell.data()); }},
        {"pedigreewizard_Form", build<Tpedigreewizard_Form>},
        {"checkitout_form", build<Tcheckitout_form>},
        {"mating_form", build<Tmating_form>},
        {"gestation_form", [](Shell& shell) { return std::make_unique<RecordDialog>(shell.data(), gestation_form()); }},
        {"pups_form", build<Tpups_form>},
        {"waiting_form", build<Twaiting_form>},
        {"calendar_form", build<Tcalendar_form>},
        {"seasons_form", build<Tseasons_form>},
    };
    // emplace leaves an existing key as it is, so a list whose form name is already in the map
    // would be dropped without notice; form names must stay unique across all the groups.
    for (const GridDefinition& list : lookupLists()) factories.emplace(list.formName, over<GridScreen>(list));
    for (const RegisterDefinition* screen : registers())
      factories.emplace(screen->formName, over<RegisterScreen>(*screen));
    // The braced list lasts only for this loop, so the lambda copies the pointer itself; a
    // reference to the loop variable would dangle by the time the factory runs.
    for (const HelpNoteDefinition* note : {&help01_form(), &help02_form()})
      factories.emplace(note->formName, [note](Shell&) { return std::make_unique<HelpNote>(*note); });
    return factories;
  }();
  return all;
}

const std::vector<const RegisterDefinition*>& registers() {
  static const std::vector<const RegisterDefinition*> all = {&dam_form(), &sire_form(), &female_form(), &male_form()};
  return all;
}

const RegisterDefinition* registerDefinition(const QString& formName) {
  for (const RegisterDefinition* d : registers())
    if (d->formName == formName) return d;
  return nullptr;
}

}  // namespace tobrin

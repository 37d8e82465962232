/*
 * Keeps the four register definitions and the two help notes as fixed lists of pointers, built on
 * first use, and finds one by walking its list until the form name matches.
 */
#include "screens/register/registers.h"

#include "screens/dam/dam_form.h"
#include "screens/female/female_form.h"
#include "screens/male/male_form.h"
#include "screens/sire/sire_form.h"

namespace tobrin {

const std::vector<const RegisterDefinition*>& registers() {
  static const std::vector<const RegisterDefinition*> all = {&dam_form(), &sire_form(), &female_form(), &male_form()};
  return all;
}

const RegisterDefinition* registerDefinition(const QString& formName) {
  // The match is exact and case-sensitive: "sire_form" is found second, while "Sire_form" passes
  // all four and gives nullptr.
  for (const RegisterDefinition* d : registers())
    if (d->formName == formName) return d;
  return nullptr;
}

const std::vector<const HelpNoteDefinition*>& registerHelpNotes() {
  static const std::vector<const HelpNoteDefinition*> all = {&help01_form(), &help02_form()};
  return all;
}

const HelpNoteDefinition* registerHelpNote(const QString& formName) {
  for (const HelpNoteDefinition* d : registerHelpNotes())
    if (d->formName == formName) return d;
  return nullptr;
}

}  // namespace tobrin

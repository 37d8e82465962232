#pragma once
// The four register screens and the two help notes they open, by form name.

#include <vector>

#include <QString>

#include "screens/register/help_note.h"
#include "screens/register/register_definition.h"

namespace tobrin {

// dam_form, sire_form, female_form, male_form.
const std::vector<const RegisterDefinition*>& registers();
const RegisterDefinition* registerDefinition(const QString& formName);  // nullptr if none

// help01_form, help02_form.
const std::vector<const HelpNoteDefinition*>& registerHelpNotes();
const HelpNoteDefinition* registerHelpNote(const QString& formName);  // nullptr if none

}  // namespace tobrin

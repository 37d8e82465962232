#pragma once
// Every data screen of the program by form name, each with the factory that builds it over
// the shell. The application builds a screen the first time its name is opened and keeps it;
// a new screen is one line in screen_registry.cpp.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QDialog>
#include <QString>

namespace tobrin {

class Shell;
struct RegisterDefinition;

using ScreenFactory = std::function<std::unique_ptr<QDialog>(Shell& shell)>;

// The factories by form name ("doglist_form", "dam_form", "breedlist_form", "help01_form").
const std::map<QString, ScreenFactory>& screenFactories();

// The four register screens' definitions: dam_form, sire_form, female_form, male_form.
const std::vector<const RegisterDefinition*>& registers();
const RegisterDefinition* registerDefinition(const QString& formName);  // nullptr if none

}  // namespace tobrin

#include "screens/male/male_form.h"

#include "screens/sire/sire_form.h"

namespace tobrin {

// The sire screen, on "males"; the register has no index, so it stays in file order and
// its find entries search as the find button does.
const RegisterDefinition& male_form() {
  static const RegisterDefinition male = [] {
    RegisterDefinition d = sire_form();
    d.formName = "male_form";
    d.statusName = "Male";
    d.table = "Males";
    d.memoName = "malememo";
    d.report = "malerpt1_form";
    d.findMenu = {{MenuEntry::Action::Find, "by Registered Name ", {}, {}},
                  {MenuEntry::Action::Find, "by Call Name", {}, {}}};
    d.findClearsTag = false;
    return d;
  }();
  return male;
}

}  // namespace tobrin

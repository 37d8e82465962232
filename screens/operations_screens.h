#pragma once
// The kennel-operation screens by form name (cost_form, medical_form, board_Form,
// contacts_form, dogshow_form, travel_form), each with the factory that builds it over the
// shell. The application builds a screen the first time its name is opened and keeps it.

#include <functional>
#include <map>
#include <memory>

#include <QDialog>
#include <QString>

namespace tobrin {

class Shell;

using OperationsScreenFactory = std::function<std::unique_ptr<QDialog>(Shell& shell)>;

const std::map<QString, OperationsScreenFactory>& operationsScreens();

}  // namespace tobrin

#pragma once
// What the waiting list takes over from the mating screen: the hints of the navigation and
// editing buttons, the messages without a final period ("This is the First Record"), the
// message for a key typed in Browse mode, a Find button without an action, and the delete
// steps that show the status between deleting and packing.

#include <map>

#include <QString>

#include "screens/machine/screen_definition.h"

namespace tobrin {

void applyMatingPattern(ScreenDefinition& screen);

// The hints of delete to erase.
std::map<QString, QString> matingEditingHints();

}  // namespace tobrin

#pragma once
// The sire's and the dam's pictures that the mating and pups screens show side by side, each
// stretched over its own panel ("simagepanel", "dimagepanel"), the placeholder picture
// (dogdef.EXAMPLE) standing in for an empty path. PHOTO = "n" hides both panels.

#include <QRect>

#include "screens/machine/screen_definition.h"

namespace tobrin {

// The picture `name` showing `field`, filling the panel at panelRect.
FieldBinding parentPicture(const char* name, const char* field, const QString& caption, const char* panel,
                           QRect panelRect);

// Shows both panels unless the preferences say PHOTO = "n"; applied when the screen opens.
ControlRule parentPicturesRule();

}  // namespace tobrin

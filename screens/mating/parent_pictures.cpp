/*
 * Supplies a picture control and the rule that shows or hides its panel; both refer to panels by
 * name.
 */
#include "screens/mating/parent_pictures.h"

#include "data/table.h"

namespace tobrin {

FieldBinding parentPicture(const char* name, const char* field, const QString& caption, const char* panel,
                           QRect panelRect) {
  // The position is relative to the panel, so just the size of panelRect counts: 180 by 150 gives
  // a 176 by 146 picture.
  return {.objectName = QString::fromLatin1(name), .field = field, .kind = ControlKind::Picture, .caption = caption,
          .parent = QString::fromLatin1(panel), .geometry = QRect(2, 2, panelRect.width() - 4, panelRect.height() - 4),
          .placeholderTable = "Dogdef", .placeholderField = "EXAMPLE"};
}

ControlRule parentPicturesRule() {
  // Any text but exactly "n" shows the panels, an empty one included.
  return {.controls = {"simagepanel", "dimagepanel"},
          .test = [](const RuleInput& in) -> std::optional<bool> { return in.preferences.text("PHOTO") != "n"; },
          .moments = ControlRule::Opening};
}

}  // namespace tobrin

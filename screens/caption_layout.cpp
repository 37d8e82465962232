/*
 * Makes bindings whose caption doubles as label text, and later lines those labels up. placeLabels
 * can only run once the binder has created the labels, as it looks each up by object name.
 */
#include "screens/caption_layout.h"

#include <QLabel>

#include "screens/field_binder.h"

namespace tobrin {

FieldBinding labelledBox(QString objectName, std::string field, ControlKind kind, QString caption, QRect where) {
  return {.objectName = std::move(objectName),
          .field = std::move(field),
          .kind = kind,
          .caption = caption,
          .geometry = where,
          .label = caption};
}

void placeLabels(const FieldBinder& binder, const std::vector<FieldBinding>& bindings, int width, int gap) {
  for (const FieldBinding& binding : bindings) {
    auto* label = qobject_cast<QLabel*>(binder.label(binding.objectName));
    if (!label || binding.geometry.isEmpty()) continue;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With a box at 110, a gap of 6 and a width of 96, the label starts at 8.
    label->setGeometry(binding.geometry.left() - gap - width, binding.geometry.top(), width, binding.geometry.height());
  }
}

}  // namespace tobrin

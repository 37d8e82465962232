/*
 * Builds control bindings step by step: two functions make a binding, the others take one by
 * value, change a few members and return it, so calls nest. Order matters in places: a label set
 * before its box is measured from the geometry already there, and a listing replaces the kind
 * given earlier.
 */
#include "screens/machine/caption_layout.h"

#include <algorithm>
#include <utility>

namespace tobrin {

FieldBinding bound(QString objectName, std::string field, ControlKind kind, QString caption, QRect where) {
  return {.objectName = std::move(objectName),
          .field = std::move(field),
          .kind = kind,
          .caption = std::move(caption),
          .geometry = where};
}

FieldBinding labelledBox(QString objectName, std::string field, ControlKind kind, QString caption, QRect where) {
  // The caption is copied both times; moving it could leave the other use empty.
  return withLabel(bound(std::move(objectName), std::move(field), kind, caption, where), caption);
}

FieldBinding withLabel(FieldBinding binding, QString label) {
  binding.label = std::move(label);
  return binding;
}

FieldBinding labelBefore(FieldBinding binding, int width, int gap) {
  // Beside the box's first line: a memo's label stands at its top, not halfway down it.
  constexpr int kFirstLine = 22;
  const QRect box = binding.geometry;
  // With a box at x 100, width 84 and gap 6, the label starts at 10. A memo 90 high gets a label
  // 22 high.
  binding.labelGeometry = QRect(box.left() - gap - width, box.top(), width, std::min(box.height(), kFirstLine));
  binding.labelAlignment = Qt::AlignRight | Qt::AlignVCenter;
  return binding;
}

FieldBinding labelAt(FieldBinding binding, QRect where) {
  binding.labelGeometry = where;
  binding.labelAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  return binding;
}

FieldBinding listing(FieldBinding binding, std::string listTable, std::string listField) {
  binding.kind = ControlKind::Lookup;
  binding.listTable = std::move(listTable);
  binding.listField = std::move(listField);
  return binding;
}

FieldBinding inside(FieldBinding binding, QString parent) {
  binding.parent = std::move(parent);
  return binding;
}

FieldBinding red(FieldBinding binding) {
  binding.red = true;
  return binding;
}

}  // namespace tobrin

#pragma once
// Places the labels FieldBinder creates beside bound controls (FieldBinding::label): each
// right-aligned in a column of its own left of its box and level with the box's text, so a
// screen laid out by geometry gives only its boxes' places.

#include <string>
#include <vector>

#include <QRect>
#include <QString>

#include "screens/field_binding.h"

namespace tobrin {

class FieldBinder;

// A box placed at `where` whose label reads its caption.
FieldBinding labelledBox(QString objectName, std::string field, ControlKind kind, QString caption, QRect where);

// For every binding with a label and a geometry: the label ends `gap` pixels before the box
// and is `width` pixels wide.
void placeLabels(const FieldBinder& binder, const std::vector<FieldBinding>& bindings, int width, int gap = 6);

}  // namespace tobrin

#pragma once
// The builders a screen writes its bound controls with: a control and its caption, its
// label and where that label sits, the list a drop-down offers, the panel it lies on. Each
// takes a binding and returns it changed, so they read as one line per control:
//   labelBefore(listing(labelledBox("vetbox", "VET", ControlKind::Lookup, "Vet", where), "Vets", "NAME"), 84)

#include <string>

#include <QRect>
#include <QString>

#include "screens/machine/field_binding.h"

namespace tobrin {

// Boxes set out in rows: the box of row r (from 0) lies `top` + r * `pitch` pixels down.
struct RowGrid {
  int top;
  int pitch;
  int height = 22;
  constexpr QRect at(int row, int x, int width) const { return {x, top + row * pitch, width, height}; }
};

// A control at `where` (empty: its panel's form or its tab page's rows place it) with its
// caption, the name assistive tools and messages give it.
FieldBinding bound(QString objectName, std::string field, ControlKind kind, QString caption, QRect where = {});
// The same with a label reading the caption.
FieldBinding labelledBox(QString objectName, std::string field, ControlKind kind, QString caption, QRect where = {});

// The label reads `label` instead (empty: no label).
FieldBinding withLabel(FieldBinding binding, QString label);
// The label right-aligned in a column `width` pixels wide that ends `gap` pixels before the
// box, level with its first line.
FieldBinding labelBefore(FieldBinding binding, int width, int gap = 6);
// The label at `where`, left-aligned.
FieldBinding labelAt(FieldBinding binding, QRect where);

// A drop-down listing the field `listField` of the table `listTable`.
FieldBinding listing(FieldBinding binding, std::string listTable, std::string listField);
// The control on a panel or tab page.
FieldBinding inside(FieldBinding binding, QString parent);
// A display in red, as a screen sets its totals apart.
FieldBinding red(FieldBinding binding);

}  // namespace tobrin

#pragma once
// How wide a box set out in a form row may grow: as wide as what it holds, not as wide as
// its page. A text box fits its field's width (up to forty characters), a number or money
// box its size hint (a five-figure amount), a date box its longest date; drop-downs and
// memos keep stretching, as their entries and their text may be long.

class QWidget;

namespace tobrin {

struct FieldSpec;

// Limits the box's width to what it holds; leaves other kinds of control alone.
void fitToContent(QWidget* box, const FieldSpec* field);

}  // namespace tobrin

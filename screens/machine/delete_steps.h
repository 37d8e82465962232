#pragma once
// deletecurrent's steps, as the screen's DeleteSteps choose them: keep the record number,
// show the delete animation, delete (a record being appended is only dropped), optionally
// let the screen show its status, pack so record numbers stay contiguous, and go back onto
// the record that followed the deleted one, or stay on the first.

#include <cstdint>
#include <functional>

#include "data/status.h"
#include "screens/machine/screen_definition.h"

class QWidget;

namespace tobrin {

class Table;

// savedrecno receives the deleted record's number; between runs after the delete, before
// the pack, when the steps ask for it.
Status deleteCurrentRecord(Table& table, const DeleteSteps& steps, QWidget* animationParent, int64_t& savedrecno,
                           const std::function<void()>& between);

}  // namespace tobrin

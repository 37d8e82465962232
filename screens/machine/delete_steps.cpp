/*
 * Removes the table's current record, packs and repositions, returning at once with the failure
 * when the delete or the pack fails.
 */
#include "screens/machine/delete_steps.h"

#include "data/table.h"
#include "screens/machine/delete_animation.h"

namespace tobrin {

Status deleteCurrentRecord(Table& table, const DeleteSteps& steps, QWidget* animationParent, int64_t& savedrecno,
                           const std::function<void()>& between) {
  // Taken before the delete and pack change the numbering: with record 5 of 8 deleted, old record
  // 6 becomes 5.
  savedrecno = table.recNo();
  Tdeletearecord_form animation(animationParent);
  animation.play();
  if (table.state() == Table::State::Insert) {
    table.cancel();  // a record being appended is only dropped
  } else if (Status deleted = table.deleteRecord(); !deleted.ok()) {
    return deleted;
  }
  if (steps.showstatusBeforePack && between) between();
  if (Status packed = table.pack(); !packed.ok()) return packed;
  // If the last record was deleted, none has the saved number and the walk ends at eof.
  table.first();
  if (steps.reposition)
    while (table.recNo() != savedrecno && !table.eof()) table.next();
  return Status::Ok();
}

}  // namespace tobrin

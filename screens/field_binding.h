#pragma once
// A bound control described as data: which control (its object name), which field of the
// screen's main table it shows, and what kind of control it is. A screen lists its bound
// controls as a table of these; FieldBinder builds and drives them.

#include <string>

#include <QString>
#include <QStringList>

namespace tobrin {

enum class ControlKind {
  Edit,     // one-line text box, as wide as the field
  Memo,     // multi-line text
  Check,    // check box: checked "y", unchecked "n"
  Lookup,   // drop-down listing one field of another table
  Fixed,    // drop-down with a fixed list of entries
  Date,     // date box over a date picker with a drop-down calendar
  Picture,  // stretched picture of the file the field names
};

struct FieldBinding {
  QString objectName{};  // the control's name, as the screen's handlers know it
  std::string field{};   // field of the main table
  ControlKind kind = ControlKind::Edit;
  QString caption{};     // readable name for assistive tools and check-box text

  // Lookup: the data-module table listed and its field.
  std::string listTable{};
  std::string listField{};
  // Fixed: the entries offered.
  QStringList items{};
  // Picture: the table and field naming the picture shown when the field is empty.
  std::string placeholderTable{};
  std::string placeholderField{};
};

}  // namespace tobrin

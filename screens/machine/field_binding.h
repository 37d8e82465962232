#pragma once
// A bound control described as data: which control (its object name), which field of the
// screen's main table it shows, and what kind of control it is. A screen lists its bound
// controls as a table of these; FieldBinder builds and drives them. Several controls may
// show the same field: a change through one shows in the others.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDate>
#include <QRect>
#include <QString>
#include <QStringList>

#include "screens/machine/screen_mode.h"

namespace tobrin {

enum class ControlKind {
  Edit,       // one-line text box, as wide as the field; stores as the user types
  Number,     // number box: stores when the user leaves it or presses Enter (and before Save)
  Whole,      // as Number, for counts: refuses fractions and negative numbers
  Money,      // as Number, in the locale's currency form while not being typed into
  Memo,       // multi-line text
  Check,      // check box: checked "y", unchecked "n"
  Lookup,     // drop-down listing one field of another table, with typing to find
  Fixed,      // drop-down with a fixed list of entries
  Date,       // date box over a date picker with a drop-down calendar
  DayPicker,  // date picker not loaded from the record: a picked day is written to the field
  Picture,    // stretched picture of the file the field names (of a linked record too)
  Display,    // read-only display of the field, out of the tab order (of a linked record too)
  Label,      // text of the field as a label that reports clicks (RecordScreen::controlClick)
};

// What a press on the control does in Browse mode, besides changing nothing.
enum class InBrowse {
  Undo,     // the control shows the record again (check boxes, fixed lists)
  Sound,    // only the error sound (a check box)
  Refuse,   // the error sound and the mode warning, the focus moves on (a fixed list's drop-down)
};

// A record of another table that a control shows a field of: the one whose `key` field
// equals the main record's `from` field (a pup's litter number finds its mating). Looked up
// through a map of the keys read once, never by a scan per move.
struct FieldLink {
  std::string table;  // data-module table: "Mates"
  std::string key;    // its field: "LIT_NUMBER"
  std::string from;   // field of the main table: "LIT_NUMBER"
};

// A field of the record a drop-down picks, copied into a field of the main record when the
// pick is stored (the chosen dog's IMAGE into IMAGE_NAME).
struct CopyOnPick {
  std::string from;  // field of the listed table
  std::string to;    // field of the main table
};

struct FieldBinding {
  QString objectName{};  // the control's name, as the screen's handlers know it
  std::string field{};   // field of the main table
  ControlKind kind = ControlKind::Edit;
  QString caption{};     // readable name for assistive tools, messages and check-box text
  QString parent{};      // panel or tab page it sits on; empty: the screen body
  QRect geometry{};      // where it sits in its parent; empty: the screen places it
  QString label{};       // a label shown beside it ("Reg. Name"), named objectName + "label"
  // Where that label sits in the control's parent, and how its text is aligned there; empty:
  // where its panel's form or its tab page's rows put it.
  QRect labelGeometry{};
  Qt::Alignment labelAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  InBrowse inBrowse = InBrowse::Undo;
  // The states in which the control may be changed; empty: whenever the record is being
  // added or edited.
  States editableIn{};

  // Lookup: the data-module table listed and its field.
  std::string listTable{};
  std::string listField{};
  // Lookup: fields of the picked record copied into the main record with the pick.
  std::vector<CopyOnPick> copyOnPick{};
  // Fixed: the entries offered. A stored value that is not among them still shows, marked.
  QStringList items{};
  // Picture: the table and field naming the picture shown when the field is empty.
  std::string placeholderTable{};
  std::string placeholderField{};
  // DayPicker: the day it shows until the user picks one.
  QDate startDate{};
  // Display and Picture: the field is read from this linked record instead; never stored.
  std::optional<FieldLink> link{};
  // A click on the control reports to RecordScreen::controlClick, as a Label's always does
  // (an amount box that says how to change it).
  bool reportsClicks = false;
  // Display: the value in red, as a screen sets its totals apart.
  bool red = false;
};

}  // namespace tobrin

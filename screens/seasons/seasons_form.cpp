/*
 * Builds the definition of the screen that edits one dam's seasons, and the check its records must
 * pass. The usual tool bar and hints are cut down and reworded, then a key range narrows the table
 * to the dam current on the dam register. The range key comes from the same function as the dam
 * screen's forecast, so both look up her seasons under the same name.
 */
#include "screens/seasons/seasons_form.h"

#include <QLocale>

#include "data/data_module.h"
#include "data/table.h"
#include "screens/machine/caption_layout.h"
#include "screens/machine/kinds/date_kind.h"
#include "screens/machine/usual_hints.h"
#include "screens/seasons/dam_seasons.h"

namespace tobrin {
namespace {

constexpr int kWidth = 440;
constexpr int kBoxX = 92, kLabelX = 8;
constexpr RowGrid kRows{.top = 10, .pitch = 28, .height = 22};

FieldBinding box(const char* name, const char* field, ControlKind kind, const char* label, QRect place) {
  // The label is 78 wide and ends 6 pixels before the box at 92; starting 3 down with a height of
  // 16 centres it on a box 22 high.
  return labelAt(labelledBox(name, field, kind, label, place), {kLabelX, place.y() + 3, kBoxX - kLabelX - 6, 16});
}

// The day is dereferenced unchecked, so callers must pass one that holds a date.
QString dayText(const std::optional<Date>& day) { return QLocale::c().toString(*toQDate(day), "d MMM yyyy"); }

// A season has the day it began, and it cannot end before that day.
Status seasonDatesHold(const Table& season) {
  // An end left empty passes, so a season still under way can be saved. Equal days pass too: began
  // 14 Mar, ended 14 Mar is accepted, ended 13 Mar is refused. Both dates are known to be present
  // by the time the message formats them.
  const std::optional<Date> start = season.date("START"), end = season.date("END");
  if (!start) return Status::Error("Enter the day the season began.");
  if (end && *end < *start)
    return Status::Error(QString("The season cannot end before it began: it ends on %1 but began on %2.")
                             .arg(dayText(end), dayText(start))
                             .toStdString());
  return Status::Ok();
}

// The usual tool bar, less what a dam's few seasons do not need: find, the memo button (the
// notes stay shown), mail and print.
std::vector<ToolButton> seasonsToolBar() {
  std::vector<ToolButton> bar = standardToolBar();
  // Buttons are matched by name here, and the definition below blanks the hints of the same four;
  // keep the two lists in step.
  std::erase_if(bar, [](const ToolButton& b) {
    return b.name == "findbtn" || b.name == "memobtn" || b.name == "mailbtn" || b.name == "printbtn";
  });
  return bar;
}

}  // namespace

ScreenDefinition seasonsDefinition() {
  ScreenDefinition s = definitionOn("seasons_form", "Seasons", "Seasons", {kWidth, 300, 281});
  s.statusBar.position = "Season {recno} of {count}";
  s.statusBar.emptyPosition = "No seasons";
  s.statusBar.addCountsNewRecord = true;
  s.toolBar = seasonsToolBar();
  // This edits the help button in place, so it must come after the tool bar is assigned, or the
  // assignment would overwrite the new entries.
  s.button("helpbtn").menu->entries = {
      namedEntry(MenuEntry::Action::Open, "Tobrin Help Menu", "tobrinhelpmenu_form"),
      namedEntry(MenuEntry::Action::Open, "Seasons Screen Help", "helpseasons_form"),
  };
  s.helpForm = "helpseasons_form";
  s.hints = usualHints({
      {"findbtn", {}},
      {"memobtn", {}},
      {"mailbtn", {}},
      {"printbtn", {}},
      {"deletebtn", "Delete This Season ..."},
      {"firstbtn", "Her First Season ..."},
      {"nextbtn", "Her Next Season ..."},
      {"previousbtn", "Her Previous Season ..."},
      {"lastbtn", "Her Last Season ..."},
      {"addbtn", "Record a New Season ..."},
      {"editbtn", "Change This Season ..."},
      {"exitbtn", "Back to the Dam Screen ..."},
  });
  s.memoName = "notesmemo";
  s.deleteSteps.showstatusBeforePack = true;
  s.texts.firstRecord = "This is her first season on record.";
  s.texts.lastRecord = "This is her last season on record.";
  s.texts.deleteConfirm = "A deleted season cannot be recovered. Click Yes to delete this season.";
  // The key is a function rather than a fixed value because the current dam changes between
  // openings of the screen.
  s.range = KeyRange{.tag = "DAM", .field = "DAM", .key = [](DataModule1& data) { return seasonsDam(data.Dams); }};
  s.saveCheck = seasonDatesHold;
  // The memo starts where row 3 would, at 10 + 3 * 28 = 94, and runs 146 down to 240, within the
  // 281 left without the status bar.
  s.controls = {
      box("damname", "DAM", ControlKind::Display, "Dam", kRows.at(0, kBoxX, kWidth - kBoxX - 8)),
      box("startdate", "START", ControlKind::Date, "Began", kRows.at(1, kBoxX, 200)),
      box("enddate", "END", ControlKind::Date, "Ended", kRows.at(2, kBoxX, 200)),
      box("notesmemo", "NOTES", ControlKind::Memo, "Notes", QRect(kBoxX, kRows.at(3, 0, 0).top(), kWidth - kBoxX - 8, 146)),
  };
  return s;
}

}  // namespace tobrin

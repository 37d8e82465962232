/*
 * Builds the dog-show screen's definition as data: eight labelled boxes on an even row grid, with
 * the notes memo beneath them. The window height is worked out from the same grid, and the tool
 * bar is the one shared with the travel screen.
 */
#include "screens/shows/dogshow_form.h"

#include "screens/machine/caption_layout.h"
#include "screens/shows/shows_tool_bar.h"
#include "screens/machine/usual_hints.h"
#include "screens/machine/status_panels.h"

namespace tobrin {
namespace {

constexpr RowGrid kRows{.top = 8, .pitch = 26};
constexpr int kBox = 96, kLabel = 84;

// The row number alone sets the vertical place: row 2 starts at 8 + 2 * 26 = 60.
FieldBinding box(const char* name, const char* field, ControlKind kind, const char* caption, int row, int width) {
  return labelBefore(labelledBox(name, field, kind, caption, kRows.at(row, kBox, width)), kLabel);
}

std::vector<FieldBinding> boxes() {
  return {
      box("showdate", "DATE", ControlKind::Date, "Date", 0, 130),
      box("showname", "NAME", ControlKind::Edit, "Show Name", 1, 400),
      box("showwhere", "WHERE", ControlKind::Edit, "Where", 2, 400),
      box("showaddress", "ADD", ControlKind::Edit, "Address", 3, 200),
      box("showphone", "PHONE", ControlKind::Edit, "Phone", 4, 110),
      box("showstate", "STATE", ControlKind::Edit, "State", 5, 200),
      box("showzip", "ZIP", ControlKind::Edit, "Zip Code", 6, 110),
      box("showcountry", "COUNTRY", ControlKind::Edit, "Country", 7, 200),
  };
}

}  // namespace

ScreenDefinition dogshowDefinition() {
  // This comes to 26 + 8 + 208 + 96 + 19 = 357, or 338 without the status bar. The 8 counts the
  // rows in boxes(); adding a row means changing it here and in the memo's top, or the memo would
  // cover the new box.
  const int height = 26 + kRows.top + 8 * kRows.pitch + 96 + StatusPanels::kHeight;
  ScreenDefinition screen =
      definitionOn("dogshow_form", "Dog Shows", "dogshows", {522, height, height - StatusPanels::kHeight});
  screen.findField = "NAME";
  screen.toolBar = showsToolBar();
  screen.hints = usualHints();
  screen.helpForm = "tobrinhelpmenu_form";
  screen.preferences.photo = false;
  screen.controls = boxes();
  screen.controls.push_back(
      labelBefore(labelledBox("memo", "MEMO", ControlKind::Memo, "Notes", QRect(kBox, kRows.top + 8 * kRows.pitch, 400, 86)),
                  kLabel));
  return screen;
}

}  // namespace tobrin

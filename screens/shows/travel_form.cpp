/*
 * Builds the travel screen's definition: a start panel with the event and its date above a set of
 * tabs, nine generated day pages and one of notes. Each day page is made from its number, which
 * forms the control names, the table's field names and the captions, so those fields must follow
 * the numbering.
 */
#include "screens/shows/travel_form.h"

#include "screens/machine/caption_layout.h"
#include "screens/shows/shows_tool_bar.h"
#include "screens/machine/usual_hints.h"
#include "screens/machine/status_panels.h"

namespace tobrin {
namespace {

constexpr int kWidth = 560, kDays = 9;
constexpr QRect kStart(8, 6, kWidth - 16, 64);
// QRect's bottom() is top + height - 1, so the start panel ends at 69 and the pages begin at 77.
constexpr QRect kPages(8, kStart.bottom() + 8, kWidth - 16, 300);

// Day k: its date, where the night was spent and what the day cost. Stop 1's country field
// carries no number.
TabPage dayPage(int k) {
  const std::string n = std::to_string(k);
  const QString day = QString("Day %1").arg(k);
  // For day 3, the prefix "lodging" and field "M_NAME_3" give a box named "lodging3" with the
  // caption "Day 3 Lodging". The full caption tells the same box apart from those on the other
  // days.
  auto boxOf = [&](const char* prefix, const std::string& field, ControlKind kind, const char* caption) {
    return labelledBox(QString::fromLatin1(prefix) + QString::number(k), field, kind, day + " " + caption);
  };
  // Only the country field departs from the numbering: day 1 uses "COUNTRY", day 2 "COUNTRY_2".
  // Writing "COUNTRY_1" would name a field the table does not use for it.
  TabPage page{day,
               {boxOf("daydate", "DATE_" + n, ControlKind::Date, "Date"),
                boxOf("lodging", "M_NAME_" + n, ControlKind::Edit, "Lodging"),
                boxOf("city", "CITY_" + n, ControlKind::Edit, "City"),
                boxOf("state", "STATE_" + n, ControlKind::Edit, "State"),
                boxOf("country", k == 1 ? "COUNTRY" : "COUNTRY_" + n, ControlKind::Edit, "Country"),
                boxOf("lodgingcost", "M_COST_" + n, ControlKind::Money, "Lodging Cost"),
                boxOf("breakfast", "B_COST_" + n, ControlKind::Money, "Breakfast"),
                boxOf("lunch", "L_COST_" + n, ControlKind::Money, "Lunch"),
                boxOf("dinner", "D_COST_" + n, ControlKind::Money, "Dinner"),
                boxOf("fuel", "F_TOTAL_" + n, ControlKind::Money, "Fuel")}};
  // The page shows the captions without the day, which its tab already names.
  for (FieldBinding& box : page.boxes) box.label = box.caption.mid(day.size() + 1);
  return page;
}

std::vector<FieldBinding> startBoxes() {
  return {
      inside(labelBefore(labelledBox("EventEdit", "EVENT", ControlKind::Edit, "Event", QRect(70, 26, 270, 22)), 54),
             "GroupBox1"),
      inside(labelBefore(labelledBox("EventDate", "E_DATE", ControlKind::Date, "Date", QRect(396, 26, 130, 22)), 36),
             "GroupBox1"),
  };
}

}  // namespace

ScreenDefinition travelDefinition() {
  // The pages end at 77 + 300 - 1 = 376, giving 26 + 376 + 8 + 19 = 429 with the status bar and
  // 410 without.
  const int height = 26 + kPages.bottom() + 8 + StatusPanels::kHeight;
  ScreenDefinition screen =
      definitionOn("travel_form", "Travel", "trips", {kWidth, height, height - StatusPanels::kHeight});
  screen.findField = "EVENT";
  screen.titleBarHelp = true;
  screen.toolBar = showsToolBar();
  screen.hints = usualHints();
  screen.helpForm = "tobrinhelpmenu_form";
  screen.preferences.photo = false;
  // The name must match the "GroupBox1" given to both start boxes and to the fixed text, which are
  // placed in this panel by that name.
  screen.panels = {{.name = "GroupBox1", .geometry = kStart}};
  screen.fixedTexts = {{"starttriplabel", " Start of Trip ", QRect(6, 2, 120, 18), "GroupBox1"}};
  TabPages pages{.name = "PageControl1", .geometry = kPages, .pages = {}};
  // Days count from 1 because the number goes straight into the field names; the notes page is
  // added afterwards so that it comes last.
  for (int k = 1; k <= kDays; ++k) pages.pages.push_back(dayPage(k));
  pages.pages.push_back({"Notes", {{.objectName = "memo", .field = "COMMENTS", .kind = ControlKind::Memo, .caption = "Notes"}}});
  screen.tabs = {pages};
  screen.controls = startBoxes();
  return screen;
}

}  // namespace tobrin

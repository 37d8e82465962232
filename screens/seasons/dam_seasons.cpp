/*
 * Foresees a dam's next season from the start dates on record and adds that line, with a button to
 * her seasons, to the dam screen's definition. The line's value function takes her name from the
 * current dam record, gathers her seasons through the DAM index and words the forecast. Both the
 * line and the button depend on additions made together in addSeasons.
 */
#include "screens/seasons/dam_seasons.h"

#include <algorithm>
#include <vector>

#include <QLocale>

#include "data/data_module.h"
#include "data/kennel/seasons.h"
#include "data/table.h"
#include "screens/machine/kinds/date_kind.h"
#include "screens/machine/screen_definition.h"

namespace tobrin {
namespace {

// The band along the foot of the dam screen, below its pages, that holds the line.
constexpr int kBand = 24;
constexpr QRect kLine(8, 424, 624, 18);

}  // namespace

std::string seasonsDam(const Table& dams) {
  std::string name = dams.text("REG_NAME");
  return name.empty() ? dams.text("CALL_NAME") : name;
}

QString foreseenSeasonLine(Table& seasons, const std::string& dam) {
  // The order matters: an empty name or a closed table ends the test before a range is set, so
  // these early returns leave no range behind.
  if (dam.empty() || !seasons.isOpen() || !seasons.setRange("DAM", dam).ok()) return {};
  std::vector<Date> starts;
  // Seasons without a start date are skipped and do not count towards the forecast.
  for (seasons.first(); !seasons.eof(); seasons.next())
    if (const std::optional<Date> start = seasons.date("START")) starts.push_back(*start);
  // The table is shared through the data module, so the range must not outlive the reading. The
  // table's position is not restored: callers find it moved.
  seasons.clearRange();
  const std::optional<ForeseenSeason> next = foreseenSeason(std::move(starts));
  if (!next) return "No seasons recorded";
  const QString day = QLocale::c().toString(*toQDate(next->start), "d MMM yyyy");
  const QString interval = next->fromOneSeason ? QString("six months after her only season")
                                               : QString("every %1 days").arg(next->intervalDays);
  return QString("Next season about %1 (%2)").arg(day, interval);
}

void addSeasons(ScreenDefinition& dam) {
  dam.otherTables.push_back("Seasons");
  ToolButton seasons{.name = "seasonsbtn",
                     .label = "Seasons...",
                     .icon = "seasons",
                     .action = ToolAction::Open,
                     .usableIn = {Mode::Browse},
                     .target = "seasons_form"};
  // The button goes right after "aidbtn"; without one, it goes last, because stepping past end()
  // would be invalid.
  const auto aid = std::find_if(dam.toolBar.begin(), dam.toolBar.end(), [](const ToolButton& b) { return b.name == "aidbtn"; });
  dam.toolBar.insert(aid == dam.toolBar.end() ? aid : aid + 1, seasons);
  dam.disabledWhenEmpty << "seasonsbtn";
  dam.hints["seasonsbtn"] = "Her Seasons ...";
  // Both heights grow by the same 24 pixels, so hiding the status bar still takes off the same
  // amount.
  dam.height += kBand;
  dam.heightWithoutStatusBar += kBand;
  dam.fixedTexts.push_back({.name = "nextseasonlabel",
                            .text = "Next season",
                            .geometry = kLine,
                            .value = [](const Table& dams, DataModule1& data) {
                              return foreseenSeasonLine(data.Seasons, seasonsDam(dams));
                            }});
}

}  // namespace tobrin

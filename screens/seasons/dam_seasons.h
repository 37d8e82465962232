#pragma once
// What the dam screen shows of her seasons: the name her seasons are filed under, the line
// that foresees her next season, and the screen's additions that carry them (a "Seasons..."
// button opening seasons_form and that line along the window's foot).

#include <string>

#include <QString>

namespace tobrin {

class Table;
struct ScreenDefinition;

// The dam on the dam register's current record, as her seasons name her: her registered
// name, or her call name where the register keeps call names only. Empty without a record.
std::string seasonsDam(const Table& dams);

// Her next season foreseen from the seasons of `dam`, read by the DAM index:
// "Next season about 14 Mar 2027 (every 182 days)", "... (six months after her only
// season)", or "No seasons recorded". Empty without a dam or an open seasons table.
QString foreseenSeasonLine(Table& seasons, const std::string& dam);

// The dam screen's additions, made to the definition the four registers share.
void addSeasons(ScreenDefinition& dam);

}  // namespace tobrin

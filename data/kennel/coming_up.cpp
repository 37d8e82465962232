/*
 * Walks the mating, boarding, season, dam and waiting-list tables in turn and gathers dated
 * entries into one Collector, which holds the span and sorts at the end. The matings must be read
 * before the waiting list, because readMatings fills the list of due litters that readWaitingList
 * matches buyers against. Each reader looks up its field positions once through RecordFields, then
 * takes texts and dates from the record bytes that forEachRecord hands it. The first read error
 * ends the run, and no entries are returned.
 */
#include "data/kennel/coming_up.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <tuple>

#include "data/dbf_header.h"
#include "data/kennel/seasons.h"
#include "data/kennel/whelping.h"
#include "data/table.h"

namespace tobrin {
namespace {

// The fields of one table read from the bytes of its records, by name; a field the file
// lacks reads as "" and as no date.
class RecordFields {
 public:
  // Positions are looked up once here, not for each record. A name missing from the list makes
  // at() throw in text() and date(), so a reader must list every field it uses.
  RecordFields(Table& table, std::initializer_list<const char*> names) : table_(table) {
    for (const char* name : names) index_[name] = table.fieldIndex(name);
  }
  Result<std::string> text(const char* name, int64_t recNo, std::string_view record) const {
    std::string out;
    const int index = index_.at(name);
    if (index < 0) return out;
    if (Status s = table_.appendText(index, recNo, record, out); !s.ok()) return s;
    return out;
  }
  std::optional<Date> date(const char* name, std::string_view record) const {
    const auto found = table_.dateIn(index_.at(name), record);
    // A stored value that is no real calendar day counts as no date, so callers can do day
    // arithmetic on the result.
    if (found && !found->ok()) return std::nullopt;
    return found;
  }

 private:
  Table& table_;
  std::map<std::string, int> index_;
};

std::string folded(std::string_view name) {
  std::string out(name);
  // The cast keeps bytes above 127 from reaching tolower as negative values, which would be
  // undefined.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// FNV-1a over the entry's identity: the same on every machine and every run, unlike
// std::hash.
std::string makeUid(ComingUpKind kind, const std::string& table, std::initializer_list<std::string> identity) {
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&](std::string_view part) {
    for (unsigned char c : part) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0x1f) * 1099511628211ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
  };
  // The order of the parts, the folding and the separator all shape the hash. Changing one of them
  // gives events new UIDs, and a calendar that holds the old ones would show them twice.
  mix(table);
  for (const std::string& part : identity) mix(folded(part));
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  // The kind is not hashed but stands in front: the arrival and the departure of one stay share
  // the hash and still get different UIDs.
  return std::string(kindName(kind)) + "-" + hex + "@tobrin";
}

std::string isoOrEmpty(const std::optional<Date>& date) { return date ? dbf::isoDate(*date) : std::string(); }

std::string litter(const std::string& sire, const std::string& dam) {
  if (sire.empty()) return dam;
  if (dam.empty()) return sire;
  return sire + " x " + dam;
}

Date addDays(Date date, int days) { return Date{std::chrono::sys_days(date) + std::chrono::days(days)}; }

// A mating whose litter is due: successful, not yet whelped.
struct DueLitter {
  std::string sire, dam, mated1;
  Date whelp;
};

class Collector {
 public:
  Collector(Date first, Date last) : first_(first), last_(last) {}

  bool inSpan(Date date) const { return date >= first_ && date <= last_; }
  // Two closed ranges meet when each starts no later than the other ends, so a window begun before
  // the span still counts if its last day reaches it.
  bool overlaps(Date from, Date to) const { return from <= last_ && to >= first_; }

  void add(ComingUpEntry entry) { entries_.push_back(std::move(entry)); }

  // Moves the entries out, so it is callable only on an expiring collector, which is spent
  // afterwards.
  std::vector<ComingUpEntry> sorted() && {
    std::stable_sort(entries_.begin(), entries_.end(), [](const ComingUpEntry& a, const ComingUpEntry& b) {
      // Kinds compare in the order of the enum, so reordering ComingUpKind reorders entries of the
      // same day.
      return std::tie(a.date, a.kind, a.whom, a.recNo) < std::tie(b.date, b.kind, b.whom, b.recNo);
    });
    return std::move(entries_);
  }

 private:
  Date first_, last_;
  std::vector<ComingUpEntry> entries_;
};

Status readMatings(Table& mates, int gestationDays, Collector& out, std::vector<DueLitter>& due) {
  const RecordFields f(mates, {"SIRE", "DAM", "MATED_1", "MATED_2", "MATED_3", "SUCCESSFUL", "EST_WELP", "WDATE"});
  return mates.forEachRecord([&](int64_t recNo, std::string_view record) -> Status {
    auto sire = f.text("SIRE", recNo, record);
    auto dam = f.text("DAM", recNo, record);
    auto successful = f.text("SUCCESSFUL", recNo, record);
    for (const auto* read : {&sire, &dam, &successful})
      if (!read->ok()) return read->status();
    const std::optional<Date> mated1 = f.date("MATED_1", record);
    const std::string whom = litter(*sire, *dam);
    const auto entry = [&](ComingUpKind kind, Date date, std::optional<Date> end, std::string what) {
      return ComingUpEntry{date, end, kind, std::move(what), whom, {}, "mates", recNo,
                           makeUid(kind, "mates", {*dam, *sire, isoOrEmpty(mated1)})};
    };
    // Tested before SUCCESSFUL: a whelped litter gets its eight-week entry whatever that field
    // says, and the return keeps it off the due list.
    if (const std::optional<Date> whelped = f.date("WDATE", record)) {
      const Date home = *eightWeeksOld(whelped);
      if (out.inSpan(home)) out.add(entry(ComingUpKind::EightWeeks, home, std::nullopt, "Pups 8 weeks old"));
      return Status::Ok();
    }
    if (*successful != "y") return Status::Ok();
    const auto window = whelpingWindow(mated1, f.date("MATED_2", record), f.date("MATED_3", record));
    if (window && out.overlaps(window->from, window->to))
      out.add(entry(ComingUpKind::WhelpingWindow, window->from, window->to, "Whelping window"));
    std::optional<Date> whelp = f.date("EST_WELP", record);
    if (!whelp) whelp = projectedWhelpDate(mated1, gestationDays);
    if (!whelp) return Status::Ok();
    // Listed even when the date is outside the span; readWaitingList makes that test itself.
    due.push_back({*sire, *dam, isoOrEmpty(mated1), *whelp});
    if (out.inSpan(*whelp)) out.add(entry(ComingUpKind::WhelpDate, *whelp, std::nullopt, "Projected whelp date"));
    return Status::Ok();
  });
}

// One record can give two entries, each tested against the span on its own. DATE_IN is part of
// both UIDs, so a changed DATE_OUT moves the departure and keeps its UID.
Status readBoarding(Table& pens, Collector& out) {
  const RecordFields f(pens, {"NAME", "DOG_NAME", "DATE_IN", "DATE_OUT"});
  return pens.forEachRecord([&](int64_t recNo, std::string_view record) -> Status {
    auto owner = f.text("NAME", recNo, record);
    auto dog = f.text("DOG_NAME", recNo, record);
    if (!owner.ok()) return owner.status();
    if (!dog.ok()) return dog.status();
    const std::optional<Date> in = f.date("DATE_IN", record);
    const std::string whom = owner->empty() ? *dog : *dog + " (" + *owner + ")";
    const auto add = [&](ComingUpKind kind, const std::optional<Date>& day, const char* what) {
      if (!day || !out.inSpan(*day)) return;
      out.add({*day, std::nullopt, kind, what, whom, {}, "pens", recNo,
               makeUid(kind, "pens", {*owner, *dog, isoOrEmpty(in)})});
    };
    add(ComingUpKind::BoardingArrives, in, "Boarder arrives");
    add(ComingUpKind::BoardingLeaves, f.date("DATE_OUT", record), "Boarder leaves");
    return Status::Ok();
  });
}

// Each dam's next season from her recorded starts. The entry opens her register record
// when she has one, else the record of her latest season.
Status readSeasons(Table& seasons, Table& dams, Collector& out) {
  struct Dam {
    std::string name;
    std::vector<Date> starts;
    Date latest{};
    int64_t latestRecNo = 0;
  };
  std::map<std::string, Dam> byName;
  const RecordFields f(seasons, {"DAM", "START"});
  Status s = seasons.forEachRecord([&](int64_t recNo, std::string_view record) -> Status {
    auto name = f.text("DAM", recNo, record);
    if (!name.ok()) return name.status();
    const std::optional<Date> start = f.date("START", record);
    if (name->empty() || !start) return Status::Ok();
    // Grouping ignores case, while the name shown keeps the spelling of the first record read.
    Dam& dam = byName[folded(*name)];
    if (dam.name.empty()) dam.name = *name;
    dam.starts.push_back(*start);
    // A record number of 0 marks a dam with no start yet. Of two records with the same start, the
    // one read later wins.
    if (dam.latestRecNo == 0 || *start >= dam.latest) {
      dam.latest = *start;
      dam.latestRecNo = recNo;
    }
    return Status::Ok();
  });
  if (!s.ok()) return s;
  std::map<std::string, int64_t> registerRecNo;
  const RecordFields d(dams, {"REG_NAME"});
  s = dams.forEachRecord([&](int64_t recNo, std::string_view record) -> Status {
    auto name = d.text("REG_NAME", recNo, record);
    if (!name.ok()) return name.status();
    // emplace keeps the first record when a name occurs twice in the register.
    registerRecNo.emplace(folded(*name), recNo);
    return Status::Ok();
  });
  if (!s.ok()) return s;
  for (const auto& [key, dam] : byName) {
    // The starts go over in the order they were read, neither sorted nor freed of duplicates.
    const std::optional<ForeseenSeason> next = foreseenSeason(dam.starts);
    if (!next || !out.inSpan(next->start)) continue;
    const auto found = registerRecNo.find(key);
    const bool registered = found != registerRecNo.end();
    const std::string note = dam.starts.size() == 1
                                 ? "six months after her only recorded season"
                                 : "every " + std::to_string(next->intervalDays) + " days, her average";
    // The UID holds the dam's name but no date, and names "seasons" even when the entry opens the
    // register. A shifted forecast or a newly registered dam therefore keeps the same event.
    out.add({next->start, std::nullopt, ComingUpKind::Season, "Season foreseen", dam.name, note,
             registered ? "dams" : "seasons", registered ? found->second : dam.latestRecNo,
             makeUid(ComingUpKind::Season, "seasons", {dam.name})});
  }
  return Status::Ok();
}

Status readWaitingList(Table& wlist, const std::vector<DueLitter>& due, Collector& out) {
  const RecordFields f(wlist, {"NAME", "SIRE", "DAM", "DATE"});
  return wlist.forEachRecord([&](int64_t recNo, std::string_view record) -> Status {
    auto buyer = f.text("NAME", recNo, record);
    auto sire = f.text("SIRE", recNo, record);
    auto dam = f.text("DAM", recNo, record);
    for (const auto* read : {&buyer, &sire, &dam})
      if (!read->ok()) return read->status();
    // A buyer who names only one parent gets no entry.
    if (sire->empty() || dam->empty()) return Status::Ok();
    // A buyer gets one entry for each matching litter; the first mating date in the UID tells two
    // litters of the same pair apart.
    for (const DueLitter& litterDue : due) {
      if (!out.inSpan(litterDue.whelp) || folded(litterDue.sire) != folded(*sire) ||
          folded(litterDue.dam) != folded(*dam))
        continue;
      out.add({litterDue.whelp, std::nullopt, ComingUpKind::WaitingLitter, "Litter due for a waiting buyer", *buyer,
               "wants a pup of " + litter(*sire, *dam), "wlist", recNo,
               makeUid(ComingUpKind::WaitingLitter, "wlist",
                       {*buyer, isoOrEmpty(f.date("DATE", record)), *sire, *dam, litterDue.mated1})});
    }
    return Status::Ok();
  });
}

}  // namespace

// These words begin the UIDs, so renaming one makes a later export add those events again.
const char* kindName(ComingUpKind kind) {
  switch (kind) {
    case ComingUpKind::WhelpingWindow: return "whelping-window";
    case ComingUpKind::WhelpDate: return "whelp-date";
    case ComingUpKind::EightWeeks: return "eight-weeks";
    case ComingUpKind::BoardingArrives: return "boarding-arrives";
    case ComingUpKind::BoardingLeaves: return "boarding-leaves";
    case ComingUpKind::Season: return "season";
    case ComingUpKind::WaitingLitter: return "waiting-litter";
  }
  return "";
}

Result<std::vector<ComingUpEntry>> comingUp(const ComingUpTables& tables, int gestationDays, Date today, int days) {
  if (days < 1) return Status::Error("the calendar needs a span of at least one day");
  // A Date can hold 30 February, which sys_days would silently turn into a day in March.
  if (!today.ok()) return Status::Error("the calendar needs a valid date to start from");
  // Both ends belong to the span: 7 days from 1 May end on 7 May.
  Collector out(today, addDays(today, days - 1));
  std::vector<DueLitter> due;
  if (Status s = readMatings(tables.mates, gestationDays, out, due); !s.ok()) return s;
  if (Status s = readBoarding(tables.boarding, out); !s.ok()) return s;
  if (Status s = readSeasons(tables.seasons, tables.dams, out); !s.ok()) return s;
  if (Status s = readWaitingList(tables.waitingList, due, out); !s.ok()) return s;
  return std::move(out).sorted();
}

}  // namespace tobrin

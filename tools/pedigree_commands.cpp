/*
 * Answers four commands on the pedigrees: a dog's tree with its coefficient, a trial mating's
 * coefficient, a ranking of mates and the diagnostics' lists. runPedigreeCommand picks the path.
 * The tree and the trial mating look names up through an IndexedLookup, while the ranking and the
 * diagnostics read whole registers into memory. The preferences in dogdef supply the name mode and
 * the number of generations where the operands do not. Failures come back as a Status, and some
 * output may already have been written by then.
 */
#include "tools/pedigree_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "data/csv.h"
#include "data/pedigree/coi.h"
#include "data/pedigree/coi_preference.h"
#include "data/pedigree/diagnostics.h"
#include "data/pedigree/indexed_lookup.h"
#include "data/pedigree/mate_ranking.h"
#include "data/pedigree/pedigree_tree.h"
#include "data/schema.h"
#include "data/table.h"

namespace tobrin {

const char* const kPedigreeUsage =
    "  pedigree [--pup] [--call-names|--registered-names] [--generations G] NAME\n"
    "                     the four-generation tree of NAME as the Pedigree Wizard builds it\n"
    "                     (FIELD<TAB>NAME lines), then its coefficient of inbreeding over G\n"
    "                     generations (1 to 60; unless given, as the preferences say, 10 when\n"
    "                     unset) and its common ancestors,\n"
    "                     their shares \"about\" where there were too many paths to count\n"
    "  coi [--generations G] SIRE DAM\n"
    "                     the coefficient of inbreeding of a litter of SIRE and DAM\n"
    "  rank --dam NAME | --sire NAME [--generations G] [--top N]\n"
    "                     every sire ranked by the coefficient of his litter with the dam\n"
    "                     (or every dam for the sire), lowest first, as CSV with the litter's\n"
    "                     common ancestors and the largest share; --top N lists the first N\n"
    "  diagnose           the lists of the Pedigree Diagnostics\n";

namespace {

struct PedigreeOptions {
  // Empty when no flag was given; the mode then comes from the preferences.
  std::optional<NameMode> mode;
  std::optional<int> generations;  // the preference's when not given
  std::vector<std::string> names;
};

// Zero, negative numbers, trailing characters and numbers too large for an int are all refused:
// "0" and "-3" fail the range, "12a" leaves `end` short of the text's end, and an overflow sets
// `error`. `option` only serves the message.
Result<int> wholeNumber(const std::string& option, const std::string& text, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most)
    return Status::Error(option + " takes a whole number from 1 to " + std::to_string(most) + ", not \"" + text + "\"");
  return value;
}

// Names and options may be mixed in any order, and the number of names is left to the command to
// check. A repeated option is no error: the last --generations or name flag wins. With `nameFlags`
// false the three name flags fall through to the unknown option error.
Result<PedigreeOptions> parsePedigreeOptions(const std::string& command, const std::vector<std::string>& operands, bool nameFlags) {
  PedigreeOptions options;
  for (size_t i = 0; i < operands.size(); ++i) {
    const std::string& a = operands[i];
    if (a == "--generations") {
      if (i + 1 == operands.size()) return Status::Error("--generations needs a number");
      auto generations = wholeNumber(a, operands[++i], kMostCoiGenerations);
      if (!generations.ok()) return generations.status();
      options.generations = *generations;
    } else if (nameFlags && a == "--pup") {
      // A pup's tree is built like a dog's; the flag says where the wizard would list it.
    } else if (nameFlags && a == "--call-names") {
      options.mode = NameMode::Call;
    } else if (nameFlags && a == "--registered-names") {
      options.mode = NameMode::Registered;
    } else if (a == "--") {
      // All that follows "--" is taken as names, which is how a name that itself begins with "--"
      // can be given. A single dash needs no such help, as only "--" marks an option here.
      options.names.insert(options.names.end(), operands.begin() + static_cast<std::ptrdiff_t>(i) + 1, operands.end());
      break;
    } else if (a.starts_with("--")) {
      return Status::Error("unknown option \"" + a + "\" for " + command + " (see tobrin-db --help)");
    } else {
      options.names.push_back(a);
    }
  }
  return options;
}

// A name as one line of output: a control character stored in it (which no screen can type,
// but another program can write) is printed as an escape, \n, \t or \x1b, and a backslash
// doubled, so that each field keeps its one line and a reader can tell the two apart.
std::string oneLine(std::string_view name) {
  std::string line;
  for (const char c : name) {
    // char may be signed, and a byte from 0x80 up would then be negative and pass for a control
    // character below 0x20; as unsigned char it goes through unchanged.
    const auto code = static_cast<unsigned char>(c);
    if (c == '\\') line += "\\\\";
    else if (c == '\n') line += "\\n";
    else if (c == '\r') line += "\\r";
    else if (c == '\t') line += "\\t";
    else if (code < 0x20 || code == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      // The two halves of the byte index the digits: 0x1B gives 1 and 11, printed as \x1b.
      line += {'\\', 'x', kHex[code >> 4], kHex[code & 15]};
    } else line += c;
  }
  return line;
}

// What the preferences say of pedigrees: the names they print (dogdef.REG_NAME) and how
// many generations a coefficient counts (dogdef.COI_GEN).
struct Preferences {
  std::string regName;  // "y": call names
  int generations = kCoiGenerations;

  NameMode mode() const { return nameModeOf(regName); }
};

// The table is open only within this call; the text and the number are kept in the returned
// struct.
Result<Preferences> pedigreePreferences(const std::string& folder) {
  Table dogdef(*findTable("dogdef"), folder);
  if (Status s = dogdef.open(); !s.ok()) return s;
  return Preferences{dogdef.text("REG_NAME"), preferredCoiGenerations(dogdef)};
}

// Only the ancestors' names pass through oneLine, so a tab stored in a name cannot be taken for
// the one between the columns.
void printCoi(const Inbreeding& coi, std::ostream& out) {
  out << coiLine(coi) << "\n";
  for (const CommonAncestor& a : coi.common) out << "common ancestor\t" << oneLine(a.name) << "\t" << shareText(coi, a) << "\n";
}

Status pedigree(const std::string& folder, const PedigreeOptions& options, std::ostream& out) {
  if (options.names.size() != 1) return Status::Error("pedigree takes one name (see tobrin-db --help)");
  Preferences preferences;
  // The preferences are read here only when the operands leave something open. With a name flag
  // and --generations both given, the defaults in `preferences` are never used.
  if (!options.mode || !options.generations) {
    auto read = pedigreePreferences(folder);
    if (!read.ok()) return read.status();
    preferences = *read;
  }
  auto lookup = IndexedLookup::open(folder, options.mode.value_or(preferences.mode()));
  if (!lookup.ok()) return lookup.status();
  const std::string& name = options.names.front();
  const PedigreeTree tree = buildPedigree(**lookup, name);
  // buildPedigree returns a plain tree with no Status, so a failed read during the build can be
  // seen only in the lookup's own status. It is tested before the tree is printed.
  if (!(*lookup)->status().ok()) return (*lookup)->status();
  for (size_t i = 0; i < tree.names.size(); ++i) out << slotField(static_cast<int>(i)) << "\t" << oneLine(tree.names[i]) << "\n";
  // By now the tree has been printed, so a failure from here on leaves its lines on `out` without
  // a coefficient.
  auto coi = subjectCoi(**lookup, name, options.generations.value_or(preferences.generations));
  // The lookup's status comes before the result's, so that a read failure is reported as such and
  // not as whatever the calculation made of it.
  if (!(*lookup)->status().ok()) return (*lookup)->status();
  if (!coi.ok()) return coi.status();
  printCoi(*coi, out);
  return Status::Ok();
}

// Reads the preferences even when --generations is given, because this command accepts no name
// flags and the name mode can come from nowhere else. The first name is the sire, the second the
// dam.
Status trialMating(const std::string& folder, const PedigreeOptions& options, std::ostream& out) {
  if (options.names.size() != 2) return Status::Error("coi takes a sire's and a dam's name (see tobrin-db --help)");
  auto preferences = pedigreePreferences(folder);
  if (!preferences.ok()) return preferences.status();
  auto lookup = IndexedLookup::open(folder, preferences->mode());
  if (!lookup.ok()) return lookup.status();
  auto coi = trialMatingCoi(**lookup, options.names[0], options.names[1],
                            options.generations.value_or(preferences->generations));
  if (!(*lookup)->status().ok()) return (*lookup)->status();
  if (!coi.ok()) return coi.status();
  printCoi(*coi, out);
  return Status::Ok();
}

// `rows` is replaced only once the whole register has been read; on failure it is left as it was.
Status readRows(const std::string& folder, const char* file, std::vector<RegisterRow>& rows) {
  Table table(*findTable(file), folder);
  if (Status s = table.open(); !s.ok()) return s;
  auto read = readRegisterRows(table);
  if (!read.ok()) return read.status();
  rows = std::move(read.value());
  return Status::Ok();
}

// Turns a fraction into a percentage with four decimals and no percent sign: 0.0625 becomes
// "6.2500".
std::string percentNumber(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", fraction * 100);
  return text;
}

struct RankOptions {
  // The register to be ranked, which is the opposite of the option given: --dam names a dam and
  // ranks the sires.
  Register side = Register::Sires;
  std::string chosen;
  std::optional<int> generations;  // the preference's when not given
  // The largest size_t stands for no limit, since the number of rows is the smaller of this and
  // the number of mates.
  size_t top = std::numeric_limits<size_t>::max();
};

Result<RankOptions> parseRankOptions(const std::vector<std::string>& operands) {
  RankOptions options;
  // Counts --dam and --sire together, so that none, both, or one of them twice is refused at the
  // end. --generations and --top are not counted, and the last one given holds.
  int chosen = 0;
  for (size_t i = 0; i < operands.size(); ++i) {
    const std::string& a = operands[i];
    const bool known = a == "--dam" || a == "--sire" || a == "--generations" || a == "--top";
    if (!known) return Status::Error("unknown " + std::string(a.starts_with("--") ? "option" : "argument") + " \"" + a + "\" for rank (see tobrin-db --help)");
    if (i + 1 == operands.size()) return Status::Error(a + " needs " + (a == "--dam" || a == "--sire" ? "a name" : "a number"));
    const std::string& value = operands[++i];
    if (a == "--dam" || a == "--sire") {
      options.side = a == "--dam" ? Register::Sires : Register::Dams;
      options.chosen = value;
      ++chosen;
    } else {
      auto number = wholeNumber(a, value, a == "--top" ? std::numeric_limits<int>::max() : kMostCoiGenerations);
      if (!number.ok()) return number.status();
      if (a == "--top") options.top = static_cast<size_t>(*number);
      else options.generations = *number;
    }
  }
  if (chosen != 1) return Status::Error("rank takes one --dam or one --sire (see tobrin-db --help)");
  return options;
}

// The ranking as CSV: one row per mate, the common ancestors worked out for each row printed.
Status rank(const std::string& folder, const std::vector<std::string>& operands, std::ostream& out) {
  auto options = parseRankOptions(operands);
  if (!options.ok()) return options.status();
  auto preferences = pedigreePreferences(folder);
  if (!preferences.ok()) return preferences.status();
  PedigreeRegisters registers;
  if (Status s = readRows(folder, "sires", registers.sires); !s.ok()) return s;
  if (Status s = readRows(folder, "dams", registers.dams); !s.ok()) return s;
  // The maps are built from the registers, so both must be filled first; they then serve the
  // ranking and the descriptions alike.
  const NameMaps maps(registers, preferences->mode());
  MateRanking ranking = rankMates(registers, maps, options->side, options->chosen,
                                  options->generations.value_or(preferences->generations));
  const size_t rows = std::min(options->top, ranking.mates.size());
  // Takes the same `rows` as the loop below, so that with --top 5 no ancestors are worked out for
  // the sixth mate on.
  describeMates(maps, ranking, rows);
  std::string text = options->side == Register::Sires ? "rank,sire" : "rank,dam";
  text += ",coi_percent,common_ancestors,largest_share_percent,largest_share_ancestor,shares,problem\r\n";
  for (size_t i = 0; i < rows; ++i) {
    const RankedMate& mate = ranking.mates[i];
    text += std::to_string(i + 1) + ",";
    appendCsvCell(text, mate.name);
    // A row has eight columns and so seven commas whichever branch writes it. A mate with a
    // problem has the six columns after the name empty and the problem last; one without leaves
    // the last column empty.
    if (mate.problem.empty()) {
      const std::vector<CommonAncestor>& common = mate.litter.common;
      text += "," + percentNumber(mate.coefficient) + "," + std::to_string(common.size()) + ",";
      // The first ancestor fills the largest share columns, so the list has to come with the
      // largest share first.
      if (!common.empty()) {
        text += percentNumber(common.front().share) + ",";
        appendCsvCell(text, common.front().name);
        text += mate.litter.sharesEstimated ? ",estimated," : ",counted,";
      } else {
        // With no common ancestor the row still gives the coefficient and a count of 0; these
        // commas leave the share, its ancestor, the counted or estimated mark and the problem
        // empty.
        text += ",,,";
      }
    } else {
      text += ",,,,,,";
      appendCsvCell(text, mate.problem);
    }
    text += "\r\n";
  }
  out << text;
  return Status::Ok();
}

// Unlike the ranking this needs the pups' register and the names in the dogs table as well. All of
// it is read before the first line is printed, so a failed read leaves `out` untouched.
Status diagnose(const std::string& folder, std::ostream& out) {
  auto preferences = pedigreePreferences(folder);
  if (!preferences.ok()) return preferences.status();
  PedigreeRegisters registers;
  if (Status s = readRows(folder, "sires", registers.sires); !s.ok()) return s;
  if (Status s = readRows(folder, "dams", registers.dams); !s.ok()) return s;
  if (Status s = readRows(folder, "pups", registers.pups); !s.ok()) return s;
  Table dogs(*findTable("dogs"), folder);
  if (Status s = dogs.open(); !s.ok()) return s;
  std::vector<std::string> dogNames;
  const int nameField = dogs.fieldIndex("NAME");
  if (Status s = dogs.forEachRecord([&](int64_t recNo, std::string_view record) {
        // appendText is handed a string to append to, so each record first gets an empty one of
        // its own at the end of the list.
        dogNames.emplace_back();
        return dogs.appendText(nameField, recNo, record, dogNames.back());
      });
      !s.ok())
    return s;
  const PedigreeDiagnosis d = diagnosePedigrees(dogNames, registers, preferences->regName);
  // The array sets the order of the lists in the output. It points into `d`, which must live until
  // the loop is done.
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {kUnregisteredHeading, &d.unregistered}, {kNoSireHeading, &d.noSire}, {kNoDamHeading, &d.noDam}, {kFaultsHeading, &d.faults}};
  bool first = true;
  for (const auto& [heading, lines] : lists) {
    // A blank line goes before each heading but the first. An empty list still prints its heading,
    // so the output has the same four parts every time.
    out << (first ? "" : "\n") << heading << "\n";
    for (const std::string& line : *lines) out << oneLine(line) << "\n";
    first = false;
  }
  return Status::Ok();
}

}  // namespace

// These names must agree with the branches of runPedigreeCommand: a name added here alone would be
// run as coi.
bool isPedigreeCommand(const std::string& command) {
  return command == "pedigree" || command == "coi" || command == "rank" || command == "diagnose";
}

// Expects a command that isPedigreeCommand accepts, since anything but the three names tested here
// ends in trialMating.
Status runPedigreeCommand(const std::string& folder, const std::string& command, const std::vector<std::string>& operands,
                          std::ostream& out) {
  if (command == "diagnose") {
    if (!operands.empty()) return Status::Error("diagnose takes no arguments (see tobrin-db --help)");
    return diagnose(folder, out);
  }
  // rank has its own parser and must branch off before the shared one, which would refuse --dam,
  // --sire and --top as unknown options.
  if (command == "rank") return rank(folder, operands, out);
  // The last argument allows the name flags for pedigree only, so `coi --pup A B` is refused.
  auto options = parsePedigreeOptions(command, operands, command == "pedigree");
  if (!options.ok()) return options.status();
  return command == "pedigree" ? pedigree(folder, *options, out) : trialMating(folder, *options, out);
}

}  // namespace tobrin

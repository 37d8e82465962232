#include "tools/pedigree_commands.h"

#include <charconv>
#include <memory>
#include <optional>

#include "data/pedigree/coi.h"
#include "data/pedigree/diagnostics.h"
#include "data/pedigree/indexed_lookup.h"
#include "data/pedigree/pedigree_tree.h"
#include "data/schema.h"
#include "data/table.h"

namespace tobrin {

const char* const kPedigreeUsage =
    "  pedigree [--pup] [--call-names|--registered-names] [--generations G] NAME\n"
    "                     the four-generation tree of NAME as the Pedigree Wizard builds it\n"
    "                     (FIELD<TAB>NAME lines), then its coefficient of inbreeding over G\n"
    "                     generations (10 unless given) and its common ancestors\n"
    "  coi [--generations G] SIRE DAM\n"
    "                     the coefficient of inbreeding of a litter of SIRE and DAM\n"
    "  diagnose           the lists of the Pedigree Diagnostics\n";

namespace {

constexpr int kMostGenerations = 30;

struct PedigreeOptions {
  std::optional<NameMode> mode;
  int generations = kCoiGenerations;
  std::vector<std::string> names;
};

Result<PedigreeOptions> parseOptions(const std::string& command, const std::vector<std::string>& operands, bool nameFlags) {
  PedigreeOptions options;
  for (size_t i = 0; i < operands.size(); ++i) {
    const std::string& a = operands[i];
    if (a == "--generations") {
      if (i + 1 == operands.size()) return Status::Error("--generations needs a number");
      const std::string& g = operands[++i];
      const auto [end, error] = std::from_chars(g.data(), g.data() + g.size(), options.generations);
      if (error != std::errc() || end != g.data() + g.size() || options.generations < 1 || options.generations > kMostGenerations)
        return Status::Error("--generations takes a whole number from 1 to " + std::to_string(kMostGenerations) + ", not \"" + g + "\"");
    } else if (nameFlags && a == "--pup") {
      // A pup's tree is built like a dog's; the flag says where the wizard would list it.
    } else if (nameFlags && a == "--call-names") {
      options.mode = NameMode::Call;
    } else if (nameFlags && a == "--registered-names") {
      options.mode = NameMode::Registered;
    } else if (a == "--") {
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
    const auto code = static_cast<unsigned char>(c);
    if (c == '\\') line += "\\\\";
    else if (c == '\n') line += "\\n";
    else if (c == '\r') line += "\\r";
    else if (c == '\t') line += "\\t";
    else if (code < 0x20 || code == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      line += {'\\', 'x', kHex[code >> 4], kHex[code & 15]};
    } else line += c;
  }
  return line;
}

// The preference dogdef.REG_NAME.
Result<std::string> namePreference(const std::string& folder) {
  Table dogdef(*findTable("dogdef"), folder);
  if (Status s = dogdef.open(); !s.ok()) return s;
  return dogdef.text("REG_NAME");
}

void printCoi(const Inbreeding& coi, std::ostream& out) {
  out << coiLine(coi) << "\n";
  for (const CommonAncestor& a : coi.common) out << "common ancestor\t" << oneLine(a.name) << "\t" << percentText(a.share) << "\n";
}

Status pedigree(const std::string& folder, const PedigreeOptions& options, std::ostream& out) {
  if (options.names.size() != 1) return Status::Error("pedigree takes one name (see tobrin-db --help)");
  NameMode mode = NameMode::Registered;
  if (options.mode) {
    mode = *options.mode;
  } else {
    auto preference = namePreference(folder);
    if (!preference.ok()) return preference.status();
    mode = nameModeOf(*preference);
  }
  auto lookup = IndexedLookup::open(folder, mode);
  if (!lookup.ok()) return lookup.status();
  const std::string& name = options.names.front();
  const PedigreeTree tree = buildPedigree(**lookup, name);
  if (!(*lookup)->status().ok()) return (*lookup)->status();
  for (size_t i = 0; i < tree.names.size(); ++i) out << slotField(static_cast<int>(i)) << "\t" << oneLine(tree.names[i]) << "\n";
  auto coi = subjectCoi(**lookup, name, options.generations);
  if (!(*lookup)->status().ok()) return (*lookup)->status();
  if (!coi.ok()) return coi.status();
  printCoi(*coi, out);
  return Status::Ok();
}

Status trialMating(const std::string& folder, const PedigreeOptions& options, std::ostream& out) {
  if (options.names.size() != 2) return Status::Error("coi takes a sire's and a dam's name (see tobrin-db --help)");
  auto preference = namePreference(folder);
  if (!preference.ok()) return preference.status();
  auto lookup = IndexedLookup::open(folder, nameModeOf(*preference));
  if (!lookup.ok()) return lookup.status();
  auto coi = trialMatingCoi(**lookup, options.names[0], options.names[1], options.generations);
  if (!(*lookup)->status().ok()) return (*lookup)->status();
  if (!coi.ok()) return coi.status();
  printCoi(*coi, out);
  return Status::Ok();
}

Status readRows(const std::string& folder, const char* file, std::vector<RegisterRow>& rows) {
  Table table(*findTable(file), folder);
  if (Status s = table.open(); !s.ok()) return s;
  auto read = readRegisterRows(table);
  if (!read.ok()) return read.status();
  rows = std::move(read.value());
  return Status::Ok();
}

Status diagnose(const std::string& folder, std::ostream& out) {
  auto preference = namePreference(folder);
  if (!preference.ok()) return preference.status();
  PedigreeRegisters registers;
  if (Status s = readRows(folder, "sires", registers.sires); !s.ok()) return s;
  if (Status s = readRows(folder, "dams", registers.dams); !s.ok()) return s;
  if (Status s = readRows(folder, "pups", registers.pups); !s.ok()) return s;
  Table dogs(*findTable("dogs"), folder);
  if (Status s = dogs.open(); !s.ok()) return s;
  std::vector<std::string> dogNames;
  const int nameField = dogs.fieldIndex("NAME");
  if (Status s = dogs.forEachRecord([&](int64_t recNo, std::string_view record) {
        dogNames.emplace_back();
        return dogs.appendText(nameField, recNo, record, dogNames.back());
      });
      !s.ok())
    return s;
  const PedigreeDiagnosis d = diagnosePedigrees(dogNames, registers, *preference);
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {kUnregisteredHeading, &d.unregistered}, {kNoSireHeading, &d.noSire}, {kNoDamHeading, &d.noDam}, {kFaultsHeading, &d.faults}};
  bool first = true;
  for (const auto& [heading, lines] : lists) {
    out << (first ? "" : "\n") << heading << "\n";
    for (const std::string& line : *lines) out << oneLine(line) << "\n";
    first = false;
  }
  return Status::Ok();
}

}  // namespace

bool isPedigreeCommand(const std::string& command) {
  return command == "pedigree" || command == "coi" || command == "diagnose";
}

Status runPedigreeCommand(const std::string& folder, const std::string& command, const std::vector<std::string>& operands,
                          std::ostream& out) {
  if (command == "diagnose") {
    if (!operands.empty()) return Status::Error("diagnose takes no arguments (see tobrin-db --help)");
    return diagnose(folder, out);
  }
  auto options = parseOptions(command, operands, command == "pedigree");
  if (!options.ok()) return options.status();
  return command == "pedigree" ? pedigree(folder, *options, out) : trialMating(folder, *options, out);
}

}  // namespace tobrin

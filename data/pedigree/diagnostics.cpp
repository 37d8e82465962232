/*
 * Checks the registers for what would leave a pedigree short or make it wrong, and returns the
 * findings as lists of names and sentences. Each dog is looked up twice: loosely, by the beginning
 * of a folded name, to decide whether it counts as registered, and through NameMaps, as a pedigree
 * finds it. FaultFinder resolves the parents of every record once, then looks for loops, parents
 * on the wrong side and impossible birth dates. The indexes and maps work with pointers to the
 * register rows, so the registers must stay unchanged while a diagnosis runs.
 */
#include "data/pedigree/diagnostics.h"

#include <algorithm>
#include <array>

#include "data/codepage.h"
#include "data/dbf_header.h"
#include "data/pedigree/ancestor_loops.h"
#include "data/pedigree/parent_lookup.h"

namespace tobrin {

const char* const kUnregisteredHeading = "You Need to add a Male or Female Record for the Following dog(s).";
const char* const kNoSireHeading = "The Following Dogs  need the Sired by Field Filled in.";
const char* const kNoDamHeading = "The Following Dogs  need the Whelped by Field Filled in.";
const char* const kFaultsHeading = "The Following Records make a Pedigree Tree Wrong, not just Short.";

// The result is in cp1252 bytes, not UTF-8, so compare it only with other folded names. A name
// that cannot be converted gives no value, and the callers treat it as matching nothing.
std::optional<std::string> foldedName(std::string_view utf8) {
  auto bytes = cp1252::fromUtf8(utf8);
  if (!bytes) return std::nullopt;
  for (char& c : *bytes) c = static_cast<char>(cp1252::lower(static_cast<unsigned char>(c)));
  return bytes;
}

namespace {

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The register names of one register, folded and sorted, each with its row, so that "a
// name begins with this dog's name" is a binary search instead of a scan per dog.
class PrefixIndex {
 public:
  // Keeps pointers to the rows, so `rows` must outlive the index and not be resized. A row whose
  // name cannot be folded is left out.
  PrefixIndex(const std::vector<RegisterRow>& rows, NameMode mode) {
    keys_.reserve(rows.size());
    for (const RegisterRow& row : rows)
      if (auto folded = foldedName(row.key(mode))) keys_.emplace_back(std::move(*folded), &row);
    std::sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  // A record whose name begins with `folded`, or null.
  const RegisterRow* beginningWith(const std::string& folded) const {
    // A prefix sorts before every name that extends it, so the first key not less than `folded` is
    // a match if there is one: "lowmoor r" lands on "lowmoor rab". An empty `folded` matches the
    // first key.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), folded, [](const auto& key, const std::string& want) {
      return key.first < want;
    });
    return at != keys_.end() && at->first.starts_with(folded) ? at->second : nullptr;
  }

 private:
  std::vector<std::pair<std::string, const RegisterRow*>> keys_;
};

struct Side {
  Register which;
  const char* name;      // "sire register"
  const char* relation;  // "sire (Sired by)"
};
constexpr Side kSires{Register::Sires, "sire register", "sire (Sired by)"};
constexpr Side kDams{Register::Dams, "dam register", "dam (Whelped by)"};
// The relation is empty because pups are only checked as children, never as the side a parent
// belongs to.
constexpr Side kPups{Register::Pups, "pups", ""};

// A record without a name in this mode is given by its record number, so that it can still be
// found.
std::string recordName(const RegisterRow& row, NameMode mode, const Side& side) {
  const std::string& name = row.key(mode);
  if (!name.empty()) return quoted(name) + " (" + side.name + ")";
  return "record " + std::to_string(row.recNo) + " of the " + side.name;
}

// Each record's parents are looked up once, as the pedigree finds them, and every check
// reads them from there.
class FaultFinder {
 public:
  // One entry is stored per row, even when both parents are null, because the checks pair row i
  // with entry i. The registers and maps are held by reference and must outlive this object.
  FaultFinder(const PedigreeRegisters& registers, NameMode mode, const NameMaps& maps)
      : registers_(registers), mode_(mode), maps_(maps) {
    for (const Side* side : {&kSires, &kDams, &kPups}) {
      auto& found = parents_[static_cast<size_t>(side->which)];
      found.reserve(registers.rows(side->which).size());
      for (const RegisterRow& row : registers.rows(side->which))
        found.push_back({parent(Register::Sires, row.sire), parent(Register::Dams, row.dam)});
    }
  }

  // Every sire and dam record is an animal; a loop runs only through the records that the
  // names lead to (the last of a name), so the others never take part in one.
  void loops(std::vector<std::string>& out) const {
    const auto& sires = registers_.sires;
    const auto& dams = registers_.dams;
    // Sires are numbered first and dams after them: with 3 sires, the second dam is animal 4. The
    // number comes from the row's address, so the row must be an element of these two vectors.
    // Pups need no number, since no parent link leads to one.
    const auto id = [&](const RegisterRow* row) -> int {
      if (!row) return -1;
      if (!sires.empty() && row >= &sires.front() && row <= &sires.back()) return static_cast<int>(row - &sires.front());
      return static_cast<int>(sires.size() + static_cast<size_t>(row - &dams.front()));
    };
    const auto rowOf = [&](int animal) -> const RegisterRow& {
      return static_cast<size_t>(animal) < sires.size() ? sires[static_cast<size_t>(animal)]
                                                         : dams[static_cast<size_t>(animal) - sires.size()];
    };
    ParentGraph graph;
    graph.reserve(sires.size() + dams.size());
    // The order must be sires, then dams, to agree with the numbers `id` gives.
    for (Register which : {Register::Sires, Register::Dams})
      for (const auto& [sire, dam] : parents_[static_cast<size_t>(which)]) graph.push_back({id(sire), id(dam)});
    for (const std::vector<int>& loop : findLoops(graph)) {
      std::string path;
      for (int a : loop) path += rowOf(a).key(mode_) + " -> ";
      // The first animal is repeated at the end to show the loop closed, as in "A -> B -> A".
      path += rowOf(loop.front()).key(mode_);
      out.push_back(quoted(rowOf(loop.front()).key(mode_)) + " is its own ancestor: " + path);
    }
  }

  // An empty parent field also arrives here as not found, but wrongSide drops it because parent()
  // gives null for an empty name. A parent missing from both registers is not reported here
  // either.
  void wrongSides(std::vector<std::string>& out) const {
    forEachRecord([&](const RegisterRow& row, const Side& side, const Found& found) {
      if (!found.sire) wrongSide(row, side, row.sire, kSires, kDams, out);
      if (!found.dam) wrongSide(row, side, row.dam, kDams, kSires, out);
    });
  }

  void birthOrder(std::vector<std::string>& out) const {
    forEachRecord([&](const RegisterRow& row, const Side& side, const Found& found) {
      if (!row.birth) return;
      for (const auto& [parentSide, parent] : {std::pair{&kSires, found.sire}, std::pair{&kDams, found.dam}}) {
        // Equal dates are reported too: only a parent born on an earlier day passes. Where either
        // date is missing there is nothing to compare.
        if (!parent || !parent->birth || *parent->birth < *row.birth) continue;
        out.push_back(recordName(row, mode_, side) + ", born " + dbf::isoDate(*row.birth) + ", is not younger than its " +
                      parentSide->relation + " " + quoted(parent->key(mode_)) + ", born " + dbf::isoDate(*parent->birth));
      }
    });
  }

 private:
  struct Found {
    const RegisterRow* sire;
    const RegisterRow* dam;
  };

  const RegisterRow* parent(Register which, const std::string& name) const {
    return name.empty() ? nullptr : maps_.find(which, name);
  }

  // Calls `fn` with each row, its side and its resolved parents, in the order sires, dams, pups;
  // faults are listed in that order.
  template <typename Fn>
  void forEachRecord(Fn fn) const {
    for (const Side* side : {&kSires, &kDams, &kPups}) {
      const auto& rows = registers_.rows(side->which);
      const auto& found = parents_[static_cast<size_t>(side->which)];
      for (size_t i = 0; i < rows.size(); ++i) fn(rows[i], *side, found[i]);
    }
  }

  // A parent named but not found where its side says it must be, found on the other side.
  void wrongSide(const RegisterRow& child, const Side& childSide, const std::string& parentName, const Side& expected,
                 const Side& other, std::vector<std::string>& out) const {
    if (!parent(other.which, parentName)) return;
    out.push_back(quoted(parentName) + " is the " + expected.relation + " of " + recordName(child, mode_, childSide) +
                  " but is recorded only in the " + other.name);
  }

  const PedigreeRegisters& registers_;
  NameMode mode_;
  const NameMaps& maps_;
  std::array<std::vector<Found>, 3> parents_;  // by Register, row for row
};

}  // namespace

PedigreeDiagnosis diagnosePedigrees(const std::vector<std::string>& dogNames, const PedigreeRegisters& registers,
                                    std::string_view regNamePreference) {
  PedigreeDiagnosis d;
  const NameMode mode = nameModeOf(regNamePreference);
  const PrefixIndex sires(registers.sires, mode), dams(registers.dams, mode);
  const NameMaps exact(registers, mode);
  std::vector<std::string> looseOnly;
  for (const std::string& dog : dogNames) {
    const std::optional<std::string> folded = foldedName(dog);
    const RegisterRow* found = nullptr;
    const char* where = kSires.name;
    // The dams are searched only when no sire matches, and `where` follows the register that gave
    // the match. A dog whose name cannot be folded skips both searches and is listed as
    // unregistered.
    if (folded && !(found = sires.beginningWith(*folded))) {
      found = dams.beginningWith(*folded);
      where = kDams.name;
    }
    if (!found) {
      // Registered by its beginning only: "Lowmoor Ta" passes because of "Lowmoor Tam", yet a
      // pedigree would not find it. Such dogs are held back in `looseOnly` so that they follow the
      // other faults.
      d.unregistered.push_back(dog);
    } else if (!exact.find(Register::Sires, dog) && !exact.find(Register::Dams, dog)) {
      looseOnly.push_back(quoted(dog) + " counts as registered because of " + quoted(found->key(mode)) + " in the " +
                          where + ", but a pedigree finds only the exact name");
    }
  }
  // With any other preference both lists stay empty. They name records by regName, cover sires and
  // dams but not pups, and a record lacking both parents appears in both.
  if (regNamePreference == "n") {
    for (const auto* rows : {&registers.sires, &registers.dams})
      for (const RegisterRow& row : *rows) {
        if (row.sire.empty()) d.noSire.push_back(row.regName);
        if (row.dam.empty()) d.noDam.push_back(row.regName);
      }
  }
  const FaultFinder faults(registers, mode, exact);
  faults.loops(d.faults);
  faults.wrongSides(d.faults);
  faults.birthOrder(d.faults);
  d.faults.insert(d.faults.end(), looseOnly.begin(), looseOnly.end());
  return d;
}

}  // namespace tobrin

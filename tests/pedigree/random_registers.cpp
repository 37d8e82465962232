/*
 * Makes kennels for the pedigree tests, either at random from a seed or from a short list written
 * in a test. The random kennel is first laid out as two lists of animals linked by index,
 * generation by generation, and then turned into register rows that name their parents by text.
 * Only at that second stage are the rows shuffled, made untidy or given loops. A finished kennel
 * can be used in memory or written out as database tables. One random generator serves the whole
 * build, so adding, removing or moving a draw changes every later choice for the same seed.
 */
#include "tests/pedigree/random_registers.h"

#include <algorithm>
#include <random>
#include <chrono>
#include <filesystem>

#include "data/dbf_header.h"
#include "data/new_database.h"
#include "data/schema.h"
#include "data/table.h"

namespace tobrin::testing {
namespace {

// The sire index always points into the list of sires and the dam index into the list of dams,
// whichever list the animal itself is in.
struct Animal {
  std::string regName, callName;
  int sire = -1, dam = -1;  // indexes into the other list, -1 for a founder
  int generation = 0;
};

}  // namespace

// The same options give the same kennel within one standard library. The distributions and
// std::shuffle are not fixed by the C++ standard, so another library may build a different kennel
// from the same seed; tests should not rely on particular animals.
RandomKennel randomKennel(const RandomRegisterOptions& o) {
  std::mt19937 random(o.seed);
  const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };

  // Animals of generation g are the g-th slice of each list; parents come from the slices
  // one to three generations back, the sires mostly from the first few of a slice.
  std::vector<Animal> sires(static_cast<size_t>(o.sires)), dams(static_cast<size_t>(o.dams));
  // Gives the first and last index of a slice, both included. With 150 animals over 12
  // generations, slice 0 is 0 to 11 and slice 1 is 12 to 24. The max keeps last from falling below
  // first when there are fewer animals than generations, as pick needs an ordered range.
  const auto sliceOf = [&](int count, int g) {
    return std::pair{count * g / o.generations, std::max(count * g / o.generations, count * (g + 1) / o.generations - 1)};
  };
  // Needs g above 0, or the parent would come from the animal's own slice. About 80 % of parents
  // are one generation back: 0.7 outright and a third of the remaining 0.3. A popular choice
  // narrows the slice to its first twentieth but at least two animals, so 0 to 11 becomes 0 to 1;
  // this is what makes common ancestors frequent.
  const auto parentFrom = [&](int count, int g, bool popular) {
    const int back = std::min(g, chance(0.7) ? 1 : pick(1, 3));
    auto [first, last] = sliceOf(count, g - back);
    if (popular) last = std::min(last, first + std::max(1, (last - first) / 20));
    return pick(first, last);
  };
  for (int kind = 0; kind < 2; ++kind) {
    auto& list = kind == 0 ? sires : dams;
    for (int g = 0; g < o.generations; ++g) {
      auto [first, last] = sliceOf(static_cast<int>(list.size()), g);
      // For an empty list sliceOf still gives 0 to 0, so the size has to be checked as well.
      for (int i = first; i <= last && i < static_cast<int>(list.size()); ++i) {
        Animal& a = list[static_cast<size_t>(i)];
        a.generation = g;
        a.regName = std::string(kind == 0 ? "Sire" : "Dam") + " " + std::to_string(i) + " of Gen " + std::to_string(g);
        a.callName = std::string(kind == 0 ? "S" : "D") + std::to_string(i);
        if (g > 0) {
          a.sire = parentFrom(o.sires, g, chance(0.6));
          a.dam = parentFrom(o.dams, g, false);
        }
      }
    }
  }

  RandomKennel kennel;
  const auto rowOf = [&](const Animal& a, int64_t recNo) {
    RegisterRow row;
    row.recNo = recNo;
    row.regName = a.regName;
    row.callName = a.callName;
    if (a.sire >= 0) row.sire = sires[static_cast<size_t>(a.sire)].regName;
    if (a.dam >= 0) row.dam = dams[static_cast<size_t>(a.dam)].regName;
    // Each slip breaks a link in its own way: a blank sire, a dam that has no row, or a sire's
    // name in capitals that no longer matches exactly. Without untidy no random numbers are drawn
    // here.
    if (o.untidy) {
      if (chance(0.03)) row.sire.clear();
      if (chance(0.03)) row.dam = "Unrecorded Dam " + std::to_string(recNo);
      if (chance(0.01)) std::transform(row.sire.begin(), row.sire.end(), row.sire.begin(), ::toupper);
    }
    // The day stays within 1 to 28, so the date is valid in every month. Each generation is born
    // two years after the one before.
    row.birth = std::chrono::year{1990 + 2 * a.generation} / std::chrono::month{static_cast<unsigned>(1 + recNo % 12)} /
                std::chrono::day{static_cast<unsigned>(1 + recNo % 28)};
    return row;
  };
  for (int kind = 0; kind < 2; ++kind) {
    const auto& animals = kind == 0 ? sires : dams;
    auto& rows = kind == 0 ? kennel.registers.sires : kennel.registers.dams;
    std::vector<size_t> order(animals.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // After the shuffle a parent may stand before or after its offspring, so code under test
    // cannot lean on the register's order. Record numbers follow the shuffled rows, not the
    // animals.
    std::shuffle(order.begin(), order.end(), random);
    for (size_t i : order) {
      rows.push_back(rowOf(animals[i], static_cast<int64_t>(rows.size() + 1)));
      // rowOf draws its slips afresh, so the second entry may name other parents than the first.
      if (o.untidy && chance(0.01)) rows.push_back(rowOf(animals[i], static_cast<int64_t>(rows.size() + 1)));  // entered twice
      if (o.untidy && chance(0.002)) {
        RegisterRow nameless = rowOf(animals[i], static_cast<int64_t>(rows.size() + 1));
        nameless.regName.clear();
        nameless.callName.clear();
        rows.push_back(nameless);
      }
    }
    // Done after the shuffle, so the seed decides which animals end up in a loop. Row 3 must
    // exist, hence more than three rows.
    if (o.loops && rows.size() > 3) {
      rows[1].sire = rows[1].regName;  // in the sire register its own sire
      rows[2].dam = rows[3].regName;  // in the dam register each the dam of the other
      rows[3].dam = rows[2].regName;
    }
  }
  for (int i = 0; i < o.pups; ++i) {
    RegisterRow pup;
    pup.recNo = i + 1;
    pup.regName = "Pup " + std::to_string(i);
    pup.callName = "P" + std::to_string(i);
    // Parents are drawn from all generations, so a pup's sire and dam may be far apart in age.
    // Asking for pups needs at least one sire and one dam.
    pup.sire = sires[static_cast<size_t>(pick(0, o.sires - 1))].regName;
    pup.dam = dams[static_cast<size_t>(pick(0, o.dams - 1))].regName;
    kennel.registers.pups.push_back(pup);
  }
  for (const auto* rows : {&kennel.registers.sires, &kennel.registers.dams, &kennel.registers.pups})
    for (const RegisterRow& row : *rows) {
      kennel.subjects.push_back(row.regName);
      kennel.subjects.push_back(row.callName);
      // Pups never go on the list of dogs, and about one in five of the sire and dam rows does.
      if (rows == &kennel.registers.pups || chance(0.8)) continue;
      std::string dog = row.regName;
      if (o.untidy && chance(0.1)) dog = dog.substr(0, dog.size() / 2);  // a prefix: found by the loose check only
      if (o.untidy && chance(0.1)) std::transform(dog.begin(), dog.end(), dog.begin(), ::tolower);
      kennel.dogNames.push_back(dog);
    }
  // Names that match no register row, always at least one: 150 sires give 4.
  for (int i = 0; i < o.sires / 50 + 1; ++i) kennel.dogNames.push_back("Stray " + std::to_string(i));
  std::shuffle(kennel.dogNames.begin(), kennel.dogNames.end(), random);
  return kennel;
}

namespace {

// Once a step fails, the remaining steps for that row are skipped and the first error is returned
// after the batch is abandoned. Pups keep their call name in NAME instead of CALL_NAME, and no
// birth date is written for them.
Status fill(const std::string& folder, const char* file, const std::vector<RegisterRow>& rows, bool isPups) {
  Table table(*findTable(file), folder);
  if (Status s = table.openExclusive(); !s.ok()) return s;
  if (Status s = table.beginBatch(); !s.ok()) return s;
  for (const RegisterRow& row : rows) {
    Status s = table.append();
    if (s.ok()) s = table.setText("REG_NAME", row.regName);
    if (s.ok()) s = table.setText(isPups ? "NAME" : "CALL_NAME", row.callName);
    if (s.ok()) s = table.setText("PAR_SIRE", row.sire);
    if (s.ok()) s = table.setText("PAR_DAM", row.dam);
    if (s.ok() && row.birth && !isPups) s = table.setDate("BIRTH_DATE", row.birth);
    if (s.ok()) s = table.post();
    if (!s.ok()) {
      table.abandonBatch();
      return s;
    }
  }
  return table.endBatch();
}

}  // namespace

Status writeKennel(const std::string& folder, const RandomKennel& kennel) {
  // The tables must exist before fill opens them.
  if (auto created = createMissingTables(folder, {}); !created.ok()) return created.status();
  if (Status s = fill(folder, "dams", kennel.registers.dams, false); !s.ok()) return s;
  if (Status s = fill(folder, "sires", kennel.registers.sires, false); !s.ok()) return s;
  if (Status s = fill(folder, "pups", kennel.registers.pups, true); !s.ok()) return s;
  Table dogs(*findTable("dogs"), folder);
  if (Status s = dogs.openExclusive(); !s.ok()) return s;
  if (Status s = dogs.beginBatch(); !s.ok()) return s;
  for (const std::string& name : kennel.dogNames) {
    Status s = dogs.append();
    if (s.ok()) s = dogs.setText("NAME", name);
    if (s.ok()) s = dogs.post();
    if (!s.ok()) return s;
  }
  if (Status s = dogs.endBatch(); !s.ok()) return s;
  // An index written within the file system's clock tick of its table looks no newer than
  // the table; dated a second after it, it is taken as current, as after any pause in real use.
  for (const char* table : {"dams", "sires"}) {
    std::error_code error;
    const std::string dbf = folder + "/" + table + ".DBF";
    const auto tableTime = std::filesystem::last_write_time(dbf, error);
    if (!error) std::filesystem::last_write_time(folder + "/" + table + ".MDX", tableTime + std::chrono::seconds(1), error);
    // One check covers both calls: if the table's time cannot be read, the index is left alone and
    // the error is still set here.
    if (error) return Status::Error(dbf + ": cannot date its index: " + error.message());
  }
  return Status::Ok();
}

// The prefix "S " sends an animal to the sire register and stays part of its name, so offspring
// must name it as "S Tam", not "Tam". Any other name is a dam. Rows keep the order given, with
// record numbers counted from 1 in each register.
PedigreeRegisters kennel(const std::vector<std::array<std::string, 3>>& animals) {
  PedigreeRegisters r;
  for (const auto& [name, sire, dam] : animals) {
    auto& rows = name.starts_with("S ") ? r.sires : r.dams;
    RegisterRow row;
    row.regName = name;
    row.sire = sire;
    row.dam = dam;
    row.recNo = static_cast<int64_t>(rows.size() + 1);
    rows.push_back(row);
  }
  return r;
}

}  // namespace tobrin::testing

#pragma once
// The registers a pedigree reads, kept in memory with their name maps while their files
// stay unchanged, so that a screen building one tree after another (the wizard, the
// mating screen's trial mating) reads each register once and answers every later
// question from memory.
//
//   PedigreeCache cache;  // one per screen
//   Result<Inbreeding> litter = cache.trialMating(data, sireName, damName);
//   if (litter.ok()) show(coiLine(*litter), litter->common);

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "data/pedigree/coi.h"
#include "data/pedigree/parent_lookup.h"
#include "data/pedigree/registers.h"
#include "data/status.h"

namespace tobrin {

class DataModule1;

class PedigreeCache {
 public:
  // Reads "dams", "sires" and "pups" again where their files changed since the last read
  // (or the name mode, dogdef.REG_NAME, did). Tables that are closed are opened for the
  // read and closed again; open ones keep their cursor.
  Status refresh(DataModule1& data);

  // Valid after a successful refresh().
  const PedigreeRegisters& registers() const { return registers_; }
  const ParentLookup& lookup() const { return *maps_; }

  // refresh(), then the coefficient of a litter of this pair.
  Result<Inbreeding> trialMating(DataModule1& data, std::string_view sire, std::string_view dam,
                                 int generations = kCoiGenerations);

 private:
  struct Stamp {
    int64_t modified = 0;
    uint64_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  PedigreeRegisters registers_;
  std::optional<NameMode> mode_;
  std::array<std::optional<Stamp>, 3> stamps_;
  std::unique_ptr<NameMaps> maps_;
};

}  // namespace tobrin

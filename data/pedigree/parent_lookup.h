#pragma once
// How a pedigree finds an animal's recorded parents: by its name in one register, the
// name compared whole and exactly (same characters, same case), the last matching record
// in table order winning. An empty name has no parents: a register record left without a
// name must not hand its parents to every unknown ancestor.
//
// NameMaps answers from the registers in memory (a hash map per register, built once);
// data/pedigree/indexed_lookup.h answers from the files through their index, for a
// single tree from a very large register.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/pedigree/registers.h"

namespace tobrin {

struct Parents {
  std::string sire;
  std::string dam;
};

class ParentLookup {
 public:
  virtual ~ParentLookup() = default;
  // The record of `name` in that register (matched in the lookup's name mode), if any.
  virtual const RegisterRow* find(Register which, std::string_view name) const = 0;
  virtual NameMode mode() const = 0;

  std::optional<Parents> parents(Register which, std::string_view name) const;
  // The subject's parents: its record among the pups, else in the sire register, else in
  // the dam register (a pup's record is the most recent word on its parents).
  std::optional<Parents> subjectParents(std::string_view subject) const;
};

// The last row of each name (in the mode's field), found by hashing: an open-addressing
// table of the names' hashes and rows, so a look-up touches one slot and the row it names,
// and building one allocates nothing per row. Empty names are left out.
class NameIndex {
 public:
  NameIndex() = default;
  // `rows` must outlive the index and stay unchanged.
  NameIndex(const std::vector<RegisterRow>& rows, NameMode mode);
  const RegisterRow* find(std::string_view name) const;

 private:
  struct Slot {
    size_t hash = 0;
    const RegisterRow* row = nullptr;
  };
  std::vector<Slot> slots_;  // a power of two long, at most half full
  NameMode mode_ = NameMode::Registered;
};

class NameMaps : public ParentLookup {
 public:
  // `registers` must outlive the maps and stay unchanged.
  NameMaps(const PedigreeRegisters& registers, NameMode mode);
  const RegisterRow* find(Register which, std::string_view name) const override;
  NameMode mode() const override { return mode_; }

 private:
  NameMode mode_;
  NameIndex dams_, sires_, pups_;
};

}  // namespace tobrin

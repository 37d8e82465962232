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
#include <unordered_map>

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

// Transparent hashing, so lookups by string_view make no string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameIndex = std::unordered_map<std::string, const RegisterRow*, NameHash, std::equal_to<>>;

// Builds the name of every row of `rows` (in the mode's field) to its last row.
NameIndex indexByName(const std::vector<RegisterRow>& rows, NameMode mode);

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

#pragma once
// Parents found straight from the files of a kennel database, for one tree (or one
// coefficient) out of registers too large to read whole: the dam and sire registers are
// searched through the tag of their production index on the matched field (REG_NAME; the
// sire register's CALL_NAME), reading a handful of index blocks and records per name.
// Where the index cannot be trusted as it stands (older than the table, an interrupted
// write to finish, no tag on that field) the register is read whole into a map instead,
// through the table store, which repairs what it finds. The pups, which have no index,
// are always read whole. An index found damaged while it is walked (cut short, a block
// reached twice) is dropped as a stale one would be, and the register read whole. Answers
// match NameMaps over the same registers.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/pedigree/parent_lookup.h"
#include "data/status.h"

namespace tobrin {

class IndexedLookup : public ParentLookup {
 public:
  // Index blocks kept in memory between names: 4 MB of 1 KB blocks, enough for the upper
  // levels of the largest registers.
  static constexpr size_t kDefaultKeptBlocks = 4096;

  // Fails when a table is missing or cannot be read; pups are read only when first asked for.
  static Result<std::unique_ptr<IndexedLookup>> open(const std::string& folder, NameMode mode,
                                                     size_t keptBlocks = kDefaultKeptBlocks);
  ~IndexedLookup() override;

  const RegisterRow* find(Register which, std::string_view name) const override;
  NameMode mode() const override { return mode_; }
  // The first failure of a lookup (a record that cannot be read); find() answered "none".
  const Status& status() const { return status_; }
  // Whether the register is searched through its index (tests and the benchmark).
  bool usesIndex(Register which) const;

  class Source;

 private:
  IndexedLookup(std::string folder, NameMode mode, size_t keptBlocks);
  Status sourceFor(Register which) const;
  Result<std::optional<RegisterRow>> search(Register which, std::string_view name) const;

  std::string folder_;
  NameMode mode_;
  size_t keptBlocks_;
  mutable std::array<std::unique_ptr<Source>, 3> sources_;
  mutable std::unordered_map<std::string, std::unique_ptr<RegisterRow>> found_;  // register letter + name
  mutable Status status_;
};

}  // namespace tobrin

#pragma once
// The production index (.MDX) of a dBASE IV table: one file holding every index tag of
// the table as a B-tree. Tobrin never reads its order from an .MDX (the cursor order is
// built from the records); it writes one after every post, pack and empty so that other
// dBASE tools see valid tags, and rebuilds one it finds out of step with the records.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"

namespace tobrin {

struct MdxEntry {
  std::string key;    // raw key bytes as in the record (Windows-1252, space padded), keyLength long
  uint32_t recNo = 0; // 1-based physical record number
};

struct MdxTag {
  std::string name;   // tag name, at most 10 characters, upper case
  std::string field;  // the plain character field the tag sorts on (key expression)
  int keyLength = 0;  // the field's width
  // Every physical record, deleted ones too (as dBASE keeps them until a pack),
  // sorted by (key bytes, recNo).
  std::vector<MdxEntry> entries;
};

// Writes a complete .MDX for the table whose .DBF stem is dbfStem ("dams"). Writes `path`
// directly; the caller makes it atomic (temporary name, fsync, rename).
Status writeMdx(const std::string& path, std::string_view dbfStem, const std::vector<MdxTag>& tags);

// Reads every tag back, walking each B-tree in key order (tools and tests).
// A malformed file gives an error naming the file and the fault, never a crash.
Result<std::vector<MdxTag>> readMdx(const std::string& path);

// The tags' names, fields and key lengths, checked as readMdx checks them, without their
// keys (entries stays empty): a look at the header pages, whatever the file's size.
Result<std::vector<MdxTag>> readMdxTags(const std::string& path);

}  // namespace tobrin

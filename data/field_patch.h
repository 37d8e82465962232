#pragma once
// Rewriting a few fields of a table file in place so that a power cut cannot leave one of
// them half old, half new. A disk keeps or loses each 512-byte sector of a write on its
// own, and a field may straddle two sectors (a memo pointer that pack changes, say), so the
// new bytes are first written to a journal beside the table:
//  1. the journal (the .DBF name + ".tobrin-patch") lists every field's offset and new
//     bytes, ends with "end", and is flushed with its folder;
//  2. the fields are written in place and the file flushed;
//  3. the journal is removed and the folder flushed, so that no later change to those
//     fields can be undone by replaying it.
// recover(), run when a table is opened with the files to itself, writes the fields of a
// complete journal again (whatever part of them had reached the disk) and removes any
// journal; an incomplete one is from before step 2, when the table was not yet touched.
//
// Journal lines: "<offset> <bytes in hexadecimal>", then "end".

#include <cstdint>
#include <string>
#include <vector>

#include "data/file_io.h"
#include "data/status.h"

namespace tobrin::field_patch {

struct FieldWrite {
  uint64_t offset = 0;
  std::string bytes;
};

std::string journalPath(const std::string& dbfPath);
Status writeFields(fileio::File& file, const std::vector<FieldWrite>& writes);
// Puts in *what, for a message, what it did (empty when there was no journal).
Status recover(fileio::File& file, std::string* what);

}  // namespace tobrin::field_patch

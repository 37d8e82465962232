#pragma once
// What a power cut could leave of a folder, built from the journal the fault library
// (fault_shim.c, TOBRIN_FAULT_JOURNAL) kept of a run stopped at a chosen step.
//
// The model: a file's content reaches the disk when it is flushed (fsync, fdatasync); of
// the writes and truncations since its last flush, any subset may have reached it, and a
// write may be torn at the 512-byte sectors of the file. A folder's names (creations,
// renames, unlinks) reach the disk when the folder is flushed; of the changes since, any
// subset may have. The files as they were before the run count as flushed.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/status.h"

namespace tobrin::testing {

// Every regular file of each folder, by full path, with its bytes.
std::map<std::string, std::string> snapshot(const std::vector<std::string>& folders);

// Replaces the files of `folders` by a state a power cut after the journal's last step
// could leave, given the files as they were before the run (`before`, from snapshot()).
// `seed` chooses which of the unflushed changes survive.
Status buildPowerCut(const std::string& journal, const std::vector<std::string>& folders,
                     const std::map<std::string, std::string>& before, uint32_t seed);

}  // namespace tobrin::testing

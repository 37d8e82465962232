#pragma once
// A large dog list for the benchmarks: `records` dogs with distinct names, written straight
// into the table's file.

#include <cstdint>
#include <string>

#include "data/schema.h"

namespace tobrin {

void buildDogs(const std::string& folder, const TableSpec& spec, uint32_t records);

}  // namespace tobrin

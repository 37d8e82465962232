#pragma once
// Large tables for the benchmarks, written straight into the table's file: a dog list of
// `records` dogs with distinct names, and a register whose records name dogs of that list.

#include <cstdint>
#include <string>

#include "data/schema.h"

namespace tobrin {

// Dog n is named "Ch. Kennel Dog 00000n of the Hills".
std::string benchDogName(uint32_t n);

void buildDogs(const std::string& folder, const TableSpec& spec, uint32_t records);

// `records` register records (dams, sires, ...) whose registered names are dogs of a dog
// list built by buildDogs with `dogs` records, call names "Dog n", breeds alternating.
void buildRegister(const std::string& folder, const TableSpec& spec, uint32_t records, uint32_t dogs);

}  // namespace tobrin

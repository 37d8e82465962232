#pragma once
// Large tables for the benchmarks, written straight into the table's file: a dog list of
// `records` dogs with distinct names, a register whose records name dogs of that list, and
// the record builder under both.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/schema.h"
#include "data/table.h"

namespace tobrin {

// Dog n is named "Ch. Kennel Dog 00000n of the Hills".
std::string benchDogName(uint32_t n);

void buildDogs(const std::string& folder, const TableSpec& spec, uint32_t records);

// The same dog list as another dBASE tool leaves it after years of use: a memo of a few
// hundred bytes (commas, quotes and a line break among them) on every fourth dog, written
// in record order into the .DBT.
void buildDogsWithMemos(const std::string& folder, const TableSpec& spec, uint32_t records);

// `records` register records (dams, sires, ...) whose registered names are dogs of a dog
// list built by buildDogs with `dogs` records, call names "Dog n", breeds alternating.
void buildRegister(const std::string& folder, const TableSpec& spec, uint32_t records, uint32_t dogs);

// Sets the fields of record r (0-based) in its bytes, which start as blanks.
using FillRecord = std::function<void(uint32_t r, std::string& record, const std::vector<FileField>& fields)>;

// `records` records of any table, written straight into its file.
void buildRecords(const std::string& folder, const TableSpec& spec, uint32_t records, const FillRecord& fill);

// Puts text into a field of a record's bytes, padded with blanks to the field's width.
void putText(std::string& record, const FileField& field, std::string text);

}  // namespace tobrin

#pragma once
// A large dog list for the benchmarks: `records` dogs with distinct names, written straight
// into the table's file.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/schema.h"
#include "data/table.h"

namespace tobrin {

void buildDogs(const std::string& folder, const TableSpec& spec, uint32_t records);

// Sets the fields of record r (0-based) in its bytes, which start as blanks.
using FillRecord = std::function<void(uint32_t r, std::string& record, const std::vector<FileField>& fields)>;

// `records` records of any table, written straight into its file.
void buildRecords(const std::string& folder, const TableSpec& spec, uint32_t records, const FillRecord& fill);

// Puts text into a field of a record's bytes, padded with blanks to the field's width.
void putText(std::string& record, const FileField& field, std::string text);

}  // namespace tobrin

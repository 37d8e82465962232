#pragma once
// Reading and writing the .DBF header (layout in dbf_format.h) and the text form of one
// field's bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbf_format.h"
#include "data/file_field.h"
#include "data/schema.h"
#include "data/status.h"

namespace tobrin::dbf {

struct Header {
  uint8_t version = kVersionPlain;
  uint32_t recordCount = 0;   // as the header says
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  bool hasMdx = false;
  uint8_t languageDriver = 0;
  std::vector<FileField> fields;
  std::vector<bool> indexFlags;  // per field: the production index has a tag on it

  bool hasMemoFile() const { return version == kVersionDbase3Memo || version == kVersionDbase4Memo; }
};

// Parses the header from the start of a file; `path` names the file in messages.
Result<Header> parseHeader(std::string_view bytes, const std::string& path);
// Bytes 0..headerLength-1 for a header (today's date written as the update date).
std::string serializeHeader(const Header& header);
// A new header for a schema: version 0x8B with memo, 0x03 without; Windows-1252.
Header headerFor(const TableSpec& spec);
// The file field behind a schema field (type letter, width, decimals).
FileField fileFieldFor(const FieldSpec& field);
// Whether a file field of this type letter can hold the schema's type (numbers may be N or F).
bool typeFits(FieldType type, char fileType);

// Raw bytes of a field to its text form (see Table::text); memo fields are not handled here.
std::string textOf(const FileField& field, std::string_view raw);
// The same text appended to `out`, without a string of its own (exports).
void appendText(const FileField& field, std::string_view raw, std::string& out);
std::optional<double> numberOf(std::string_view raw);
std::optional<int64_t> centsOf(std::string_view raw);
std::optional<Date> dateOf(std::string_view raw);
std::optional<Date> parseIsoDate(std::string_view text);
std::string isoDate(const Date& date);

// Text to field bytes (exactly field.width long). The error says what is wrong with the
// value; the caller adds the table and field.
Result<std::string> encodeNumber(const FileField& field, double value);
Result<std::string> encodeCents(const FileField& field, int64_t cents);
Result<std::string> encodeText(const FileField& field, std::string_view utf8);
Result<std::string> encodeFromText(const FileField& field, std::string_view utf8);

}  // namespace tobrin::dbf

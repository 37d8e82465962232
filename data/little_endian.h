#pragma once
// Integers inside a file's bytes, least significant byte first, as every dBASE file
// (.DBF, .DBT, .MDX) stores them whatever the machine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tobrin {

inline uint16_t le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
inline uint32_t le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(le16(b, at)) | (static_cast<uint32_t>(le16(b, at + 2)) << 16);
}
inline void putLe16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
inline void putLe32(std::string& b, size_t at, uint32_t v) {
  putLe16(b, at, static_cast<uint16_t>(v & 0xFFFF));
  putLe16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

}  // namespace tobrin

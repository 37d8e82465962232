#pragma once
// Windows-1252, the code page of the kennel database's text, and UTF-8, the program's.
// The five byte values Windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) map to the
// C1 control characters of the same number, so every byte survives a round trip.

#include <optional>
#include <string>
#include <string_view>

namespace tobrin::cp1252 {

std::string toUtf8(std::string_view bytes);
// Appends toUtf8(bytes) to `out`, with no string of its own on the way.
void appendUtf8(std::string& out, std::string_view bytes);
// nullopt when the text holds a character Windows-1252 cannot store (or is not UTF-8);
// *bad then receives that character (as UTF-8) for the message.
std::optional<std::string> fromUtf8(std::string_view utf8, std::string* bad = nullptr);

// Case folding used by case-insensitive locate: letters of Windows-1252 to lower case.
unsigned char lower(unsigned char byte);

}  // namespace tobrin::cp1252
